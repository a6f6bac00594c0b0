// The synthesizer played through a real JACK server (dummy driver): the
// editor's notes and a MIDI keyboard's notes on two channels reach the
// recording at the pitch of the scale each channel plays, and a server that
// goes away mid-note leaves the output reporting "No audio output" until a
// server is back.

#include <gtest/gtest.h>

#include <chrono>
#include <list>
#include <span>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

#include "CJackClients.h"
#include "CJackServer.h"
#include "PitchMeasure.h"
#include "SynthTestTools.h"
#include "audio/CAudioOutput.h"
#include "midi/CMidiInput.h"
#include "sound/CSynthEngine.h"
#include "sound/ScaleChannelTables.h"

namespace quenbar::test
{
namespace
{
// At 48000 frames per second 9600 frames are 0.2 s, and MEASURE_FRAMES is one second.
constexpr std::size_t SKIP_FRAMES = 9600; // 0.2 s: attack and connection settle
constexpr std::size_t MEASURE_FRAMES = 48000;

class JackPlaybackTest : public ::testing::Test
{
protected:
    // The pid in the client name and a fresh server name per test keep test processes running at
    // once from sharing a server or clashing on names; a failed start ends the test here.
    void SetUp() override
    {
        m_strClient = "quenbar-" + std::to_string(::getpid());
        CJackServer::UseFreshName();
        ASSERT_TRUE(m_Server.Start())
            << "The JACK server needed by this test did not start: " << m_Server.Error();
    }

    /// The pitch near dGuess over a second after the settling time. A busy
    /// machine can make the server drop a buffer now and then; the median of
    /// five pieces does not mind one.
    static double RecordedPitch(const std::vector<float>& vSamples, double dGuess)
    {
        // The span begins after the settling frames and covers one second, so callers first check
        // that vSamples holds SKIP_FRAMES + MEASURE_FRAMES frames, as the tests do with ASSERT_GE.
        const std::span<const float> Second(vSamples.data() + SKIP_FRAMES, MEASURE_FRAMES);
        return MedianFrequency(Second, RATE, dGuess);
    }

    static double RecordedLevel(const std::vector<float>& vSamples, double dFreq)
    {
        const std::span<const float> Second(vSamples.data() + SKIP_FRAMES, MEASURE_FRAMES);
        return ToneLevel(Second, RATE, dFreq);
    }

    // Restart drops earlier frames, so the measurement covers only sound from after the current
    // notes changed; the 3 s recorders hold 144000 frames, more than the 57600 waited for.
    std::vector<float> Record(CJackRecorder& Recorder)
    {
        Recorder.Restart();
        EXPECT_TRUE(Recorder.WaitForFrames(SKIP_FRAMES + MEASURE_FRAMES))
            << "the recording did not advance";
        return Recorder.Samples();
    }

