// "quenbar-tool retune" without a MIDI system: the settings its options make
// and the command lines it refuses. The live run is tested against a real
// JACK server and FluidSynth in tests/e2e_jack.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "RetuneCommand.h"
#include "ToolRunner.h"

namespace quenbar::tool::test
{
namespace
{
TEST(ToolRetuneTest, OptionsBecomeTheRetunersSettings)
{
    // One Settings object is reused for every conversion, so each check relies on the call just
    // before it having overwritten the fields it reads.
    retune::CRetuneSettings Settings;
    std::string strError;

    // With no method set, the options give the MPE method and a member range of 48.
    CRetuneOptions Mpe;
    Mpe.m_nMembers = 7;
    ASSERT_TRUE(RetuneSettingsOf(Mpe, Settings, strError)) << strError;
    EXPECT_EQ(Settings.m_eMethod, retune::ERetuneMethod::Mpe);
    EXPECT_EQ(Settings.m_nMembers, 7);
    EXPECT_EQ(Settings.m_dMemberRange, 48.0);

    CRetuneOptions Bend;
    Bend.m_strMethod = "bend";
    Bend.m_strChannels = "3-9";
    Bend.m_dRange = 12.0;
    // With a fixed range, no bend-range message is to be sent.
    Bend.m_bFixedRange = true;
    ASSERT_TRUE(RetuneSettingsOf(Bend, Settings, strError)) << strError;
    EXPECT_EQ(Settings.m_eMethod, retune::ERetuneMethod::ChannelBend);
    EXPECT_EQ(Settings.m_nFirstChannel, 3);
    EXPECT_EQ(Settings.m_nLastChannel, 9);
    EXPECT_EQ(Settings.m_dBendRange, 12.0);
    EXPECT_FALSE(Settings.m_bSendBendRange);

    // A single channel "5" makes both the first and the last channel 5.
    Bend.m_strChannels = "5";
    // A range of 0 gives a bend range of 2.0.
    Bend.m_dRange = 0.0;
    ASSERT_TRUE(RetuneSettingsOf(Bend, Settings, strError)) << strError;
    EXPECT_EQ(Settings.m_nFirstChannel, 5);
    EXPECT_EQ(Settings.m_nLastChannel, 5);
    EXPECT_EQ(Settings.m_dBendRange, 2.0);

    // Signs on the channel numbers are accepted.
    Bend.m_strChannels = "+2-+8";
    ASSERT_TRUE(RetuneSettingsOf(Bend, Settings, strError)) << strError;
    EXPECT_EQ(Settings.m_nFirstChannel, 2);
    EXPECT_EQ(Settings.m_nLastChannel, 8);

    CRetuneOptions Mts;
    Mts.m_strMethod = "mts";
    Mts.m_nDevice = 3;
    Mts.m_nProgram = 9;
    // Turning program selection off clears m_bSelectProgram, while the program number 9 is still
    // kept.
    Mts.m_bNoProgramSelect = true;
    ASSERT_TRUE(RetuneSettingsOf(Mts, Settings, strError)) << strError;
    EXPECT_EQ(Settings.m_eMethod, retune::ERetuneMethod::MtsJustInTime);
    EXPECT_EQ(Settings.m_nDevice, 3);
    EXPECT_EQ(Settings.m_nTuningProgram, 9);
    EXPECT_FALSE(Settings.m_bSelectProgram);
}

TEST(ToolRetuneTest, UnusableCommandLinesAreRefusedWithAReason)
{
    // The path to a scale file in the test data, used wherever the list argument is required.
    const std::string strList = DataPath("scala/just-major.scl");
    struct CCase
    {
        std::vector<std::string> m_vstrArgs;
        const char* m_pszSaid;
    };
    // Each case pairs a command line with a substring its error must contain: a reversed "9-3", an
    // invalid channel text echoed as given, a range of 200, 16 members and an unknown method.
    const CCase vCases[] = {
        {{"retune"}, "LIST"},
        {{"retune", strList}, "--in PORT and --out PORT"},
        {{"retune", strList, "--in", "a", "--out", "b", "--method", "bend", "--channels", "9-3"},
         "channels"},
        {{"retune", strList, "--in", "a", "--out", "b", "--method", "bend", "--channels", "1-x"},
         "--channels 1-x"},
        {{"retune", strList, "--in", "a", "--out", "b", "--method", "bend", "--channels", " 1- 9"},
         "--channels  1- 9"},
        {{"retune", strList, "--in", "a", "--out", "b", "--method", "bend", "--channels", "1-+-9"},
         "--channels 1-+-9"},
        {{"retune", strList, "--in", "a", "--out", "b", "--method", "bend", "--channels",
          "1-99999999999"},
         "--channels 1-99999999999"},
        {{"retune", strList, "--in", "a", "--out", "b", "--range=200"}, "bend range"},
        {{"retune", strList, "--in", "a", "--out", "b", "--members", "16"}, "--members"},
        {{"retune", strList, "--in", "a", "--out", "b", "--method", "cents"}, "--method"},
    };
    for (const CCase& Case : vCases)
    {
        const CToolRun Run = RunTool(Case.m_vstrArgs);
        // Every case must end with status 2, the status used for a refused command line.
        EXPECT_EQ(Run.m_nExit, 2) << Run.m_strErr;
        EXPECT_NE(Run.m_strErr.find(Case.m_pszSaid), std::string::npos) << Run.m_strErr;
    }
}

TEST(ToolRetuneTest, AListThatCannotBeReadEndsBeforeAnyPortOpens)
{
    CScratchDir Dir;
    // The list file is named in a fresh scratch directory but never created.
    const CToolRun Run = RunTool({"retune", Dir.Path("missing.msf"), "--in", "a", "--out", "b"});
    // An unreadable list ends with status 1, not the status 2 of a refused command line, and the
    // message names the file.
    EXPECT_EQ(Run.m_nExit, 1) << Run.m_strErr;
    EXPECT_NE(Run.m_strErr.find("missing.msf"), std::string::npos) << Run.m_strErr;
}
} // namespace
} // namespace quenbar::tool::test
