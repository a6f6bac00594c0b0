// The synthesizer played through a real JACK server (dummy driver): the
// editor's notes and a MIDI keyboard's notes on two channels reach the
// recording at the pitch of the scale each channel plays, and a server that
// goes away in any state (a note sounding, a MIDI input open, the input
// changed while it is gone) leaves the output reporting "No audio output"
// until a server is back, and then everything plays again.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <list>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "CJackMidiClient.h"
#include "CJackRecorder.h"
#include "CJackServerFixture.h"
#include "PitchMeter.h"
#include "SynthTestTools.h"
#include "audio/CAudioOutput.h"
#include "midi/CMidiInput.h"
#include "sound/CSynthEngine.h"
#include "sound/ScaleChannelTables.h"

namespace quenbar::test
{
namespace
{
constexpr std::size_t SKIP_FRAMES = 9600; // 0.2 s: attack and connection settle
constexpr std::size_t MEASURE_FRAMES = 48000;
constexpr double LIMIT_CENTS = 0.1;

class JackPlaybackTest : public CJackServerFixture
{
protected:
    /// Records until a whole second after the settling time is there (a
    /// busy machine may make a client miss a cycle before that); the whole
    /// second, empty when none came.
    static std::vector<float> RecordWholeSecond(CJackRecorder& Recorder)
    {
        Recorder.Restart();
        EXPECT_TRUE(Recorder.WaitForWholeStretch(SKIP_FRAMES, MEASURE_FRAMES))
            << "no whole second in the recording";
        const CRecording Recording = Recorder.Recording();
        const auto [nFrom, nTo] = Recording.WholeStretch(SKIP_FRAMES, MEASURE_FRAMES);
        return std::vector<float>(Recording.m_vfSamples.begin() +
                                      static_cast<std::ptrdiff_t>(nFrom),
                                  Recording.m_vfSamples.begin() + static_cast<std::ptrdiff_t>(nTo));
    }

    /// A MIDI input of the test's own that plays into Engine.
    static std::unique_ptr<midi::CMidiInput> MidiInputFor(CSynthEngine& Engine,
                                                          const std::string& strName)
    {
        return std::make_unique<midi::CMidiInput>(
            [&Engine](const unsigned char* pBytes, std::size_t nSize)
            { Engine.ReceiveMidi(pBytes, nSize); },
            strName);
    }

