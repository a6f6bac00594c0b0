// The live retuner with a real synthesizer: quenbar-tool retune between the
// test's keyboard (a JACK MIDI port) and FluidSynth, all on one JACK server
// of the test's own, for each method. A list with 19-equal on channel 1 and
// just major on channel 2; each retuned note must sound within a cent of the
// list's frequency, measured against the same outgoing key played unbent so
// that the sample's own detune drops out. One process runs every test here
// (one server, one synthesizer), in the order written: MTS last, because the
// keys it retunes stay retuned in the synthesizer.

#include <signal.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <memory>
#include <span>
#include <thread>

#include <gtest/gtest.h>

#include "../tools/ToolRunner.h"
#include "CChildProcess.h"
#include "CJackMidiClient.h"
#include "CJackRecorder.h"
#include "CJackServerFixture.h"
#include "PitchMeter.h"
#include "mts/FrequencyData.h"
#include "scala/ScalaImport.h"
#include "scale/TuningMath.h"

namespace quenbar::test
{
namespace
{
using tool::test::DataPath;

constexpr char SOUNDFONT[] = "/usr/share/sounds/sf2/TimGM6mb.sf2";
// General MIDI program 17, drawbar organ: a steady tone without vibrato.
constexpr std::uint8_t ORGAN = 16;
constexpr double TOLERANCE_CENTS = 1.0;
constexpr std::size_t SKIP = JACK_SAMPLE_RATE / 4;
constexpr std::size_t LENGTH = JACK_SAMPLE_RATE;

// The notes played: input channel, key, and the 12-equal key nearest the
// list's frequency, which every method plays it on.
struct CPlayed
{
    int m_nChannel;
    int m_nKey;
    int m_nOutKey;
};
// 19-equal key 62 is 126.316 cents above key 60: key 61 and +26.3 cents.
// Just major key 64 is 5/4 above key 60: key 64 and -13.7 cents.
constexpr CPlayed PLAYED[] = {{1, 62, 61}, {2, 64, 64}};

std::string NineteenEqualScala()
{
    std::string strText = "! 19-equal.scl\n19 equal steps to the octave\n 19\n!\n";
    for (int nStep = 1; nStep < 19; ++nStep)
    {
        char szCents[32];
        std::snprintf(szCents, sizeof szCents, " %.6f\n", nStep * 1200.0 / 19.0);
        strText += szCents;
    }
    return strText + " 2/1\n";
}

class RetuneJackTest : public ::testing::Test
{
protected:
    struct CShared
    {
        CScratchFolder m_Scratch;
        CJackServer m_Server{m_Scratch.m_Path.string()};
        // Plays straight into the synthesizer: programs and the unbent keys.
        CJackMidiClient m_Direct;
        // The keyboard the retuner listens to.
        CJackMidiClient m_Keys;
        CChildProcess m_Synth;
        CJackRecorder m_Recorder{10 * JACK_SAMPLE_RATE};
        std::string m_strSynthIn;
        std::string m_strList;
        /// Cents above key 0 of the list's frequency for each PLAYED note.
        double m_vdWantedCents[2] = {};
        /// Pitch (Hz) of each PLAYED note's outgoing key played unbent.
        double m_vdUnbent[2] = {};
        std::string m_strError;
        int m_nToolRuns = 0;
    };

    static void SetUpTestSuite()
    {
        s_pShared = std::make_unique<CShared>();
        s_pShared->m_strError = Prepare(*s_pShared);
    }
    static void TearDownTestSuite() { s_pShared.reset(); }

    void SetUp() override { ASSERT_TRUE(s_pShared->m_strError.empty()) << s_pShared->m_strError; }

