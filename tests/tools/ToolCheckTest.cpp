/*
 * Runs the check command of the tool binary on tuning, multiple-scale, scale and keyboard mapping
 * files and compares exit status, stdout and stderr exactly. Each file that reads gives "path: ok,
 * N scale(s)" on stdout and each that fails gives "path: " and the reader's message on stderr,
 * both in argument order, with exit status 1 when any file fails. The kind of file comes from its
 * name or from --as, and --kbm adds a mapping file that is checked with the scale.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ToolRunner.h"

namespace quenbar::tool::test
{
namespace
{
TEST(ToolCheckTest, ReportsEveryFileInOrder)
{
    const std::string strInfo = DataPath("tools/info.tun");
    const std::string strTwo = DataPath("tools/two.msf");
    const std::string strBroken = DataPath("tools/broken.tun");
    const std::string strScale = DataPath("scala/meantone.scl");
    const std::string strMissing = DataPath("tools/missing.tun");

    // Three kinds of file read in one run, each reported on its own line in argument order.
    const CToolRun Good = RunTool({"check", strInfo, strTwo, strScale});
    EXPECT_EQ(Good.m_nExit, 0);
    EXPECT_EQ(Good.m_strOut, strInfo + ": ok, 1 scale(s)\n" + strTwo + ": ok, 2 scale(s)\n" +
                                 strScale + ": ok, 1 scale(s)\n");
    EXPECT_EQ(Good.m_strErr, "");

    // A broken file does not stop the others; its line carries the reader's text.
    const CToolRun Mixed = RunTool({"check", strBroken, strInfo, strMissing});
    EXPECT_EQ(Mixed.m_nExit, 1);
    EXPECT_EQ(Mixed.m_strOut, strInfo + ": ok, 1 scale(s)\n");
    EXPECT_EQ(Mixed.m_strErr, strBroken + ": Line 2: Value type mismatch. Integer expected!\n" +
                                  strMissing + ": Error opening the file.\n");
}

TEST(ToolCheckTest, KindsFromNamesAndFromAs)
{
    const struct
    {
        std::vector<std::string> vstrArgs;
        int nExit;
        std::string strOut;
        std::string strErr;
    } Cases[] = {
        {{"check", DataPath("tools/vaz.tun.bak")},
         0,
         DataPath("tools/vaz.tun.bak") + ": ok, 1 scale(s)\n",
         ""},
        {{"check", "--as", "tun", DataPath("tools/no-extension")},
         0,
         DataPath("tools/no-extension") + ": ok, 1 scale(s)\n",
         ""},
        // A multiple-scale file read as one tuning file gives its first dataset.
        {{"check", "--as", "tun", DataPath("tools/two.msf")},
         0,
         DataPath("tools/two.msf") + ": ok, 1 scale(s)\n",
         ""},
        {{"check", "--as", "scl", DataPath("tools/info.tun")},
         1,
         "",
         DataPath("tools/info.tun") + ": Line 1: Note count expected: a whole number of 0 or "
                                      "more.\n"},
        {{"check", DataPath("tools/three-then-broken.msf")},
         1,
         "",
         DataPath("tools/three-then-broken.msf") + ": Line 27: Syntax error\n"},
        {{"check", DataPath("scala/bad-ratio.scl")},
         1,
         "",
         DataPath("scala/bad-ratio.scl") + ": Line 4: Ratio terms must be positive.\n"},
    };
    for (const auto& Case : Cases)
    {
        const CToolRun Run = RunTool(Case.vstrArgs);
        // The file path is the last argument, so it labels each failure.
        EXPECT_EQ(Run.m_nExit, Case.nExit) << Case.vstrArgs.back();
        EXPECT_EQ(Run.m_strOut, Case.strOut) << Case.vstrArgs.back();
        EXPECT_EQ(Run.m_strErr, Case.strErr) << Case.vstrArgs.back();
    }
}

TEST(ToolCheckTest, KeyboardMappingFile)
{
    const std::string strScale = DataPath("scala/just-major.scl");
    // The mapping is checked together with the scale, and success names only the scale file.
    const CToolRun Good = RunTool({"check", "--kbm", DataPath("scala/white-keys.kbm"), strScale});
    EXPECT_EQ(Good.m_nExit, 0);
    EXPECT_EQ(Good.m_strOut, strScale + ": ok, 1 scale(s)\n");

    // Messages about the mapping name the mapping file.
    const std::string strBadKbm = DataPath("tools/bad-reference.kbm");
    const CToolRun Bad = RunTool({"check", "--kbm", strBadKbm, strScale});
    EXPECT_EQ(Bad.m_nExit, 1);
    EXPECT_EQ(Bad.m_strOut, "");
    EXPECT_EQ(Bad.m_strErr, strBadKbm + ": Line 5: The reference note maps to no scale degree.\n");

    const std::string strMissing = DataPath("tools/missing.kbm");
    const CToolRun Missing = RunTool({"check", "--kbm", strMissing, strScale});
    EXPECT_EQ(Missing.m_nExit, 1);
    // A mapping file that cannot be opened fails the run in the same way as a missing scale file.
    EXPECT_EQ(Missing.m_strErr, strMissing + ": Error opening the file.\n");
}
} // namespace
} // namespace quenbar::tool::test
