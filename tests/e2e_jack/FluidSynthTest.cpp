// A real synthesizer takes the tunings: FluidSynth on the test's own JACK
// server gets two scales on two channels as real-time single-note changes
// with the channel selects, and plays one note on each channel. Each note is
// compared with the same note played before the tunings arrived, so the
// sample's own detune drops out.

#include <cmath>
#include <cstdio>

#include <gtest/gtest.h>

#include "CFluidSynthRig.h"
#include "CJackToolFixture.h"
#include "changescale/ScaleChanges.h"
#include "makescale/CScaleShape.h"
#include "mts/FrequencyData.h"
#include "mts/LiveTuningChanges.h"
#include "scala/ScalaImport.h"

namespace quenbar::test
{
namespace
{
using tool::test::DataPath;

// FluidSynth renders pitch to about one cent.
constexpr double TOLERANCE_CENTS = 2.0;

class FluidSynthTest : public CJackToolFixture
{
protected:
    void TearDown() override
    {
        m_Rig.Stop();
        CJackToolFixture::TearDown();
    }

    std::string StartSynth() { return m_Rig.Start(m_Scratch.Path("fluidsynth.log")); }
    double RecordNote(int nChannel, int nKey, const std::string& strName)
    {
        return m_Rig.RecordNote(nChannel, nKey, strName);
    }

    CFluidSynthRig m_Rig{m_Client};
};

TEST_F(FluidSynthTest, TwoScalesOnTwoChannelsSoundAtTheirPitch)
{
    // The list: quarter-comma meantone on channel 1, just major on channel 2.
    const std::string strList = m_Scratch.Path("list.msf");
    const CToolResult Converted =
        RunTool({"convert", DataPath("scala/meantone.scl"), DataPath("scala/just-major.scl"), "-o",
                 strList, "--channels", "1=1", "--channels", "2=2"});
    ASSERT_EQ(Converted.m_nExit, 0) << Converted.m_strLog;

    const std::string strMidiIn = StartSynth();
    ASSERT_FALSE(strMidiIn.empty());

    const double dPlain1 = RecordNote(1, 69, "plain-1");
    const double dPlain2 = RecordNote(2, 64, "plain-2");

    const CToolResult Sent = RunTool({"mts", strList, "--message", "notes", "--send", strMidiIn});
    ASSERT_EQ(Sent.m_nExit, 0) << Sent.m_strLog;

    const double dTuned1 = RecordNote(1, 69, "tuned-1");
    const double dTuned2 = RecordNote(2, 64, "tuned-2");

    CScaleDataset Meantone, JustMajor;
    ASSERT_EQ(ImportScalaFile(DataPath("scala/meantone.scl"), Meantone), 1);
    ASSERT_EQ(ImportScalaFile(DataPath("scala/just-major.scl"), JustMajor), 1);
    const double dWanted1 = FreqToCents(mts::KeyFrequencies(Meantone)[69], NOTE0_FREQ) - 6900.0;
    const double dWanted2 = FreqToCents(mts::KeyFrequencies(JustMajor)[64], NOTE0_FREQ) - 6400.0;
    const double dHeard1 = FreqToCents(dTuned1, dPlain1);
    const double dHeard2 = FreqToCents(dTuned2, dPlain2);
    std::printf("channel 1, key 69: %.3f Hz untuned, %.3f Hz tuned: %+.3f cents, scale %+.3f\n",
                dPlain1, dTuned1, dHeard1, dWanted1);
    std::printf("channel 2, key 64: %.3f Hz untuned, %.3f Hz tuned: %+.3f cents, scale %+.3f\n",
                dPlain2, dTuned2, dHeard2, dWanted2);
    EXPECT_NEAR(dHeard1, dWanted1, TOLERANCE_CENTS);
    EXPECT_NEAR(dHeard2, dWanted2, TOLERANCE_CENTS);
}

// An edit heard at once: the list is sent once, then one degree of the just
// scale is edited and only the live changes of its keys follow; the key
// that plays the degree sounds at its new pitch.
TEST_F(FluidSynthTest, AnEditedDegreeIsHeardFromTheLiveChangesAlone)
{
    const std::string strList = m_Scratch.Path("just.msf");
    const CToolResult Converted =
        RunTool({"convert", DataPath("scala/just-major.scl"), "-o", strList, "--channels", "1=1"});
    ASSERT_EQ(Converted.m_nExit, 0) << Converted.m_strLog;
    const std::string strMidiIn = StartSynth();
    ASSERT_FALSE(strMidiIn.empty());

    const double dPlain = RecordNote(1, 64, "plain");
    const CToolResult Sent = RunTool({"mts", strList, "--message", "notes", "--send", strMidiIn});
    ASSERT_EQ(Sent.m_nExit, 0) << Sent.m_strLog;

    std::list<CScaleDataset> lstList(1);
    ASSERT_EQ(ImportScalaFile(DataPath("scala/just-major.scl"), lstList.front()), 1);
    ASSERT_TRUE(lstList.front().SetChannelAssignment("1"));
    const mts::ListKeyFrequencies vBefore = mts::ListFrequencies(lstList);
    // Key 64 plays the fifth; 20 cents flatter it is heard at once.
    const int nDegree = CScaleShape::FromDataset(lstList.front()).DegreeOfKey(64);
    ASSERT_EQ(nDegree, 4);
    const CChangeResult Changed =
        SetScaleDegree(lstList.front(), nDegree, CInterval::FromCents(681.955));
    ASSERT_TRUE(Changed.IsOk()) << Changed.m_strError;
    lstList.front() = Changed.m_Dataset;
    const std::vector<mts::CMidiMessage> vLive = mts::MakeLiveChanges(vBefore, lstList);
    ASSERT_FALSE(vLive.empty());
    for (const mts::CMidiMessage& Message : vLive)
        m_Client.Send(Message);

    const double dEdited = RecordNote(1, 64, "edited");
    const double dWanted =
        FreqToCents(mts::KeyFrequencies(lstList.front())[64], NOTE0_FREQ) - 6400.0;
    const double dHeard = FreqToCents(dEdited, dPlain);
    std::printf("key 64 after the edit: %.3f Hz untuned, %.3f Hz edited: %+.3f cents, scale "
                "%+.3f\n",
                dPlain, dEdited, dHeard, dWanted);
    EXPECT_NEAR(dHeard, dWanted, TOLERANCE_CENTS);
}
} // namespace
} // namespace quenbar::test
