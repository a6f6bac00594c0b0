// quenbar-tool analyze and the Ableton and key-table outputs of convert, run
// as the real binary.

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "ToolRunner.h"

namespace quenbar::tool::test
{
namespace
{
// Outputs are long, so the tests pin only pieces of them with a substring check.
bool Contains(const std::string& strText, const std::string& strPart)
{
    return strText.find(strPart) != std::string::npos;
}

TEST(ToolAnalyzeTest, TablesOfAJustScaleRead)
{
    const CToolRun Run = RunTool({"analyze", DataPath("scala/just-major.scl")});
    // The exit status is checked first, with the tool's stderr as the message.
    ASSERT_EQ(Run.m_nExit, 0) << Run.m_strErr;
    // Degrees are listed by number, tab-separated, with cents to three decimals and the ratio in
    // parentheses: 9/8 is 203.910 cents.
    EXPECT_TRUE(Contains(Run.m_strOut, "Scale 1: Just major scale\nDegrees\t7\n1\t203.910 (9/8)\n"))
        << Run.m_strOut;
    // Row 1 of the matrix: from 9/8, two steps up is 32/27.
    EXPECT_TRUE(Contains(Run.m_strOut, "\n1\t182.404 (10/9)\t294.135 (32/27)\t"));
    EXPECT_TRUE(Contains(Run.m_strOut, "\nPattern\tLMsLMLs\t3L 2M 2s\n"));
    EXPECT_TRUE(Contains(Run.m_strOut, "\n6\t15/8\t1\t1\t0\t3^1 5^1\n"));
    EXPECT_TRUE(Contains(Run.m_strOut, "\n3\t0\t3/2\n")); // F to C by a fifth
}

TEST(ToolAnalyzeTest, JsonOfATemperedScaleNamesItsPatternAndHasNoLattice)
{
    const CToolRun Run =
        RunTool({"analyze", DataPath("scala/meantone.scl"), "--json", "--tolerance", "6"});
    ASSERT_EQ(Run.m_nExit, 0) << Run.m_strErr;
    const nlohmann::json Json = nlohmann::json::parse(Run.m_strOut);
    ASSERT_EQ(Json["scales"].size(), 1u);
    const nlohmann::json& Scale = Json["scales"][0];
    EXPECT_EQ(Scale["degrees"].size(), 12u);
    EXPECT_EQ(Scale["degrees"][3]["ratio"], "5/4");
    EXPECT_EQ(Scale["modes"]["signature"], "7L 5s");
    EXPECT_EQ(Scale["modes"]["modes"].size(), 12u);
    EXPECT_TRUE(Scale["lattice"].contains("note"));
    // From C up a meantone fifth: 696.578 cents, 5.377 below 3/2, named
    // within the tolerance of 6 cents.
    const nlohmann::json& Fifth = Scale["matrix"]["rows"][0][6];
    EXPECT_EQ(Fifth["nearest"], "3/2");
    EXPECT_NEAR(Fifth["error"].get<double>(), -5.377, 1e-3);
    // A tempered interval has no exact ratio, only the nearest ratio and its error in cents.
    EXPECT_FALSE(Fifth.contains("ratio"));
}

TEST(ToolAnalyzeTest, IndexAndCompareChooseScalesOfTheFile)
{
    const std::string strTwo = DataPath("tools/two.msf");
    const CToolRun Both = RunTool({"analyze", strTwo});
    ASSERT_EQ(Both.m_nExit, 0) << Both.m_strErr;
    EXPECT_TRUE(Contains(Both.m_strOut, "Scale 1: ") && Contains(Both.m_strOut, "\nScale 2: "));

    // With --index 2 only scale 2 is reported, and --compare 1 makes it the first of the
    // comparison.
    const CToolRun One = RunTool({"analyze", strTwo, "--index", "2", "--compare", "1", "--json"});
    ASSERT_EQ(One.m_nExit, 0) << One.m_strErr;
    const nlohmann::json Json = nlohmann::json::parse(One.m_strOut);
    ASSERT_EQ(Json["scales"].size(), 1u);
    EXPECT_EQ(Json["scales"][0]["index"], 2);
    EXPECT_EQ(Json["comparison"]["first"], 2);
    EXPECT_EQ(Json["comparison"]["second"], 1);
    EXPECT_FALSE(Json["comparison"]["degrees"].empty());

    const struct
    {
        std::vector<std::string> m_vstrArgs;
        const char* m_pszError;
    } REFUSALS[] = {
        {{"analyze", strTwo, "--index", "3"}, "there is no scale 3; the file holds 2 scale(s)"},
        {{"analyze", strTwo, "--compare", "1"}, "--compare M compares the scale of --index N"},
        {{"analyze", strTwo, "--index", "1", "--compare", "5"}, "there is no scale 5"},
        {{"analyze", DataPath("tools/no-extension")}, "cannot tell the kind of file"},
    };
    // Usage errors exit with 2 and write nothing to stdout, while a file that fails to read exits
    // with 1.
    for (const auto& Refusal : REFUSALS)
    {
        const CToolRun Run = RunTool(Refusal.m_vstrArgs);
        EXPECT_EQ(Run.m_nExit, 2) << Refusal.m_pszError;
        EXPECT_TRUE(Contains(Run.m_strErr, Refusal.m_pszError)) << Run.m_strErr;
        EXPECT_EQ(Run.m_strOut, "");
    }
    const CToolRun Broken = RunTool({"analyze", DataPath("scala/bad-ratio.scl")});
    EXPECT_EQ(Broken.m_nExit, 1);
    EXPECT_EQ(Broken.m_strOut, "");
}

TEST(ToolAnalyzeTest, ConvertWritesAbletonScalesAndKeyTables)
{
    const CScratchDir Dir;
    const std::string strScale = DataPath("scala/just-major.scl");
    // The extension given to -o chooses the output kind: .ascl writes a scale, .txt a key table.
    const CToolRun Ascl = RunTool({"convert", "-o", Dir.Path("just.ascl"), strScale});
    ASSERT_EQ(Ascl.m_nExit, 0) << Ascl.m_strErr;
    EXPECT_EQ(Ascl.m_strOut, Dir.Path("just.ascl") + ": 1 scale(s) written as 7 degree(s)\n");
    const std::string strAscl = ReadBytes(Dir.Path("just.ascl"));
    // Lines end in CRLF, and the reference pitch is written with full double precision.
    EXPECT_TRUE(Contains(strAscl, "! @ABL REFERENCE_PITCH 3 0 261.6255653005986\r\n")) << strAscl;
    EXPECT_TRUE(Contains(strAscl, "\r\n9/8\r\n5/4\r\n4/3\r\n3/2\r\n5/3\r\n15/8\r\n2/1\r\n"));
    // Writing a .ascl does not also write a keyboard mapping file beside it.
    EXPECT_FALSE(std::filesystem::exists(Dir.Path("just.kbm")));

    const CToolRun Txt = RunTool({"convert", "-o", Dir.Path("just.txt"), strScale});
    ASSERT_EQ(Txt.m_nExit, 0) << Txt.m_strErr;
    const std::string strTable = ReadBytes(Dir.Path("just.txt"));
    EXPECT_TRUE(Contains(strTable, "\r\n60\tC4\t261.625565\t0.0000\r\n")) << strTable;
    // Key 61 is labelled C#4 but gets the 9/8 degree: 294.328761 Hz, 203.91 cents above C4, which
    // is 103.91 cents above the equal-tempered C#.
    EXPECT_TRUE(Contains(strTable, "\r\n61\tC#4\t294.328761\t+103.9100\r\n")) << strTable;

    const CToolRun Many =
        RunTool({"convert", "-o", Dir.Path("two.ascl"), DataPath("tools/two.msf")});
    // A file of two scales cannot go to one .ascl without --index, and that is a usage error.
    EXPECT_EQ(Many.m_nExit, 2);
    EXPECT_TRUE(Contains(Many.m_strErr, "a .ascl file takes one, choose it with --index N"));
}
} // namespace
} // namespace quenbar::tool::test