    static std::string Prepare(CShared& Shared)
    {
        if (!Shared.m_Server.Start())
            return "The JACK server for this test could not start: " + Shared.m_Server.Error();
        std::string strError;
        if (!Shared.m_Direct.Open("quenbar-direct", strError) ||
            !Shared.m_Keys.Open("quenbar-keys", strError))
            return strError;

        const std::string strNineteen = Shared.m_Scratch.Path("19-equal.scl");
        std::ofstream(strNineteen) << NineteenEqualScala();
        const std::string strJust = DataPath("scala/just-major.scl");
        Shared.m_strList = Shared.m_Scratch.Path("list.msf");
        CChildProcess Convert;
        int nExit = -1;
        if (!Convert.Start({QUENBAR_TOOL_PATH, "convert", strNineteen, strJust, "-o",
                            Shared.m_strList, "--channels", "1=1", "--channels", "2=2"},
                           Shared.m_Scratch.Path("convert.log")) ||
            !Convert.Wait(60.0, nExit) || nExit != 0)
            return "the list could not be made: " + Convert.Log();
        CScaleDataset Nineteen;
        CScaleDataset Just;
        if (ImportScalaFile(strNineteen, Nineteen) != 1 || ImportScalaFile(strJust, Just) != 1)
            return "the scales could not be read";
        Shared.m_vdWantedCents[0] = FreqToCents(mts::KeyFrequencies(Nineteen)[62], NOTE0_FREQ);
        Shared.m_vdWantedCents[1] = FreqToCents(mts::KeyFrequencies(Just)[64], NOTE0_FREQ);

        if (!Shared.m_Synth.Start({"fluidsynth", "-a", "jack", "-m", "jack", "-g", "1.0", "-R", "0",
                                   "-C", "0", "-o", "synth.sample-rate=48000", SOUNDFONT},
                                  Shared.m_Scratch.Path("fluidsynth.log"), true))
            return "cannot start fluidsynth (packages fluidsynth, timgm6mb-soundfont)";
        std::vector<std::string> vstrMidiIn;
        std::vector<std::string> vstrAudio;
        const bool bUp = WaitUntil(
            [&]
            {
                vstrMidiIn = Shared.m_Direct.FindPorts("fluidsynth", true, true);
                vstrAudio = Shared.m_Direct.FindPorts("fluidsynth", false, false);
                return (vstrMidiIn.size() == 1 && vstrAudio.size() >= 2) ||
                       !Shared.m_Synth.IsRunning();
            },
            60.0);
        if (!bUp || !Shared.m_Synth.IsRunning())
            return "fluidsynth shows no MIDI input or no stereo output:\n" + Shared.m_Synth.Log();
        Shared.m_strSynthIn = vstrMidiIn[0];
        vstrAudio.resize(2);
        if (!Shared.m_Recorder.OpenPorts("quenbar-recorder", vstrAudio))
            return Shared.m_Recorder.Error();
        if (!Shared.m_Direct.Connect(Shared.m_Direct.OutputPort(), Shared.m_strSynthIn) ||
            !Shared.m_Direct.WaitUntilConnected())
            return "cannot connect to fluidsynth";
        // The organ on every channel, for the notes of every member channel.
        for (std::uint8_t nChannel = 0; nChannel < 16; ++nChannel)
            Shared.m_Direct.Send({static_cast<std::uint8_t>(0xC0 | nChannel), ORGAN});
        for (int i = 0; i < 2; ++i)
        {
            Shared.m_vdUnbent[i] = RecordNote(Shared.m_Direct, 1, PLAYED[i].m_nOutKey, "unbent");
            if (Shared.m_vdUnbent[i] <= 0.0)
                return "no pitch from the unbent key " + std::to_string(PLAYED[i].m_nOutKey);
        }
        return {};
    }

    // Holds the note while the recorder takes a whole second of its steady
    // part; its pitch, 0 when there is none.
    static double RecordNote(CJackMidiClient& Client, int nChannel, int nKey,
                             const std::string& strName)
    {
        CJackRecorder& Recorder = s_pShared->m_Recorder;
        const auto nStatus = static_cast<std::uint8_t>(nChannel - 1);
        Client.Send(
            {static_cast<std::uint8_t>(0x90 | nStatus), static_cast<std::uint8_t>(nKey), 100});
        EXPECT_TRUE(Client.WaitUntilSent()) << strName << ": the note-on did not leave";
        Recorder.Restart();
        const bool bWhole = Recorder.WaitForWholeStretch(SKIP, LENGTH);
        Client.Send(
            {static_cast<std::uint8_t>(0x80 | nStatus), static_cast<std::uint8_t>(nKey), 0});
        EXPECT_TRUE(Client.WaitUntilSent()) << strName << ": the note-off did not leave";
        EXPECT_TRUE(bWhole) << strName << ": no whole second in the recording";
        const CRecording Recording = Recorder.Recording();
        const auto [nFrom, nTo] = Recording.WholeStretch(SKIP, LENGTH);
        if (nTo == 0)
            return 0.0;
        return MeasurePitch(
            std::span<const float>(Recording.m_vfSamples).subspan(nFrom, nTo - nFrom),
            JACK_SAMPLE_RATE);
    }

    /// Starts the retuner from the keyboard to the synthesizer and waits until it runs.
    static void StartRetuner(CChildProcess& Tool, CJackMidiClient& Keys,
                             const std::vector<std::string>& vstrMethod)
    {
        CShared& Shared = *s_pShared;
        std::vector<std::string> vstrArgv{QUENBAR_TOOL_PATH, "retune", Shared.m_strList,   "--in",
                                          Keys.OutputPort(), "--out",  Shared.m_strSynthIn};
        vstrArgv.insert(vstrArgv.end(), vstrMethod.begin(), vstrMethod.end());
        ASSERT_TRUE(Tool.Start(
            vstrArgv,
            Shared.m_Scratch.Path("retune-" + std::to_string(++Shared.m_nToolRuns) + ".log")));
        ASSERT_TRUE(WaitUntil(
            [&] { return Tool.Log().find("Retuning") != std::string::npos || !Tool.IsRunning(); },
            30.0));
        ASSERT_TRUE(Tool.IsRunning()) << Tool.Log();
        ASSERT_TRUE(Keys.WaitUntilConnected()) << Tool.Log();
    }

