/*
 * Runs the convert subcommand on sample files, then reads the written outputs back through the
 * library's own readers (CScaleCollection, ReadFromFile, ImportScalaFile). This checks that
 * scales, frequencies, keyboard maps, keywords and foreign sections come through unchanged. Each
 * test works in its own CScratchDir, so output paths never collide across tests. The cases cover
 * merging several inputs into one multiple-scale file and picking a single scale with --index.
 * They also cover selecting format generations with --versions, exporting a Scala scale with a
 * mapping beside it, and the rule that a failed input or unwritable output exits with status 1 and
 * writes nothing.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "ToolRunner.h"
#include "scala/CKeyboardMapping.h"
#include "scala/ScalaImport.h"
#include "scale/CScaleDataset.h"
#include "scale/TuningMath.h"
#include "tunfile/CScaleCollection.h"
#include "tunfile/DatasetFile.h"

namespace quenbar::tool::test
{
namespace
{
bool Contains(const std::string& strText, const std::string& strPart)
{
    return strText.find(strPart) != std::string::npos;
}

// Reads one tuning file, for which ReadFromFile returns 1. On failure it shows the reader's error
// text, but it still returns the partly filled dataset, since EXPECT does not stop the test; the
// checks that follow then fail as well.
CScaleDataset ReadTun(const std::string& strPath)
{
    CScaleDataset Dataset;
    EXPECT_EQ(ReadFromFile(Dataset, strPath), 1) << Dataset.m_Error.GetError();
    return Dataset;
}

TEST(ToolConvertTest, AllInputsIntoOneMultipleScaleFile)
{
    const CScratchDir Dir;
    const std::string strOut = Dir.Path("all.msf");
    const std::string strScale = DataPath("scala/just-major.scl");
    const std::string strKbm = DataPath("scala/white-keys.kbm");
    // Options before and after the inputs; each --channels takes one value.
    const CToolRun Run = RunTool({"convert", "-o", strOut, "--channels", "1=1-4,9",
                                  DataPath("tools/two.msf"), strScale, DataPath("tools/info.tun"),
                                  "--kbm", strKbm, "--channels", "3=16", "--channels", "4="});
    // ASSERT rather than EXPECT: without a written file, the reads below would have nothing to
    // check.
    ASSERT_EQ(Run.m_nExit, 0) << Run.m_strErr;
    // Four scales, in the order the inputs were given: two from two.msf, one from the Scala scale
    // and one from info.tun.
    EXPECT_EQ(Run.m_strOut, strOut + ": 4 scale(s) written\n");
    EXPECT_EQ(Run.m_strErr, "");

    CScaleCollection Collection;
    // ReadFromFile returns the number of scales it read.
    ASSERT_EQ(Collection.ReadFromFile(strOut), 4) << Collection.m_Error.GetError();
    // The scales are copied into a vector so they can be reached by index below.
    std::vector<CScaleDataset> vDatasets(Collection.m_lstDatasets.begin(),
                                         Collection.m_lstDatasets.end());
    EXPECT_EQ(vDatasets[0].m_strName, "One");
    EXPECT_EQ(vDatasets[1].m_strName, "Two");
    EXPECT_EQ(vDatasets[2].m_strName, "Just major scale");
    EXPECT_EQ(vDatasets[3].m_strName, "Caf\xE9 tuning") << "names travel as the file's bytes";
    // --channels K=TEXT addresses a scale by its 1-based position in the output. 1=1-4,9 set the
    // first scale and 3=16 the third. 4= with an empty text left the fourth at all channels, and
    // the second was never named.
    EXPECT_EQ(vDatasets[0].GetChannelAssignmentText(), "1-4,9");
    EXPECT_EQ(vDatasets[1].GetChannelAssignmentText(), "");
    EXPECT_EQ(vDatasets[2].GetChannelAssignmentText(), "16");
    EXPECT_EQ(vDatasets[3].GetChannelAssignmentText(), "") << "an empty text means all channels";

    // The imported Scala scale arrives with the very frequencies of the import.
    CKeyboardMapping Mapping;
    ASSERT_EQ(Mapping.ReadFromFile(strKbm), 1);
    CScaleDataset Imported;
    ASSERT_EQ(ImportScalaFile(strScale, Mapping, Imported), 1);
    // The test imports with the same .kbm that --kbm passed to the tool, so the frequencies must
    // match exactly, not just nearly.
    EXPECT_EQ(vDatasets[2].m_vdFreq, Imported.m_vdFreq);
    EXPECT_EQ(vDatasets[2].m_vdFreq[69], 440.0);

    // The tuning file's own data survives too.
    const CScaleDataset Original = ReadTun(DataPath("tools/info.tun"));
    EXPECT_EQ(vDatasets[3].m_vdFreq, Original.m_vdFreq);
    EXPECT_EQ(vDatasets[3].m_vnKeyMap, Original.m_vnKeyMap);
    EXPECT_EQ(vDatasets[3].m_lstKeyword, Original.m_lstKeyword);

    // Written as the editor writes: CR LF line ends, the multiple-scale header.
    const std::string strBytes = ReadBytes(strOut);
    // rfind with start position 0 can only match at the beginning, so this checks that the file
    // starts with these bytes.
    EXPECT_EQ(strBytes.rfind(";\r\n; This is an Orvelia multiple scales file\r\n", 0), 0u);
    // A doubled carriage return would mean CR LF was appended to lines that already ended in CR.
    EXPECT_FALSE(Contains(strBytes, "\r\r\n"));
}

TEST(ToolConvertTest, EditorSpecificsOfAnotherProgramSurvive)
{
    const CScratchDir Dir;
    const std::string strIn = DataPath("good/editor-specifics.msf");
    const std::string strOut = Dir.Path("out.msf");
    const CToolRun Run = RunTool({"convert", "-o", strOut, strIn});
    ASSERT_EQ(Run.m_nExit, 0) << Run.m_strErr;
    const std::string strBytes = ReadBytes(strOut);
    // The other program's section must come out byte for byte: lines without a key, a tab, leading
    // and trailing spaces, raw non-ASCII bytes, and a value that starts with a bracket.
    EXPECT_TRUE(Contains(strBytes, "[Editor Specifics]\r\nOtherEditor.Layout = \"hex 5x11\"\r\n"
                                   "Note 5 = not a number\r\nno key at all\r\n"
                                   "  indented\twith a tab  \r\nCaf\xE9 \xFF\x80 bytes\r\n"
                                   "OtherEditor.Second = [section\r\n"))
        << strBytes;

    CScaleCollection Original;
    // The input holds two scales; only the first carries editor specifics, so front() is compared.
    ASSERT_EQ(Original.ReadFromFile(strIn), 2);
    CScaleCollection Converted;
    ASSERT_EQ(Converted.ReadFromFile(strOut), 2) << Converted.m_Error.GetError();
    EXPECT_EQ(Converted.m_lstDatasets.front().m_lstEditorSpecifics,
              Original.m_lstDatasets.front().m_lstEditorSpecifics);

    // One scale of it as a tuning file keeps them too; whole-cent tuning files
    // have no such section.
    const std::string strTun = Dir.Path("first.tun");
    // --index counts from 1 and is given after the input here, so options may follow the files.
    ASSERT_EQ(RunTool({"convert", "-o", strTun, strIn, "--index", "1"}).m_nExit, 0);
    EXPECT_EQ(ReadTun(strTun).m_lstEditorSpecifics,
              Original.m_lstDatasets.front().m_lstEditorSpecifics);
    const std::string strOld = Dir.Path("first-old.tun");
    // The range 0-100 leaves out version 200, and the written file then has no editor-specifics
    // section.
    ASSERT_EQ(
        RunTool({"convert", "-o", strOld, strIn, "--index", "1", "--versions", "0-100"}).m_nExit,
        0);
    EXPECT_FALSE(Contains(ReadBytes(strOld), "Editor Specifics"));
}

TEST(ToolConvertTest, OneScaleIntoATuningFile)
{
    const CScratchDir Dir;
    const std::string strOut = Dir.Path("second.tun");
    // --index 2 picks the second scale; here the option stands before the input.
    const CToolRun Run =
        RunTool({"convert", "-o", strOut, "--index", "2", DataPath("tools/two.msf")});
    ASSERT_EQ(Run.m_nExit, 0) << Run.m_strErr;
    EXPECT_EQ(Run.m_strOut, strOut + ": 1 scale(s) written\n");
    EXPECT_EQ(ReadTun(strOut).m_strName, "Two");
    EXPECT_EQ(ReadTun(strOut).m_vdFreq[60], 256.0);

    // A single scale needs no --index; a Scala scale becomes a tuning file.
    const std::string strScaleOut = Dir.Path("meantone.tun.bak");
    // Despite the trailing .bak, the output is written as a tuning file, as the section headers
    // checked below show.
    const CToolRun Scale = RunTool({"convert", "-o", strScaleOut, DataPath("scala/meantone.scl")});
    ASSERT_EQ(Scale.m_nExit, 0) << Scale.m_strErr;
    CScaleDataset Imported;
    // An import without a mapping gives the reference frequencies that the written file must match
    // exactly.
    ASSERT_EQ(ImportScalaFile(DataPath("scala/meantone.scl"), Imported), 1);
    const CScaleDataset Written = ReadTun(strScaleOut);
    EXPECT_EQ(Written.m_vdFreq, Imported.m_vdFreq);
    EXPECT_EQ(Written.m_strName, "1/4-comma meantone scale");
    const std::string strBytes = ReadBytes(strScaleOut);
    // Without --versions, a tuning file gets all three generations of tuning sections.
    for (const char* pszHead : {"[Functional Tuning]\r\n", "[Exact Tuning]\r\n", "[Tuning]\r\n"})
        EXPECT_TRUE(Contains(strBytes, pszHead)) << pszHead;
}

TEST(ToolConvertTest, VersionRangeChoosesTheGenerations)
{
    const CScratchDir Dir;
    // Each range lists which sections must appear: version 200 writes [Functional Tuning], 100
    // writes [Exact Tuning] and 0 writes [Tuning]. A range takes every version between its ends,
    // so -50-500, read as -50 to 500, keeps all three.
    const struct
    {
        const char* pszVersions;
        bool bFunctional;
        bool bExact;
        bool bQuantized;
    } Cases[] = {
        {"0-200", true, true, true},     {"100-100", false, true, false},
        {"200-200", true, false, false}, {"0-0", false, false, true},
        {"-50-500", true, true, true},
    };
    for (const auto& Case : Cases)
    {
        // The range text goes into the file name, so each case writes a file of its own.
        const std::string strOut = Dir.Path(std::string("v") + Case.pszVersions + ".tun");
        const CToolRun Run = RunTool(
            {"convert", "-o", strOut, "--versions", Case.pszVersions, DataPath("tools/info.tun")});
        ASSERT_EQ(Run.m_nExit, 0) << Case.pszVersions << ": " << Run.m_strErr;
        const std::string strBytes = ReadBytes(strOut);
        EXPECT_EQ(Contains(strBytes, "[Functional Tuning]"), Case.bFunctional) << Case.pszVersions;
        EXPECT_EQ(Contains(strBytes, "[Exact Tuning]"), Case.bExact) << Case.pszVersions;
        // "[Tuning]" cannot match inside "[Exact Tuning]" or "[Functional Tuning]", because in
        // those the bracket is followed by another word.
        EXPECT_EQ(Contains(strBytes, "[Tuning]"), Case.bQuantized) << Case.pszVersions;
    }
}

TEST(ToolConvertTest, NothingIsWrittenWhenAnInputFails)
{
    const CScratchDir Dir;
    const std::string strOut = Dir.Path("out.msf");
    const std::string strBroken = DataPath("tools/broken.tun");
    const std::string strBadScale = DataPath("scala/bad-ratio.scl");
    // The broken inputs come first and last, with a good one between them. Both broken inputs are
    // reported in input order, so reading continues past the first failure.
    const CToolRun Run =
        RunTool({"convert", "-o", strOut, strBroken, DataPath("tools/info.tun"), strBadScale});
    EXPECT_EQ(Run.m_nExit, 1);
    EXPECT_EQ(Run.m_strOut, "");
    // Each error line is the input path, a colon, a space and the reader's own message.
    EXPECT_EQ(Run.m_strErr, strBroken + ": Line 2: Value type mismatch. Integer expected!\n" +
                                strBadScale + ": Line 4: Ratio terms must be positive.\n");
    // All inputs are read before anything is written; one failure means no output file at all.
    EXPECT_FALSE(std::filesystem::exists(strOut));

    // An existing output stays as it was.
    const std::string strKept = Dir.Path("kept.tun");
    ASSERT_EQ(RunTool({"convert", "-o", strKept, DataPath("tools/info.tun")}).m_nExit, 0);
    const std::string strBefore = ReadBytes(strKept);
    // The failed run must leave the earlier output untouched, neither truncated nor partly
    // rewritten.
    EXPECT_EQ(RunTool({"convert", "-o", strKept, strBroken}).m_nExit, 1);
    EXPECT_EQ(ReadBytes(strKept), strBefore);
}

TEST(ToolConvertTest, OutputThatCannotBeWrittenExitsWithOne)
{
    const CScratchDir Dir;
    // The parent folder does not exist, so the output cannot be opened although every input is
    // good.
    const std::string strOut = Dir.Path("no-such-folder/out.msf");
    const CToolRun Run = RunTool({"convert", "-o", strOut, DataPath("tools/two.msf")});
    EXPECT_EQ(Run.m_nExit, 1);
    EXPECT_EQ(Run.m_strOut, "");
    // The message must begin with the output path and a colon.
    EXPECT_EQ(Run.m_strErr.rfind(strOut + ": ", 0), 0u) << Run.m_strErr;
    EXPECT_FALSE(std::filesystem::exists(strOut));
}
// A Scala scale with its mapping beside it, from the chosen scale of a list;
// importing the pair plays every key as the scale did.
TEST(ToolConvertTest, ScalaScaleAndMapping)
{
    const CScratchDir Dir;
    const std::string strOut = Dir.Path("second.scl");
    // The mapping path is the output path with .kbm in place of .scl; the tool writes it without
    // being asked.
    const std::string strKbm = Dir.Path("second.kbm");
    const std::string strTwo = DataPath("tools/two.msf");
    // An existing mapping is replaced.
    {
        // A stale file that is not a valid mapping; the read below succeeds only if the tool
        // replaced it.
        std::ofstream Old(strKbm);
        Old << "old\n";
    }
    const CToolRun Run = RunTool({"convert", "-o", strOut, strTwo, "--index", "2"});
    ASSERT_EQ(Run.m_nExit, 0) << Run.m_strErr;
    EXPECT_EQ(Run.m_strErr, "");
    // Only the parts around the format description after "written as" are checked.
    EXPECT_TRUE(Contains(Run.m_strOut, strOut + ": 1 scale(s) written as ")) << Run.m_strOut;
    EXPECT_TRUE(Contains(Run.m_strOut, "; mapping " + strKbm + "\n")) << Run.m_strOut;

    CScaleCollection Collection;
    ASSERT_EQ(Collection.ReadFromFile(strTwo), 2);
    const CScaleDataset& Second = Collection.m_lstDatasets.back();
    CKeyboardMapping Mapping;
    ASSERT_EQ(Mapping.ReadFromFile(strKbm), 1) << Mapping.m_Error.GetError();
    CScaleDataset Imported;
    // The scale and mapping written by the tool are imported together, the same way a user would
    // load the pair.
    ASSERT_EQ(ImportScalaFile(strOut, Mapping, Imported), 1) << Imported.m_Error.GetError();
    EXPECT_EQ(Imported.m_strName, Second.m_strName);
    // All 128 keys are compared in cents within 1e-6, not bit for bit as in the .tun conversions
    // above.
    for (int nKey = 0; nKey < 128; ++nKey)
    {
        const std::size_t i = static_cast<std::size_t>(nKey);
        EXPECT_NEAR(FreqToCents(Imported.m_vdFreq[i], Second.m_vdFreq[i]), 0.0, 1e-6) << nKey;
    }
    std::ifstream Scale(strOut);
    std::string strFirstLine;
    std::getline(Scale, strFirstLine);
    // getline stops at LF, so the CR of the CR LF line end stays on the line, and the expected
    // text includes it.
    EXPECT_EQ(strFirstLine, "! Scale exported by Quenbar from " + strTwo + "\r");

    // A scale that cannot be written leaves no file behind.
    const std::string strBroken = Dir.Path("none") + "/x.scl";
    // The folder "none" is never created, so the .scl cannot be opened, and the mapping is not
    // written beside it either.
    const CToolRun Failed = RunTool({"convert", "-o", strBroken, DataPath("tools/info.tun")});
    EXPECT_EQ(Failed.m_nExit, 1);
    EXPECT_TRUE(Contains(Failed.m_strErr, strBroken + ": ")) << Failed.m_strErr;
}
} // namespace
} // namespace quenbar::tool::test
