// A real synthesizer plays a retuned song: FluidSynth renders the file that
// quenbar-tool retune wrote to a WAV file offline, and the pitch of each note
// measured there is the list's frequency. Its samples carry a detune of their
// own, so each note is compared with the same key rendered unbent.

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "../tools/ToolRunner.h"
#include "CChildProcess.h"
#include "CWaveFile.h"
#include "FileBytes.h"
#include "MidiFileBytes.h"
#include "PitchMeter.h"

namespace quenbar::midifile::test
{
namespace
{
using tool::test::CScratchDir;
using tool::test::CToolRun;
using tool::test::DataPath;
using tool::test::RunTool;

constexpr char SOUNDFONT[] = "/usr/share/sounds/sf2/TimGM6mb.sf2";
constexpr double RATE = 48000.0;
constexpr double C4 = 261.6255653;
constexpr double TOLERANCE_CENTS = 1.0;

// At 480 ticks a quarter and 120 a minute, a second is 960 ticks: channel 1
// plays nKey1 for the first second and channel 2 nKey2 for the next, on the
// piano every channel starts with (a program change would reach the member
// channels of MPE only through a synthesizer that knows MPE).
CBytes TwoNotes(int nKey1, int nKey2)
{
    char achTrack[256];
    std::snprintf(achTrack, sizeof achTrack,
                  "00 FF 51 03 07 A1 20 00 90 %02X 64 87 40 80 %02X 40 "
                  "00 91 %02X 64 87 40 81 %02X 40 83 00 FF 2F 00",
                  nKey1, nKey1, nKey2, nKey2);
    return Joined({Header(0, 1, 480), TrackChunk(achTrack)});
}

double SemitonesOf(double dFreq)
{
    return 69 + 12 * std::log2(dFreq / 440);
}

int NearestKey(double dFreq)
{
    return static_cast<int>(std::lround(SemitonesOf(dFreq)));
}

double CentsFromNearestKey(double dFreq)
{
    return 100 * (SemitonesOf(dFreq) - NearestKey(dFreq));
}

class FluidSynthRenderTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(std::filesystem::exists(SOUNDFONT))
            << SOUNDFONT << " is missing (package timgm6mb-soundfont)";
    }

    std::string Write(const std::string& strName, const CBytes& Bytes)
    {
        const std::string strPath = m_Scratch.Path(strName);
        EXPECT_TRUE(quenbar::test::WriteFileBytes(strPath, std::string(Bytes.begin(), Bytes.end())))
            << strPath;
        return strPath;
    }

    // The pitches of the two notes of each song rendered, measured from 0.3 s
    // to 0.9 s into each note (after the attack, before the release). The
    // songs are rendered at the same time, each by a FluidSynth of its own.
    std::vector<std::vector<double>> RenderedPitches(const std::vector<std::string>& vstrSongs)
    {
        std::vector<std::unique_ptr<quenbar::test::CChildProcess>> vSynths;
        for (const std::string& strSong : vstrSongs)
        {
            vSynths.push_back(std::make_unique<quenbar::test::CChildProcess>());
            if (!vSynths.back()->Start({"fluidsynth", "-ni", "-F", strSong + ".wav", "-r", "48000",
                                        "-g", "1.0", "-O", "float", SOUNDFONT, strSong},
                                       strSong + ".log"))
            {
                ADD_FAILURE() << "cannot start fluidsynth (package fluidsynth)";
                return {};
            }
        }
        std::vector<std::vector<double>> vvdPitches;
        for (std::size_t i = 0; i < vstrSongs.size(); ++i)
        {
            int nExit = -1;
            EXPECT_TRUE(vSynths[i]->Wait(120.0, nExit) && nExit == 0)
                << "fluidsynth failed on " << vstrSongs[i];
            vvdPitches.push_back(MeasuredPitches(vstrSongs[i] + ".wav"));
        }
        return vvdPitches;
    }