    /// Ends the retuner as Ctrl+C would; its exit status and log.
    static int EndRetuner(CChildProcess& Tool)
    {
        ::kill(Tool.m_nPid, SIGINT);
        int nExit = -1;
        if (!Tool.Wait(30.0, nExit))
            Tool.Stop();
        return nExit;
    }

    /// Plays each PLAYED note through the retuner started with vstrMethod.
    static void PlaysTheListsPitches(const std::vector<std::string>& vstrMethod)
    {
        CChildProcess Tool;
        StartRetuner(Tool, s_pShared->m_Keys, vstrMethod);
        if (::testing::Test::HasFatalFailure())
            return;
        for (int i = 0; i < 2; ++i)
        {
            const CPlayed& Played = PLAYED[i];
            const double dHeard =
                RecordNote(s_pShared->m_Keys, Played.m_nChannel, Played.m_nKey, "retuned");
            // The synthesizer's own detune of the key, measured unbent, taken out.
            const double dUnbentCents = FreqToCents(s_pShared->m_vdUnbent[i], NOTE0_FREQ);
            const double dHeardCents =
                FreqToCents(dHeard, NOTE0_FREQ) - dUnbentCents + 100.0 * Played.m_nOutKey;
            std::printf("%s: channel %d key %d heard %.3f cents above key 0, list %.3f\n",
                        vstrMethod[1].c_str(), Played.m_nChannel, Played.m_nKey, dHeardCents,
                        s_pShared->m_vdWantedCents[i]);
            EXPECT_NEAR(dHeardCents, s_pShared->m_vdWantedCents[i], TOLERANCE_CENTS)
                << "channel " << Played.m_nChannel << " key " << Played.m_nKey;
        }
        EXPECT_EQ(EndRetuner(Tool), 0) << Tool.Log();
        EXPECT_NE(Tool.Log().find("2 note(s) retuned, 0 out of reach; every note ended"),
                  std::string::npos)
            << Tool.Log();
    }

    static inline std::unique_ptr<CShared> s_pShared;
};

TEST_F(RetuneJackTest, MpePlaysTheListsPitches)
{
    PlaysTheListsPitches({"--method", "mpe"});
}

TEST_F(RetuneJackTest, ChannelBendPlaysTheListsPitches)
{
    PlaysTheListsPitches({"--method", "bend", "--channels", "1-9"});
}

// A note held when the keyboard goes away is ended by the retuner, which then
// ends by itself: after the organ's release the synthesizer is silent.
TEST_F(RetuneJackTest, AKeyboardThatGoesAwayLeavesNoNoteSounding)
{
    CJackMidiClient Gone;
    std::string strError;
    ASSERT_TRUE(Gone.Open("quenbar-gone", strError)) << strError;
    CChildProcess Tool;
    StartRetuner(Tool, Gone, {"--method", "mpe"});
    ASSERT_FALSE(HasFatalFailure());
    Gone.Send({0x90, 62, 100});
    Gone.Send({0x91, 64, 100});
    ASSERT_TRUE(Gone.WaitUntilSent());
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    Gone.Close();
    int nExit = -1;
    ASSERT_TRUE(Tool.Wait(30.0, nExit)) << Tool.Log();
    EXPECT_EQ(nExit, 0) << Tool.Log();
    EXPECT_NE(Tool.Log().find("went away"), std::string::npos) << Tool.Log();
    EXPECT_NE(Tool.Log().find("2 note(s) retuned, 0 out of reach; every note ended"),
              std::string::npos)
        << Tool.Log();

    // Silence repeats itself buffer after buffer, so it is never a whole
    // stretch: every frame recorded counts.
    CJackRecorder& Recorder = s_pShared->m_Recorder;
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    Recorder.Restart();
    ASSERT_TRUE(WaitUntil([&] { return Recorder.Frames() >= JACK_SAMPLE_RATE / 2; }));
    const CRecording Recording = Recorder.Recording();
    float fPeak = 0.0F;
    for (const float fSample : Recording.m_vfSamples)
        fPeak = std::max(fPeak, std::abs(fSample));
    EXPECT_LT(fPeak, 1e-3F) << "a note still sounds";
}

TEST_F(RetuneJackTest, MtsJustInTimePlaysTheListsPitches)
{
    PlaysTheListsPitches({"--method", "mts"});
}
} // namespace
} // namespace quenbar::test