    CJackServer m_Server;
    std::string m_strClient;
};

// The same polling as in CJackClients.cpp, with a 30 s default.
template <class Done> bool WaitFor(Done fnDone, double dSeconds = 30.0)
{
    const auto Deadline =
        std::chrono::steady_clock::now() + std::chrono::duration<double>(dSeconds);
    while (!fnDone())
    {
        if (std::chrono::steady_clock::now() > Deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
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
    // Both channel scales go into the tables, and the window's just scale is passed apart as the
    // one the editor's own notes use.
    Engine.SetTables(MakeChannelTables(lstScales, &Just));
    // The output's JACK client takes m_strClient as its name, which the recorder then uses to find
    // its ports.
    CAudioOutput Output(Engine, CAudioOutput::EBackend::Jack, m_strClient);
    ASSERT_TRUE(Output.Start()) << Output.Detail();
    EXPECT_EQ(Output.Status(), "");
    EXPECT_EQ(Output.SampleRate(), 48000u);
    EXPECT_LE(Output.BufferFrames(), CAudioOutput::MAX_BUFFER_FRAMES);

    CJackRecorder Recorder(3 * 48000);
    ASSERT_TRUE(Recorder.Open(m_strClient + "-rec", m_strClient)) << Recorder.Error();
    // The pitch and level helpers take RATE as the sample rate, so the server's rate must match
    // it.
    ASSERT_EQ(Recorder.SampleRate(), RATE);

    // The editor's keyboard.
    ASSERT_TRUE(Engine.NoteOn(EDITOR_CHANNEL, 64, 100));
    std::vector<float> vSamples = Record(Recorder);
    ASSERT_GE(vSamples.size(), SKIP_FRAMES + MEASURE_FRAMES);
    // Editor notes follow the window's scale, so note 64 must sound at the just frequency, within
    // 0.1 cents.
    const double dJust = Just.m_vdFreq[64];
    const double dCentsEditor = CentsBetween(RecordedPitch(vSamples, dJust), dJust);
    std::printf("JACK editor note 64: %+.5f cents\n", dCentsEditor);
    EXPECT_LT(std::fabs(dCentsEditor), 0.1);
    ASSERT_TRUE(Engine.NoteOff(EDITOR_CHANNEL, 64));

    // A MIDI keyboard on channels 1 and 2.
    CJackKeyboard Keyboard;
    ASSERT_TRUE(Keyboard.Open(m_strClient + "-keys")) << Keyboard.Error();
    // A separate JACK client named "-midi" that hands every message it receives to the engine.
    midi::CMidiInput Input([&Engine](const unsigned char* pBytes, std::size_t nSize)
                           { Engine.ReceiveMidi(pBytes, nSize); },
                           m_strClient + "-midi");
    midi::CMidiPortInfo Port;
    Port.m_eSystem = midi::EMidiSystem::JACK;
    Port.m_strName = m_strClient + "-keys:out";
    const std::vector<midi::CMidiPortInfo> vPorts =
        midi::CMidiInput::ListPorts(m_strClient + "-list");
    // The keyboard's port must be listed with exactly the system and name that Open is given next.
    EXPECT_TRUE(std::any_of(vPorts.begin(), vPorts.end(),
                            [&](const midi::CMidiPortInfo& Listed) {
                                return Listed.m_eSystem == Port.m_eSystem &&
                                       Listed.m_strName == Port.m_strName;
                            }))
        << "the keyboard's port is offered";
    ASSERT_TRUE(Input.Open(Port)) << Input.GetError();
    ASSERT_TRUE(Input.OpenPort().has_value());
    // Waiting some cycles after the connection keeps the note-ons from being sent before the input
    // listens.
    ASSERT_TRUE(Keyboard.WaitUntilConnected()) << "the MIDI input did not connect";

    // Status 0x90 is a note-on on MIDI channel 1 and 0x91 one on channel 2, both for note 60 at
    // velocity 100.
    ASSERT_TRUE(Keyboard.Send(0x90, 60, 100));
    ASSERT_TRUE(Keyboard.Send(0x91, 60, 100));
    ASSERT_TRUE(Keyboard.WaitUntilSent());
    // Messages written by the keyboard still have to pass the MIDI input and the engine's queue;
    // two active voices show both arrived.
    ASSERT_TRUE(WaitFor([&] { return Engine.Synth().ActiveVoices() >= 2; }))
        << "the notes from the MIDI port did not arrive";
    vSamples = Record(Recorder);
    ASSERT_GE(vSamples.size(), SKIP_FRAMES + MEASURE_FRAMES);
    const double dEqual = Equal.m_vdFreq[60];
    const double dSeven = Seven.m_vdFreq[60];
    // Both tones sound at once, so each pitch is searched near its own expected frequency, and the
    // level checks show each tone is really present.
    const double dCentsEqual = CentsBetween(RecordedPitch(vSamples, dEqual), dEqual);
    const double dCentsSeven = CentsBetween(RecordedPitch(vSamples, dSeven), dSeven);
    std::printf("JACK MIDI channel 1 note 60: %+.5f cents, channel 2 note 60: %+.5f cents\n",
                dCentsEqual, dCentsSeven);
    EXPECT_LT(std::fabs(dCentsEqual), 0.1);
    EXPECT_LT(std::fabs(dCentsSeven), 0.1);
    EXPECT_GT(RecordedLevel(vSamples, dEqual), 0.02);
    EXPECT_GT(RecordedLevel(vSamples, dSeven), 0.02);

    // 0x80 is a note-off on channel 1; on channel 2 a note-on with velocity 0 also counts as a
    // note-off, so both forms must end their notes.
    ASSERT_TRUE(Keyboard.Send(0x80, 60, 0));
    ASSERT_TRUE(Keyboard.Send(0x91, 60, 0));
    ASSERT_TRUE(Keyboard.WaitUntilSent());
    EXPECT_TRUE(WaitFor([&] { return Engine.Synth().ActiveVoices() == 0; }))
        << "note-offs from the MIDI port end the notes";
    Input.Close();
    Output.Stop();
}

TEST_F(JackPlaybackTest, ServerGoneMidNoteReportsNoOutputAndPlaysAgainWhenBack)
{
    CSynthEngine Engine;
    CAudioOutput Output(Engine, CAudioOutput::EBackend::Jack, m_strClient);
    ASSERT_TRUE(Output.Start()) << Output.Detail();
    ASSERT_TRUE(Engine.NoteOn(EDITOR_CHANNEL, 69, 100));
    // Counted from here, more than ten new buffers show the stream really runs before the server
    // is stopped.
    const std::uint64_t nBefore = Output.BuffersRendered();
    ASSERT_TRUE(WaitFor([&] { return Output.BuffersRendered() > nBefore + 10; }))
        << "the stream does not run";

    // The server goes away while note 69 still sounds.
    m_Server.Stop();
    ASSERT_TRUE(WaitFor([&] { return !Output.IsRunning(); }))
        << "the output did not notice the server going away";
    EXPECT_EQ(Output.Status(), CAudioOutput::NO_AUDIO_OUTPUT);

    // The editor side goes on: notes are taken or refused, never block.
    for (int i = 0; i < 3 * static_cast<int>(CSynthEngine::QUEUE_CAPACITY); ++i)
        Engine.NoteOn(EDITOR_CHANNEL, i % 128, 100);
    // New tables given with no stream running must not block either.
    Engine.SetTables(CChannelTables());
    EXPECT_FALSE(Output.Start()) << "no server to play on";
    EXPECT_EQ(Output.Status(), CAudioOutput::NO_AUDIO_OUTPUT);

    ASSERT_TRUE(m_Server.Start()) << "The JACK server did not start again: " << m_Server.Error();
    ASSERT_TRUE(Output.Start()) << Output.Detail();
    EXPECT_EQ(Output.Status(), "");
    // None of the note-ons queued while the server was gone may sound after the restart.
    EXPECT_EQ(Engine.Synth().ActiveVoices(), 0) << "notes from before are not replayed";
    CJackRecorder Recorder(3 * 48000);
    ASSERT_TRUE(Recorder.Open(m_strClient + "-rec", m_strClient)) << Recorder.Error();
    ASSERT_TRUE(Engine.NoteOn(EDITOR_CHANNEL, 69, 100));
    const std::vector<float> vSamples = Record(Recorder);
    ASSERT_GE(vSamples.size(), SKIP_FRAMES + MEASURE_FRAMES);
    // With empty tables the test expects note 69 to sound at 440 Hz.
    EXPECT_LT(std::fabs(CentsBetween(RecordedPitch(vSamples, 440.0), 440.0)), 0.1);
    EXPECT_GT(RecordedLevel(vSamples, 440.0), 0.02);
}
} // namespace
} // namespace quenbar::test