    static std::vector<double> MeasuredPitches(const std::string& strWave)
    {
        CWaveFile Wave;
        if (!Wave.Load(strWave))
        {
            ADD_FAILURE() << Wave.m_strError;
            return {};
        }
        EXPECT_EQ(Wave.m_dRate, RATE);
        std::vector<double> vdPitches;
        for (const double dStart : {0.3, 1.3})
        {
            const auto nFrom = static_cast<std::size_t>(dStart * RATE);
            const auto nLength = static_cast<std::size_t>(0.6 * RATE);
            if (Wave.m_vfSamples.size() < nFrom + nLength)
            {
                ADD_FAILURE() << strWave << " is too short";
                return {};
            }
            vdPitches.push_back(quenbar::test::MeasurePitch(
                std::span<const float>(Wave.m_vfSamples).subspan(nFrom, nLength), RATE));
        }
        return vdPitches;
    }

    CScratchDir m_Scratch;
};

class CListCase
{
public:
    const char* m_pszList;
    int m_nKey1;
    int m_nKey2;
    /// What the list gives key 1 on channel 1 and key 2 on channel 2.
    double m_dFreq1;
    double m_dFreq2;
};

TEST_F(FluidSynthRenderTest, EveryMethodSoundsTheListsFrequency)
{
    const std::vector<CListCase> vLists{
        // 2 and 6 steps of 19 above middle C: key 61 +26.3 cents, key 64 -21.1 cents.
        {"nineteen-equal.tun", 62, 66, C4 * std::exp2(2.0 / 19), C4 * std::exp2(6.0 / 19)},
        // 5/4 on channel 1 (5-limit), 7/4 on channel 2 (7-limit): key 64 -13.7
        // cents, key 70 -31.2 cents.
        {"just-two-channels.msf", 64, 70, C4 * 5 / 4, C4 * 7 / 4},
    };
    const std::vector<std::string> vstrMethods{"mpe", "bend", "mts"};
    // For each list its song unretuned on the nearest keys, then its song
    // retuned by each method.
    std::vector<std::string> vstrRenders;
    for (const CListCase& List : vLists)
    {
        const std::string strList = List.m_pszList;
        vstrRenders.push_back(Write(strList + "-plain.mid", TwoNotes(NearestKey(List.m_dFreq1),
                                                                     NearestKey(List.m_dFreq2))));
        const std::string strSong =
            Write(strList + "-song.mid", TwoNotes(List.m_nKey1, List.m_nKey2));
        for (const std::string& strMethod : vstrMethods)
        {
            vstrRenders.push_back(strSong + "." + strMethod + ".mid");
            const CToolRun Run = RunTool({"retune", DataPath("midifile/" + strList), strSong, "-o",
                                          vstrRenders.back(), "--method", strMethod});
            ASSERT_EQ(Run.m_nExit, 0) << strList << " " << strMethod << ": " << Run.m_strErr;
        }
    }
    const std::vector<std::vector<double>> vvdPitches = RenderedPitches(vstrRenders);
    ASSERT_EQ(vvdPitches.size(), vstrRenders.size());

    std::size_t nRender = 0;
    for (const CListCase& List : vLists)
    {
        const std::vector<double>& vdPlain = vvdPitches[nRender++];
        ASSERT_EQ(vdPlain.size(), 2u) << List.m_pszList;
        const double dWanted1 = CentsFromNearestKey(List.m_dFreq1);
        const double dWanted2 = CentsFromNearestKey(List.m_dFreq2);
        for (const std::string& strMethod : vstrMethods)
        {
            const std::string strName = std::string(List.m_pszList) + " " + strMethod;
            const std::vector<double>& vdHeard = vvdPitches[nRender++];
            ASSERT_EQ(vdHeard.size(), 2u) << strName;
            const double dHeard1 = quenbar::test::CentsBetween(vdHeard[0], vdPlain[0]);
            const double dHeard2 = quenbar::test::CentsBetween(vdHeard[1], vdPlain[1]);
            std::printf("%s: channel 1 %+.3f cents (list %+.3f), channel 2 %+.3f (list %+.3f)\n",
                        strName.c_str(), dHeard1, dWanted1, dHeard2, dWanted2);
            EXPECT_NEAR(dHeard1, dWanted1, TOLERANCE_CENTS) << strName;
            EXPECT_NEAR(dHeard2, dWanted2, TOLERANCE_CENTS) << strName;
        }
    }
}
} // namespace
} // namespace quenbar::midifile::test