    static midi::CMidiPortInfo JackPort(const std::string& strName)
    {
        midi::CMidiPortInfo Port;
        Port.m_eSystem = midi::EMidiSystem::JACK;
        Port.m_strName = strName;
        return Port;
    }
};

::testing::AssertionResult InTune(const std::vector<float>& vSamples, double dExpected,
                                  const char* pszWhat)
{
    if (vSamples.size() < MEASURE_FRAMES)
        return ::testing::AssertionFailure() << pszWhat << ": no whole second recorded";
    const double dCents = CentsBetween(MeasurePitch(vSamples, RATE), dExpected);
    std::printf("JACK %s: %+.5f cents\n", pszWhat, dCents);
    if (!(std::fabs(dCents) < LIMIT_CENTS))
        return ::testing::AssertionFailure() << pszWhat << ": " << dCents << " cents off";
    if (ToneLevel(vSamples, RATE, dExpected) < 0.02)
        return ::testing::AssertionFailure() << pszWhat << ": too quiet";
    return ::testing::AssertionSuccess();
}

TEST_F(JackPlaybackTest, EditorAndMidiChannelsSoundTheirScales)
{
    // Channel 1 plays equal temperament, channel 2 seven equal steps; the
    // window shows the just scale.
    CScaleDataset Equal = EqualScale();
    ASSERT_TRUE(Equal.SetChannelAssignment("1"));
    CScaleDataset Seven = SevenEqualScale();
    ASSERT_TRUE(Seven.SetChannelAssignment("2"));
    const std::list<CScaleDataset> lstScales = {Equal, Seven};
    const CScaleDataset Just = JustScale();

    CSynthEngine Engine;
    Engine.SetTables(MakeChannelTables(lstScales, &Just));
    CAudioOutput Output(Engine, CAudioOutput::EBackend::Jack, ClientName("out"));
    ASSERT_TRUE(Output.Start()) << Output.Detail();
    EXPECT_EQ(Output.Status(), "");
    EXPECT_EQ(Output.SampleRate(), 48000u);
    EXPECT_LE(Output.BufferFrames(), CAudioOutput::MAX_BUFFER_FRAMES);

    CJackRecorder Recorder(20 * 48000);
    ASSERT_TRUE(Recorder.Open(ClientName("rec"), ClientName("out"))) << Recorder.Error();
    ASSERT_EQ(Recorder.SampleRate(), RATE);

    // The editor's keyboard.
    ASSERT_TRUE(Engine.NoteOn(EDITOR_CHANNEL, 64, 100));
    EXPECT_TRUE(InTune(RecordWholeSecond(Recorder), Just.m_vdFreq[64], "editor note 64"));
    ASSERT_TRUE(Engine.NoteOff(EDITOR_CHANNEL, 64));

    // A MIDI keyboard on channels 1 and 2.
    CJackMidiClient Keyboard;
    std::string strError;
    ASSERT_TRUE(Keyboard.Open(ClientName("keys"), strError)) << strError;
    std::unique_ptr<midi::CMidiInput> pInput = MidiInputFor(Engine, ClientName("midi"));
    const midi::CMidiPortInfo Port = JackPort(Keyboard.OutputPort());
    const std::vector<midi::CMidiPortInfo> vPorts = midi::CMidiInput::ListPorts(ClientName("list"));
    EXPECT_TRUE(std::any_of(vPorts.begin(), vPorts.end(),
                            [&](const midi::CMidiPortInfo& Listed) {
                                return Listed.m_eSystem == Port.m_eSystem &&
                                       Listed.m_strName == Port.m_strName;
                            }))
        << "the keyboard's port is offered";
    ASSERT_TRUE(pInput->Open(Port)) << pInput->GetError();
    ASSERT_TRUE(pInput->OpenPort().has_value());
    EXPECT_TRUE(pInput->PortThere());
    ASSERT_TRUE(Keyboard.WaitUntilConnected()) << "the MIDI input did not connect";

    Keyboard.Send({0x90, 60, 100});
    Keyboard.Send({0x91, 60, 100});
    ASSERT_TRUE(Keyboard.WaitUntilSent());
    ASSERT_TRUE(WaitUntil([&] { return Engine.Synth().ActiveVoices() >= 2; }))
        << "the notes from the MIDI port did not arrive";
    const std::vector<float> vSamples = RecordWholeSecond(Recorder);
    ASSERT_GE(vSamples.size(), MEASURE_FRAMES);
    // Two notes at once: each is the spectral peak near its pitch.
    const double dEqual = Equal.m_vdFreq[60];
    const double dSeven = Seven.m_vdFreq[60];
    const double dCentsEqual = CentsBetween(ToneFrequency(vSamples, RATE, dEqual), dEqual);
    const double dCentsSeven = CentsBetween(ToneFrequency(vSamples, RATE, dSeven), dSeven);
    std::printf("JACK MIDI channel 1 note 60: %+.5f cents, channel 2 note 60: %+.5f cents\n",
                dCentsEqual, dCentsSeven);
    EXPECT_LT(std::fabs(dCentsEqual), LIMIT_CENTS);
    EXPECT_LT(std::fabs(dCentsSeven), LIMIT_CENTS);
    EXPECT_GT(ToneLevel(vSamples, RATE, dEqual), 0.02);
    EXPECT_GT(ToneLevel(vSamples, RATE, dSeven), 0.02);

    Keyboard.Send({0x80, 60, 0});
    Keyboard.Send({0x91, 60, 0});
    ASSERT_TRUE(Keyboard.WaitUntilSent());
    EXPECT_TRUE(WaitUntil([&] { return Engine.Synth().ActiveVoices() == 0; }))
        << "note-offs from the MIDI port end the notes";

    // The keyboard goes away: the input says so and closes cleanly.
    Keyboard.Close();
    EXPECT_TRUE(WaitUntil([&] { return !pInput->PortThere(); }))
        << "the input still shows the port";
    pInput->Close();
    Recorder.Close();
    Output.Stop();
}

TEST_F(JackPlaybackTest, ServerGoneMidNoteReportsNoOutputAndPlaysAgainWhenBack)
{
    CSynthEngine Engine;
    CAudioOutput Output(Engine, CAudioOutput::EBackend::Jack, ClientName("out"));
    ASSERT_TRUE(Output.Start()) << Output.Detail();
    ASSERT_TRUE(Engine.NoteOn(EDITOR_CHANNEL, 69, 100));
    const std::uint64_t nBefore = Output.BuffersRendered();
    ASSERT_TRUE(WaitUntil([&] { return Output.BuffersRendered() > nBefore + 10; }))
        << "the stream does not run";

    m_Server.Stop();
    ASSERT_TRUE(WaitUntil([&] { return !Output.IsRunning(); }))
        << "the output did not notice the server going away";
    EXPECT_EQ(Output.Status(), CAudioOutput::NO_AUDIO_OUTPUT);

    // The editor side goes on: notes are taken or refused, never block.
    for (int i = 0; i < 3 * static_cast<int>(CSynthEngine::QUEUE_CAPACITY); ++i)
        Engine.NoteOn(EDITOR_CHANNEL, i % 128, 100);
    Engine.SetTables(CChannelTables());
    EXPECT_FALSE(Output.Start()) << "no server to play on";
    EXPECT_EQ(Output.Status(), CAudioOutput::NO_AUDIO_OUTPUT);

    ASSERT_TRUE(m_Server.Start()) << "The JACK server did not start again: " << m_Server.Error();
    ASSERT_TRUE(Output.Start()) << Output.Detail();
    EXPECT_EQ(Output.Status(), "");
    EXPECT_EQ(Engine.Synth().ActiveVoices(), 0) << "notes from before are not replayed";
    CJackRecorder Recorder(20 * 48000);
    ASSERT_TRUE(Recorder.Open(ClientName("rec"), ClientName("out"))) << Recorder.Error();
    ASSERT_TRUE(Engine.NoteOn(EDITOR_CHANNEL, 69, 100));
    EXPECT_TRUE(InTune(RecordWholeSecond(Recorder), 440.0, "note 69 on the server back"));
    Recorder.Close();
}

TEST_F(JackPlaybackTest, ServerGoneWithMidiInputOpenLetsTheInputChangeAndPlayAgainWhenBack)
{
    CSynthEngine Engine;
    CAudioOutput Output(Engine, CAudioOutput::EBackend::Jack, ClientName("out"));
    ASSERT_TRUE(Output.Start()) << Output.Detail();
    CJackMidiClient Keyboard;
    std::string strError;
    ASSERT_TRUE(Keyboard.Open(ClientName("keys"), strError)) << strError;
    std::unique_ptr<midi::CMidiInput> pInput = MidiInputFor(Engine, ClientName("midi"));
    ASSERT_TRUE(pInput->Open(JackPort(Keyboard.OutputPort()))) << pInput->GetError();
    ASSERT_TRUE(Keyboard.WaitUntilConnected());
    Keyboard.Send({0x90, 69, 100});
    ASSERT_TRUE(Keyboard.WaitUntilSent());
    ASSERT_TRUE(WaitUntil([&] { return Engine.Synth().ActiveVoices() == 1; }));

    // Gone with a note sounding and the input open.
    m_Server.Stop();
    ASSERT_TRUE(WaitUntil([&] { return !Output.IsRunning(); }));
    EXPECT_TRUE(WaitUntil([&] { return !pInput->PortThere(); }))
        << "the input does not see its server gone";
    // The choice changes while the server is gone: the dead input is left
    // behind, the new port is refused with a reason.
    EXPECT_FALSE(pInput->Open(JackPort(Keyboard.OutputPort())));
    EXPECT_FALSE(pInput->GetError().empty());
    EXPECT_FALSE(pInput->OpenPort().has_value());
    pInput->Close();
    const std::vector<midi::CMidiPortInfo> vLeft = midi::CMidiInput::ListPorts(ClientName("list"));
    EXPECT_TRUE(std::none_of(vLeft.begin(), vLeft.end(),
                             [](const midi::CMidiPortInfo& Port)
                             { return Port.m_eSystem == midi::EMidiSystem::JACK; }))
        << "no JACK port is offered without a server";
    Keyboard.Close();
    // An input object made and dropped while the server is gone.
    MidiInputFor(Engine, ClientName("midi2")).reset();

    ASSERT_TRUE(m_Server.Start()) << m_Server.Error();
    ASSERT_TRUE(Output.Start()) << Output.Detail();
    ASSERT_TRUE(Keyboard.Open(ClientName("keys"), strError)) << strError;
    ASSERT_TRUE(pInput->Open(JackPort(Keyboard.OutputPort()))) << pInput->GetError();
    ASSERT_TRUE(Keyboard.WaitUntilConnected());
    CJackRecorder Recorder(20 * 48000);
    ASSERT_TRUE(Recorder.Open(ClientName("rec"), ClientName("out"))) << Recorder.Error();
    Keyboard.Send({0x90, 69, 100});
    ASSERT_TRUE(Keyboard.WaitUntilSent());
    ASSERT_TRUE(WaitUntil([&] { return Engine.Synth().ActiveVoices() == 1; }))
        << "the keyboard does not play on the server that is back";
    EXPECT_TRUE(InTune(RecordWholeSecond(Recorder), 440.0, "MIDI note 69 on the server back"));

    // Gone again, and the objects end while it is gone.
    m_Server.Stop();
    ASSERT_TRUE(WaitUntil([&] { return !Output.IsRunning(); }));
    pInput.reset();
    Recorder.Close();
    Keyboard.Close();
}
} // namespace
} // namespace quenbar::test
