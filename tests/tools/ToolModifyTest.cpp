/*
 * Runs quenbar-tool's modify command on scale files and checks what it writes by reading the
 * output back with the core readers and comparing the pitch each MIDI key sounds. The change tests
 * are tables of an option and its value, an output name whose extension picks the format, and keys
 * with the frequencies they must sound, traced from the input's ratios. The refusal tests require
 * exit status 2 for bad usage, or 1 for inputs or changes the scale cannot take, together with a
 * given message on stderr and no output file. The option parsers are also called directly, and the
 * Change scale window's value cases are fed to the tool.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "ModifyCommand.h"
#include "ToolRunner.h"
#include "scala/CKeyboardMapping.h"
#include "scala/CScalaExport.h"
#include "scala/ScalaImport.h"
#include "scale/CScaleDataset.h"
#include "tests/support/ChangeArgumentCases.h"
#include "tunfile/CScaleCollection.h"
#include "tunfile/DatasetFile.h"

namespace quenbar::tool::test
{
namespace
{
// Equals 440 × 2^(-9/12): key 60 in 12-equal when key 69 sounds 440 Hz. The just-major cases
// expect the unchanged scale's degree 0 on key 60 at this pitch.
constexpr double MIDDLE_C = 261.6255653005986;

// Interval size in cents: 3/2 gives about 701.955 and 2/1 exactly 1200. A ratio below 1 gives a
// negative size.
double Cents(double dRatio)
{
    return 1200.0 * std::log2(dRatio);
}

// find with an empty part returns 0, so an empty part always counts as contained.
bool Contains(const std::string& strText, const std::string& strPart)
{
    return strText.find(strPart) != std::string::npos;
}

::testing::AssertionResult KeysAre(const CScaleDataset& Dataset,
                                   const std::vector<std::pair<int, double>>& vKeys)
{
    // Each key goes through the dataset's keyboard mapping to its index in m_vdFreq, so a key is
    // checked where the mapping really places it.
    for (const auto& [nKey, dFreq] : vKeys)
    {
        const double dGot =
            Dataset.m_vdFreq[static_cast<std::size_t>(Dataset.MapKeyboardNote(nKey))];
        // The comparison is in cents, so one tolerance of a millionth of a cent fits every pitch.
        // The negated test also fails when a frequency is zero or NaN, because the cents value is
        // then infinite or NaN.
        if (!(std::fabs(Cents(dGot / dFreq)) <= 1e-6))
            return ::testing::AssertionFailure()
                   << "key " << nKey << " sounds " << dGot << " Hz, expected " << dFreq;
    }
    return ::testing::AssertionSuccess();
}

// Reads the output the way its extension says. The reads are checked with EXPECT, so a failed read
// still returns a dataset, and its keys then fail KeysAre.
CScaleDataset ReadOutput(const std::string& strPath)
{
    CScaleDataset Dataset;
    // The test is case-sensitive and needs at least one character before ".scl". Every other name
    // goes to the tuning-file reader.
    if (strPath.size() > 4 && strPath.substr(strPath.size() - 4) == ".scl")
    {
        // With the mapping written beside the scale.
        CKeyboardMapping Mapping;
        // The mapping is read first because the Scala import places degrees on keys by it. A .scl
        // output can therefore only be read back with its mapping file beside it.
        EXPECT_EQ(Mapping.ReadFromFile(CScalaExport::MappingPathFor(strPath)), 1);
        EXPECT_EQ(ImportScalaFile(strPath, Mapping, Dataset), 1) << Dataset.m_Error.GetError();
    }
    else
        EXPECT_EQ(ReadFromFile(Dataset, strPath), 1) << Dataset.m_Error.GetError();
    return Dataset;
}

// One change: the option and its value, the output name, and keys with the frequencies they must
// sound afterwards.
struct CModifyCase
{
    // Holds exactly two strings, because the traces read elements 0 and 1.
    std::vector<std::string> m_vstrOption;
    // Taken relative to the scratch directory. The extension decides both the format the tool
    // writes and how ReadOutput reads it back.
    const char* m_pszOutput;
    std::vector<std::pair<int, double>> m_vKeys;
};

// The expectations read just-major.scl as 1/1 9/8 5/4 4/3 3/2 5/3 15/8 repeating at 2/1, on
// consecutive keys from 60, so key 62 is 5/4 and key 67 the octave. Traced: --retune 64=330 puts
// 3/2 at 330 Hz, so key 60 is 330 / 1.5 = 220 and key 67 is 440. --rotate 1 starts on 9/8, so key
// 61 is 5/4 ÷ 9/8 = 10/9. --rotate 7 is a whole turn and changes nothing. --equalize 12 moves 9/8
// (203.9 cents) to 2 steps and 5/4 (386.3 cents) to 4.
TEST(ToolModifyTest, EachChangeOfJustMajor)
{
    const double F = MIDDLE_C;
    // --stretch 1210.0 scales each interval by 1210/1200, so 3/2 on key 64 grows from 701.955 to
    // about 707.8 cents. --stretch 3/1 makes the period 3/1, so key 74, a period above key 67,
    // sounds 9F. --rotate -1 starts on 15/8, giving 2/1 ÷ 15/8 = 16/15 on key 61.
    const std::vector<CModifyCase> vCases = {
        {{"--transpose", "3/2"}, "t.tun", {{60, F * 1.5}, {62, F * 1.5 * 5 / 4}, {67, F * 3}}},
        {{"--transpose", "-100.0"}, "t.msf", {{60, F * std::exp2(-1.0 / 12)}}},
        {{"--retune", "64=330"}, "r.tun", {{64, 330.0}, {60, 220.0}, {67, 440.0}}},
        {{"--retune", "60=256.5"}, "r.scl", {{60, 256.5}, {62, 256.5 * 5 / 4}}},
        {{"--stretch", "1210.0"},
         "s.tun",
         {{67, F * std::exp2(1210.0 / 1200)},
          {64, F * std::exp2(Cents(1.5) * 1210.0 / 1200 / 1200)}}},
        {{"--stretch", "3/1"}, "s.tun", {{67, F * 3}, {74, F * 9}}},
        {{"--rotate", "1"}, "o.scl", {{60, F}, {61, F * 10 / 9}, {64, F * 40 / 27}}},
        {{"--rotate", "7"}, "o.tun", {{61, F * 9 / 8}, {64, F * 3 / 2}}},
        {{"--rotate", "-1"}, "o.tun", {{61, F * 16 / 15}, {62, F * 6 / 5}}},
        {{"--approximate", "0,25"}, "a.tun", {{62, F * 5 / 4}, {61, F * 9 / 8}}},
        {{"--approximate", "15,1"}, "a.tun", {{61, F * 9 / 8}, {66, F * 15 / 8}}},
        {{"--equalize", "12"},
         "e.tun",
         {{61, F * std::exp2(2.0 / 12)}, {62, F * std::exp2(4.0 / 12)}, {67, 2 * F}}},
        {{"--equalize", "5"},
         "e.scl",
         {{61, F * std::exp2(1.0 / 5)}, {62, F * std::exp2(2.0 / 5)}}},
    };
    // Each case gets its own scratch directory, so a file left by one case is never read by the
    // next.
    for (const CModifyCase& Case : vCases)
    {
        SCOPED_TRACE(Case.m_vstrOption[0] + " " + Case.m_vstrOption[1]);
        const CScratchDir Dir;
        const std::string strOut = Dir.Path(Case.m_pszOutput);
        std::vector<std::string> vstrArgs = {"modify", DataPath("scala/just-major.scl"), "-o",
                                             strOut};
        vstrArgs.insert(vstrArgs.end(), Case.m_vstrOption.begin(), Case.m_vstrOption.end());
        const CToolRun Run = RunTool(vstrArgs);
        // ASSERT ends the whole test on failure, skipping the remaining cases rather than reading
        // back a file that was never written.
        ASSERT_EQ(Run.m_nExit, 0) << Run.m_strErr;
        // The count is 1 because just-major.scl holds one scale, and nothing else may be printed.
        EXPECT_EQ(Run.m_strOut, strOut + ": 1 scale(s) written\n");
        EXPECT_EQ(Run.m_strErr, "");
        const CScaleDataset Written = ReadOutput(strOut);
        EXPECT_TRUE(KeysAre(Written, Case.m_vKeys));
        EXPECT_EQ(Written.m_strName, "Just major scale");
    }
}

// two.msf holds "One", with key 69 at 440 Hz, and "Two", with key 60 at 256 Hz and a 2/1 period
// over 12 keys, as the expectations below show. --index counts from 1.
TEST(ToolModifyTest, IndexChangesOneScaleOfAList)
{
    const CScratchDir Dir;
    const std::string strOut = Dir.Path("changed.msf");
    // --index 2 picks "Two", yet stdout reports 2 scales written: the output keeps the unchosen
    // scale as it was.
    const CToolRun Run = RunTool({"modify", DataPath("tools/two.msf"), "--index", "2", "--retune",
                                  "60=261.5", "-o", strOut});
    ASSERT_EQ(Run.m_nExit, 0) << Run.m_strErr;
    EXPECT_EQ(Run.m_strOut, strOut + ": 2 scale(s) written\n");
    CScaleCollection Collection;
    ASSERT_EQ(Collection.ReadFromFile(strOut), 2) << Collection.m_Error.GetError();
    const CScaleDataset& First = Collection.m_lstDatasets.front();
    const CScaleDataset& Second = Collection.m_lstDatasets.back();
    EXPECT_EQ(First.m_strName, "One");
    EXPECT_TRUE(KeysAre(First, {{69, 440.0}}));
    EXPECT_EQ(Second.m_strName, "Two");
    // 261.5 Hz on key 60 and its double, 523.0 Hz, on key 72 show Two's 12-key octave moving as a
    // whole.
    EXPECT_TRUE(KeysAre(Second, {{60, 261.5}, {72, 523.0}}));

    // Without --index every scale changes.
    const std::string strAll = Dir.Path("all.msf");
    const CToolRun All =
        RunTool({"modify", DataPath("tools/two.msf"), "--transpose", "2/1", "-o", strAll});
    ASSERT_EQ(All.m_nExit, 0) << All.m_strErr;
    CScaleCollection Both;
    ASSERT_EQ(Both.ReadFromFile(strAll), 2);
    // --transpose 2/1 doubles every key: One's key 69 goes from 440 to 880 Hz, and Two's key 60
    // from 256 to 512 Hz.
    EXPECT_TRUE(KeysAre(Both.m_lstDatasets.front(), {{69, 880.0}}));
    EXPECT_TRUE(KeysAre(Both.m_lstDatasets.back(), {{60, 512.0}}));

    // One scale of the list into a tuning file of its own. "One" is 12-equal,
    // an octave of 12 degrees from C; 6 equal steps of it are whole tones,
    // and the degrees halfway, A among them, go up to the tone above.
    const std::string strOne = Dir.Path("one.tun");
    const CToolRun One = RunTool(
        {"modify", DataPath("tools/two.msf"), "--index", "1", "--equalize", "6", "-o", strOne});
    ASSERT_EQ(One.m_nExit, 0) << One.m_strErr;
    const CScaleDataset Written = ReadOutput(strOne);
    EXPECT_EQ(Written.m_strName, "One");
    // Key 60 of One is 9 semitones below key 69. Traced from it in cents: 100 becomes 200 on key
    // 61, 800 stays on key 68, 900 becomes 1000 on key 69, 1000 stays on key 70, and 1100 becomes
    // 1200 on key 71.
    const double dC = 440.0 * std::exp2(-9.0 / 12);
    EXPECT_TRUE(KeysAre(Written, {{60, dC},
                                  {61, dC * std::exp2(2.0 / 12)},
                                  {68, dC * std::exp2(8.0 / 12)},
                                  {69, dC * std::exp2(10.0 / 12)},
                                  {70, dC * std::exp2(10.0 / 12)},
                                  {71, 2 * dC}}));
}

TEST(ToolModifyTest, ScalaScaleWithAKeyboardMapping)
{
    // Just major on the white keys, A4 at 440 Hz, the black keys at their
    // standard pitch: 12 keys repeat by 2/1. Rotated to the mode on degree 5
    // (key 65, F at 352 Hz), degree 0 staying on key 60 at 264 Hz.
    const CScratchDir Dir;
    const std::string strOut = Dir.Path("from-f.tun");
    const CToolRun Run = RunTool({"modify", DataPath("scala/just-major.scl"), "--kbm",
                                  DataPath("scala/white-keys.kbm"), "--rotate", "5", "-o", strOut});
    ASSERT_EQ(Run.m_nExit, 0) << Run.m_strErr;
    const CScaleDataset Written = ReadOutput(strOut);
    // 264 Hz is 440 ÷ 5/3, with A's degree at 440 Hz. The other ratios are just major's degrees
    // from F (4/3) on, each divided by 4/3: 3/2 → 9/8, 5/3 → 5/4, 2/1 → 3/2 and 9/4 → 27/16.
    EXPECT_TRUE(KeysAre(Written, {{60, 264.0},
                                  {62, 264.0 * 9 / 8},
                                  {64, 264.0 * 5 / 4},
                                  {67, 264.0 * 3 / 2},
                                  {69, 264.0 * 27 / 16}}));
}

// 12-equal as a plain tuning file holds it, without the recipe the editor
// writes: its keys repeat by one step, and it is an octave of 12 degrees.
TEST(ToolModifyTest, TwelveEqualFromAPlainFileIsChangedAsAnOctave)
{
    // One directory serves all cases below, which keep apart by their distinct output names.
    const CScratchDir Dir;
    const std::string strIn = Dir.Path("twelve.tun");
    // The temporary stream is flushed and closed at the end of the statement, before the tool
    // reads the file. Only keys 0 and 12 are given, 1200 cents apart.
    std::ofstream(strIn) << "[Scale Begin]\nFormat = \"Orvelia-TUN\"\nFormatVersion = 200\n"
                            "[Info]\nName = \"Twelve\"\n[Exact Tuning]\nBaseFreq = 8.175798916\n"
                            "Note 0 = 0\nNote 12 = 1200\n[Scale End]\n";
    // Key 60 is 5 octaves of 12 keys above key 0, so it sounds BaseFreq × 2^5.
    const double F = 8.175798916 * 32;
    // --stretch 1202.0 makes each of the 12 steps 1202/12 cents. Key 127, 67 steps above key 60,
    // gets 67 × 1202/12 cents, and key 48 falls a whole stretched period. --rotate 1 and
    // --equalize 24 leave 12-equal unchanged: each mode of it is itself, and each degree lies on
    // every second 24-equal step.
    const std::vector<CModifyCase> vCases = {
        {{"--stretch", "1202.0"},
         "stretched.tun",
         {{60, F},
          {72, F * std::exp2(1202.0 / 1200)},
          {61, F * std::exp2(1202.0 / 12 / 1200)},
          {48, F * std::exp2(-1202.0 / 1200)},
          {127, F * std::exp2(67 * 1202.0 / 12 / 1200)}}},
        {{"--rotate", "1"}, "rotated.tun", {{60, F}, {61, F * std::exp2(1.0 / 12)}, {72, 2 * F}}},
        {{"--equalize", "24"}, "equalized.tun", {{61, F * std::exp2(1.0 / 12)}, {72, 2 * F}}},
    };
    for (const CModifyCase& Case : vCases)
    {
        SCOPED_TRACE(Case.m_vstrOption[0] + " " + Case.m_vstrOption[1]);
        const std::string strOut = Dir.Path(Case.m_pszOutput);
        std::vector<std::string> vstrArgs = {"modify", strIn, "-o", strOut};
        vstrArgs.insert(vstrArgs.end(), Case.m_vstrOption.begin(), Case.m_vstrOption.end());
        const CToolRun Run = RunTool(vstrArgs);
        ASSERT_EQ(Run.m_nExit, 0) << Run.m_strErr;
        const CScaleDataset Written = ReadOutput(strOut);
        EXPECT_TRUE(KeysAre(Written, Case.m_vKeys));
        EXPECT_EQ(Written.m_strName, "Twelve");
    }
}

// Arguments appended after the input and -o, and a text that stderr must contain.
struct CBadCase
{
    std::vector<std::string> m_vstrArgs;
    const char* m_pszMessage;
};

// Each case must exit 2, print nothing on stdout and leave no output file. A short message such as
// "--index" only checks that the option is named.
TEST(ToolModifyTest, BadValuesExitTwoAndWriteNothing)
{
    const std::string strIn = DataPath("scala/just-major.scl");
    // The first two cases need exactly one change option. Keys run from 0 to 127 and frequencies
    // must be positive, so 128=440 and 60=0 are refused. An empty value is refused for every
    // option.
    const std::vector<CBadCase> vCases = {
        {{}, "give exactly one of --transpose, --retune"},
        {{"--transpose", "3/2", "--rotate", "1"}, "give exactly one of"},
        {{"--transpose", "abc"}, "--transpose abc: \"abc\" is not an interval"},
        {{"--transpose", "3/0"}, "--transpose 3/0: The ratio \"3/0\" has a denominator of 0."},
        {{"--stretch", "-2/3"}, "--stretch -2/3: The ratio \"-2/3\" is not positive"},
        {{"--stretch", "1/1"}, "--stretch 1/1: a period above or below 1/1 expected"},
        {{"--stretch", "0.0"}, "--stretch 0.0: a period above or below 1/1 expected"},
        {{"--stretch", ""}, "--stretch : "},
        {{"--transpose", ""}, "--transpose : "},
        {{"--retune", ""}, "--retune : KEY=HZ expected"},
        {{"--approximate", ""}, "--approximate : LIMIT[,CENTS] expected"},
        {{"--equalize", ""}, "--equalize : a number of equal steps"},
        {{"--retune", "128=440"}, "--retune 128=440: KEY=HZ expected"},
        {{"--retune", "60=0"}, "--retune 60=0: KEY=HZ expected"},
        {{"--retune", "60"}, "--retune 60: KEY=HZ expected"},
        {{"--retune", "60=loud"}, "--retune 60=loud: KEY=HZ expected"},
        {{"--rotate", "1.5"}, "--rotate 1.5: a whole number of degrees expected"},
        {{"--rotate", ""}, "--rotate : a whole number of degrees expected"},
        {{"--approximate", "1001"}, "--approximate 1001: LIMIT[,CENTS] expected"},
        {{"--approximate", "5,0"}, "--approximate 5,0: LIMIT[,CENTS] expected"},
        {{"--approximate", "5,-1"}, "--approximate 5,-1: LIMIT[,CENTS] expected"},
        {{"--approximate", "five"}, "--approximate five: LIMIT[,CENTS] expected"},
        {{"--equalize", "0"}, "--equalize 0: a number of equal steps of 1 or more expected"},
        {{"--equalize", "twelve"}, "--equalize twelve: a number of equal steps"},
        {{"--rotate", "1", "--index", "2"}, "--index 2: the input holds 1 scale(s)"},
        {{"--rotate", "1", "--index", "0"}, "--index"},
    };
    // Each case has its own directory, so exists() on out.tun sees only this case's output.
    for (const CBadCase& Case : vCases)
    {
        SCOPED_TRACE(Case.m_pszMessage);
        const CScratchDir Dir;
        const std::string strOut = Dir.Path("out.tun");
        std::vector<std::string> vstrArgs = {"modify", strIn, "-o", strOut};
        vstrArgs.insert(vstrArgs.end(), Case.m_vstrArgs.begin(), Case.m_vstrArgs.end());
        const CToolRun Run = RunTool(vstrArgs);
        EXPECT_EQ(Run.m_nExit, 2);
        EXPECT_TRUE(Contains(Run.m_strErr, Case.m_pszMessage)) << Run.m_strErr;
        EXPECT_EQ(Run.m_strOut, "");
        EXPECT_FALSE(std::filesystem::exists(strOut));
    }
}

// The extension decides the kind of both input and output. .kbm is refused as an output and a name
// without one as an input. A .scl output takes one scale, so two.msf needs --index.
TEST(ToolModifyTest, KindsOfFilesThatCannotBeTold)
{
    const CScratchDir Dir;
    const CToolRun Output = RunTool(
        {"modify", DataPath("scala/just-major.scl"), "--rotate", "1", "-o", Dir.Path("out.kbm")});
    EXPECT_EQ(Output.m_nExit, 2);
    EXPECT_TRUE(Contains(Output.m_strErr, "cannot tell the kind of output from its name"));
    const CToolRun Input = RunTool(
        {"modify", DataPath("tools/no-extension"), "--rotate", "1", "-o", Dir.Path("out.tun")});
    EXPECT_EQ(Input.m_nExit, 2);
    EXPECT_TRUE(Contains(Input.m_strErr, "cannot tell the kind of file from its name"));
    const CToolRun Many =
        RunTool({"modify", DataPath("tools/two.msf"), "--rotate", "1", "-o", Dir.Path("out.scl")});
    EXPECT_EQ(Many.m_nExit, 2);
    EXPECT_TRUE(Contains(Many.m_strErr,
                         "the input holds 2 scale(s); a .scl file takes one, choose it with "
                         "--index N"));
    // The directory stays empty after all three runs, so no refusal leaves even a partial file.
    EXPECT_TRUE(std::filesystem::is_empty(Dir.m_Path));
}

// Exit 1, unlike the usage refusals, is for values that parse but that the scale cannot take. Each
// message begins with the input path and the scale's number.
TEST(ToolModifyTest, ChangesTheScaleCannotTakeWriteNothing)
{
    const CScratchDir Dir;
    const std::string strOut = Dir.Path("out.tun");
    const std::string strIn = DataPath("scala/just-major.scl");
    // 1214400 cents is 1012 octaves, far beyond the frequencies a tuning file holds.
    const CToolRun Huge = RunTool({"modify", strIn, "--transpose", "1214400.0", "-o", strOut});
    EXPECT_EQ(Huge.m_nExit, 1);
    EXPECT_TRUE(Contains(Huge.m_strErr, strIn + ": scale 1: Key "));
    EXPECT_TRUE(Contains(Huge.m_strErr, " would leave the range of frequencies a tuning file "
                                        "can hold.\n"));
    // Degree 1 is 9/8, 203.910 cents. No ratio within odd limit 5 comes within 0.01 cents of it,
    // so the message names the degree and its size.
    const CToolRun Limit = RunTool({"modify", strIn, "--approximate", "5,0.01", "-o", strOut});
    EXPECT_EQ(Limit.m_nExit, 1);
    EXPECT_EQ(Limit.m_strErr, strIn + ": scale 1: No ratio within the odd limit 5 lies within "
                                      "0.010 cents of degree 1 (203.910 cents).\n");
    // One step of 13 cents is its own period; within 20 cents it would be 1/1.
    const std::string strStep = Dir.Path("step.scl");
    {
        // The stream closes at the end of this block, before the tool reads the file.
        std::ofstream Stream(strStep);
        Stream << "One step\n1\n13.0\n";
    }
    const CToolRun Unison = RunTool({"modify", strStep, "--approximate", "0,20", "-o", strOut});
    EXPECT_EQ(Unison.m_nExit, 1);
    EXPECT_EQ(Unison.m_strErr, strStep + ": scale 1: Degree 1 is the period (13.000 cents): it "
                                         "would become 1/1, which leaves the scale no period.\n");
    EXPECT_FALSE(std::filesystem::exists(strOut));
    // The file is removed so that the final emptiness check covers only the run on a missing
    // input.
    std::filesystem::remove(strStep);
    const CToolRun Missing =
        RunTool({"modify", Dir.Path("missing.tun"), "--rotate", "1", "-o", strOut});
    // A missing input is exit 1, not a usage error.
    EXPECT_EQ(Missing.m_nExit, 1);
    EXPECT_TRUE(std::filesystem::is_empty(Dir.m_Path));
}

TEST(ToolModifyTest, OptionTexts)
{
    int nKey = 0;
    double dFreq = 0.0;
    EXPECT_TRUE(ParseRetuneOption("69=432", nKey, dFreq));
    EXPECT_EQ(nKey, 69);
    EXPECT_EQ(dFreq, 432.0);
    EXPECT_TRUE(ParseRetuneOption("0=8.5", nKey, dFreq));
    EXPECT_EQ(dFreq, 8.5);
    // Besides a key outside 0 to 127 and a frequency that is zero or negative, the infinities, NaN
    // and the subnormal 1e-320 are refused, as are a doubled sign and a second "=".
    for (const char* pszBad : {"", "=", "69", "69=", "=440", "-1=440", "128=440", "69=0", "69=-5",
                               "69=inf", "69=nan", "69=1e-320", "+-69=440", "69=+-440", "69=440=1"})
        EXPECT_FALSE(ParseRetuneOption(pszBad, nKey, dFreq)) << pszBad;
    // Read as the Change scale window reads its fields: blanks around a value
    // and a "+" before it are taken.
    for (const char* pszGood : {" 69=440", "69 = 440 ", "+69=+440"})
    {
        // Reset before each case, so a value left by an earlier call cannot pass for this one's.
        nKey = 0;
        dFreq = 0.0;
        EXPECT_TRUE(ParseRetuneOption(pszGood, nKey, dFreq)) << pszGood;
        EXPECT_EQ(nKey, 69) << pszGood;
        EXPECT_EQ(dFreq, 440.0) << pszGood;
    }

    // With no cents part, the default DEFAULT_APPROXIMATE_CENTS is used. Refused: -1 and 1000 as
    // limits, cents that are zero, negative, infinite or not a number, any separator but a comma,
    // and a third part.
    std::int64_t nLimit = 0;
    double dCents = 0.0;
    EXPECT_TRUE(ParseApproximateOption("7", nLimit, dCents));
    EXPECT_EQ(nLimit, 7);
    EXPECT_EQ(dCents, DEFAULT_APPROXIMATE_CENTS);
    EXPECT_TRUE(ParseApproximateOption("0,2.5", nLimit, dCents));
    EXPECT_EQ(nLimit, 0);
    EXPECT_EQ(dCents, 2.5);
    for (const char* pszBad :
         {"", ",", "7,", ",2", "-1", "1000", "7,0", "7,-2", "7,inf", "7,x", "7;2", "7,2,3"})
        EXPECT_FALSE(ParseApproximateOption(pszBad, nLimit, dCents)) << pszBad;
}
// The same values as the Change scale window's fields, taken or refused alike
// (tests/app types them into the window): a refused one exits 2 naming the
// option and writes nothing.
TEST(ToolModifyTest, TakesAndRefusesTheValuesTheChangeScaleWindowDoes)
{
    const std::string strIn = DataPath("scala/just-major.scl");
    // The app's Change scale window test uses the same case list, so the tool and the window are
    // held to one set of values.
    for (const quenbar::test::SChangeArgumentCase& Case : quenbar::test::ChangeArgumentCases())
    {
        const std::vector<std::string> vstrOption = quenbar::test::ModifyArguments(Case);
        SCOPED_TRACE(vstrOption[0] + " " + vstrOption[1]);
        const CScratchDir Dir;
        const std::string strOut = Dir.Path("out.tun");
        std::vector<std::string> vstrArgs = {"modify", strIn, "-o", strOut};
        vstrArgs.insert(vstrArgs.end(), vstrOption.begin(), vstrOption.end());
        const CToolRun Run = RunTool(vstrArgs);
        // An empty expected message marks a value that is taken.
        const bool bTaken = *Case.m_pszMessage == '\0';
        EXPECT_EQ(Run.m_nExit, bTaken ? 0 : 2) << Run.m_strErr;
        // The output exists exactly when the value is taken.
        EXPECT_EQ(std::filesystem::exists(strOut), bTaken);
        if (!bTaken)
        {
            // A refusal names the option and its value, followed by ": ".
            EXPECT_TRUE(Contains(Run.m_strErr, vstrOption[0] + " " + vstrOption[1] + ": "))
                << Run.m_strErr;
        }
    }
}
} // namespace
} // namespace quenbar::tool::test
