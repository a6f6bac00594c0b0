// The "new" and "layout" commands run as the real binary: what they write,
// read back, and the bad values that stop them before anything is written.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "ToolRunner.h"
#include "scala/CKeyboardMapping.h"
#include "scala/ScalaImport.h"
#include "scale/CScaleDataset.h"
#include "tunfile/CScaleCollection.h"
#include "tunfile/DatasetFile.h"

namespace quenbar::tool::test
{
namespace
{
// The frequency key 60 is expected to sound when no --base-key or --base-freq is given. The tests
// also expect it as the default frequency of a lone --reference-key.
const double C = 261.6255653;
// C of Kirnberger III with its A (889.735285399 cents above C) at 415 Hz.
const double KIRNBERGER_C = 415.0 / std::exp2(889.735285399 / 1200);

// Reads the one scale of a .tun, the scales of an .msf, or a .scl with its .kbm.
std::vector<CScaleDataset> ReadBack(const std::string& strPath)
{
    // The EXPECT checks below record a failure but let the read go on, so the caller still gets a
    // vector and its own size check reports what came back.
    std::vector<CScaleDataset> vScales;
    // The path must contain a '.'. With none, rfind gives npos and substr throws
    // std::out_of_range. For example, "/d/j.scl" gives ".scl".
    const std::string strSuffix = strPath.substr(strPath.rfind('.'));
    if (strSuffix == ".msf")
    {
        CScaleCollection Collection;
        // A read counts as successful when it returns a positive value. The collection's error
        // text is added to the failure message.
        EXPECT_GT(Collection.ReadFromFile(strPath), 0) << Collection.m_Error.GetError();
        // Every dataset of the collection is copied, in file order, so a layout's channels come
        // back in the order written.
        vScales.assign(Collection.m_lstDatasets.begin(), Collection.m_lstDatasets.end());
    }
    else if (strSuffix == ".scl")
    {
        CKeyboardMapping Mapping;
        // The key mapping is read from the .kbm with the same stem: dropping the 4 characters
        // ".scl" turns "j.scl" into "j.kbm". The tool is expected to have written it beside the
        // scale.
        EXPECT_EQ(Mapping.ReadFromFile(strPath.substr(0, strPath.size() - 4) + ".kbm"), 1);
        CScaleDataset Dataset;
        // The import combines the .scl intervals and the .kbm mapping into one dataset that can be
        // compared by key.
        EXPECT_EQ(ImportScalaFile(strPath, Mapping, Dataset), 1) << Dataset.m_Error.GetError();
        vScales.push_back(Dataset);
    }
    else
    {
        CScaleDataset Dataset;
        // Any suffix other than .msf and .scl is read as a single-scale .tun.
        EXPECT_EQ(ReadFromFile(Dataset, strPath), 1) << Dataset.m_Error.GetError();
        vScales.push_back(Dataset);
    }
    return vScales;
}

// Runs the command with "-o FILE" added, then checks the written scale's name
// and (key, Hz) pairs to 1e-9 of the frequency.
::testing::AssertionResult Makes(std::vector<std::string> vstrArgs, const std::string& strFile,
                                 const std::string& strName,
                                 const std::vector<std::pair<int, double>>& vKeys)
{
    // The output goes into a scratch directory that lives for this call.
    const CScratchDir Dir;
    const std::string strOut = Dir.Path(strFile);
    // "-o FILE" is appended after the caller's arguments.
    vstrArgs.insert(vstrArgs.end(), {"-o", strOut});
    const CToolRun Run = RunTool(vstrArgs);
    if (Run.m_nExit != 0)
        return ::testing::AssertionFailure() << "exit " << Run.m_nExit << ": " << Run.m_strErr;
    // The find must return 0, so stdout must begin exactly with `PATH: "NAME" written`. For
    // example: `/d/e.tun: "19 equal divisions of 2/1" written`.
    if (Run.m_strOut.find(strOut + ": \"" + strName + "\" written") != 0)
        return ::testing::AssertionFailure() << "said " << Run.m_strOut;
    const std::vector<CScaleDataset> vScales = ReadBack(strOut);
    if (vScales.size() != 1)
        return ::testing::AssertionFailure() << vScales.size() << " scales read back";
    // For any output whose name contains ".scl", only the name printed on stdout is checked; the
    // name read back is not compared.
    if (strFile.find(".scl") == std::string::npos && vScales[0].m_strName != strName)
        return ::testing::AssertionFailure() << "named " << vScales[0].m_strName;
    for (const auto& [nKey, dFreq] : vKeys)
    {
        // The key is passed through MapKeyboardNote to get an index into m_vdFreq. at() throws if
        // that index lies outside the table.
        const double dGot =
            vScales[0].m_vdFreq.at(static_cast<std::size_t>(vScales[0].MapKeyboardNote(nKey)));
        // The tolerance is relative: 1e-9 times the expected frequency. Writing the test as !(x <=
        // tol) also fails a NaN frequency.
        if (!(std::fabs(dGot - dFreq) <= 1e-9 * dFreq))
            return ::testing::AssertionFailure()
                   << "key " << nKey << " sounds " << dGot << " Hz, not " << dFreq;
    }
    return ::testing::AssertionSuccess();
}

// The command stops with status 2, says strMessage, and writes nothing.
::testing::AssertionResult Refuses(std::vector<std::string> vstrArgs, const std::string& strMessage)
{
    const CScratchDir Dir;
    // Every refusal is asked to write out.tun in a fresh directory, so any file left behind shows
    // up as a non-empty directory.
    vstrArgs.insert(vstrArgs.end(), {"-o", Dir.Path("out.tun")});
    const CToolRun Run = RunTool(vstrArgs);
    // Only status 2 counts as a refusal; any other exit code fails, showing stdout.
    if (Run.m_nExit != 2)
        return ::testing::AssertionFailure() << "exit " << Run.m_nExit << ": " << Run.m_strOut;
    // This is a substring match, so strMessage may be only part of the error text.
    if (Run.m_strErr.find(strMessage) == std::string::npos)
        return ::testing::AssertionFailure() << "said " << Run.m_strErr;
    if (!std::filesystem::is_empty(Dir.m_Path))
        return ::testing::AssertionFailure() << "wrote a file";
    return ::testing::AssertionSuccess();
}

// With 19 equal steps of 2/1 and key 60 at C: key 79 = 60 + 19 sounds 2C, and key 41 = 60 − 19
// sounds C/2.
TEST(ToolNewTest, EachGeneratorWritesItsScale)
{
    // One step of 19 equal divisions: the ratio 2^(1/19).
    const double E19 = std::exp2(1.0 / 19);
    EXPECT_TRUE(Makes({"new", "equal", "19"}, "e.tun", "19 equal divisions of 2/1",
                      {{60, C}, {61, C * E19}, {79, 2 * C}, {41, C / 2}}));
    // With a period of 3/1, key 73 = 60 + 13 sounds 3C, one whole period up.
    EXPECT_TRUE(Makes({"new", "equal", "13", "--period", "3/1"}, "e.msf",
                      "13 equal divisions of 3/1", {{60, C}, {73, 3 * C}}));
    // Without a period, every key is one 88-cent step from its neighbour. Key 50 is 10 steps down,
    // so it sounds at −880 cents.
    EXPECT_TRUE(
        Makes({"new", "equal", "--step", "88.0"}, "s.tun", "Equal steps of 88.0",
              {{60, C}, {61, C * std::exp2(88.0 / 1200)}, {50, C * std::exp2(-880.0 / 1200)}}));
    // With --period 2/1, key 73 is 13 steps (1144 cents) up, but key 74 lands on the period 2C,
    // not on 1232 cents.
    EXPECT_TRUE(Makes({"new", "equal", "--step", "88.0", "--period", "2/1"}, "s.tun",
                      "Equal steps of 88.0, period 2/1",
                      {{73, C * std::exp2(1144.0 / 1200)}, {74, 2 * C}}));
    // Seven intervals make a 7-note period. Key 62 is the second degree, 5/4. Key 67 is 2/1. Key
    // 59 is 15/8 an octave down, 15/16.
    EXPECT_TRUE(Makes({"new", "intervals", "9/8 5/4 4/3 3/2 5/3 15/8 2/1"}, "j.scl",
                      "Intervals 9/8 5/4 4/3 3/2 5/3 15/8 2/1",
                      {{60, C}, {62, C * 1.25}, {67, 2 * C}, {59, C * 15 / 16}}));
    // A trailing comma and separate arguments are both taken as separators, and the name lists the
    // intervals with spaces. With key 0 at 100 Hz, key 1 sounds 100·9/8 = 112.5 and key 3 sounds
    // 2/1 = 200.
    EXPECT_TRUE(
        Makes({"new", "intervals", "9/8,", "5/4", "2/1", "--base-key", "0", "--base-freq", "100"},
              "j.tun", "Intervals 9/8 5/4 2/1", {{0, 100.0}, {1, 112.5}, {3, 200.0}}));
    // Harmonics 8 to 16 give the ratios n/8. Key 61 is 9/8, key 63 is 11/8, and key 68 is 16/8 =
    // 2/1.
    EXPECT_TRUE(Makes({"new", "harmonics", "8", "16"}, "h.msf", "Harmonics 8 to 16",
                      {{60, C}, {61, C * 9 / 8}, {63, C * 11 / 8}, {68, 2 * C}}));
    // Subharmonics invert this to 16/n, counting n down from 16. Key 61 (n=15) is 16/15 and key 67
    // (n=9) is 16/9.
    EXPECT_TRUE(Makes({"new", "harmonics", "8", "16", "--sub"}, "h.tun", "Subharmonics 8 to 16",
                      {{61, C * 16 / 15}, {67, C * 16 / 9}}));
    // Five fifths up and one down, reduced into the octave and sorted, give 1, 9/8, 81/64, 4/3,
    // 3/2, 27/16, 243/128. So key 63 is 4/3 and key 66 is 243/128.
    EXPECT_TRUE(Makes({"new", "rank2", "--generator", "3/2", "--up", "5", "--down", "1"}, "r.tun",
                      "Rank-2: 3/2 up 5, down 1, period 2/1",
                      {{61, C * 9 / 8}, {63, C * 4 / 3}, {66, C * 243 / 128}, {67, 2 * C}}));
    // --reference-key 69 with --base-freq 415 pins key 69 to 415 Hz, and the rest of the preset
    // follows from it. --name replaces the generated name.
    EXPECT_TRUE(Makes({"new", "preset", "kirnberger3", "--reference-key", "69", "--base-freq",
                       "415", "--name", "Bach"},
                      "k.msf", "Bach",
                      {{69, 415.0},
                       {60, KIRNBERGER_C},
                       {64, KIRNBERGER_C * 1.25},
                       {61, KIRNBERGER_C * 256 / 243}}));
}

TEST(ToolNewTest, RankTwoPrintsTheMomentOfSymmetrySizes)
{
    const CScratchDir Dir;
    const CToolRun Run = RunTool({"new", "rank2", "--generator", "696.578", "--up", "8", "--down",
                                  "3", "--mos", "-o", Dir.Path("m.tun")});
    ASSERT_EQ(Run.m_nExit, 0) << Run.m_strErr;
    // Only the first line of stdout is compared. With no newline, find gives npos and substr keeps
    // the whole text.
    EXPECT_EQ(Run.m_strOut.substr(0, Run.m_strOut.find('\n')),
              "Moment-of-symmetry sizes: 2, 3, 5, 7, 12, 19, 31, 50, 81, 112, 143, 174");
}

TEST(ToolNewTest, PresetListNamesEveryPreset)
{
    // There is no -o, and Run is not const because its stdout is edited below.
    CToolRun Run = RunTool({"new", "preset", "--list"});
    ASSERT_EQ(Run.m_nExit, 0) << Run.m_strErr;
    // Prepending a newline lets every name, the first one included, be found as "\n" + name + " ",
    // that is, at the start of a line and followed by a space.
    Run.m_strOut.insert(0, "\n");
    for (const char* pszName :
         {"pythagorean", "meantone-1/4", "meantone-1/3", "meantone-2/7", "meantone-1/6",
          "werckmeister3", "kirnberger3", "vallotti", "young"})
        EXPECT_NE(Run.m_strOut.find(std::string("\n") + pszName + " "), std::string::npos)
            << pszName;
    // One newline is the one prepended, so the listing itself must have exactly nine newlines: one
    // line per preset.
    EXPECT_EQ(std::count(Run.m_strOut.begin(), Run.m_strOut.end(), '\n'), 10);
}

TEST(ToolNewTest, KeysBeyondAFileAreReported)
{
    const CScratchDir Dir;
    // The period is so wide that only keys 59 to 61 land within the frequencies a .tun can hold.
    // The command still succeeds, with exit 0.
    const CToolRun Run =
        RunTool({"new", "equal", "1", "--period", "1000000.0", "-o", Dir.Path("big.tun")});
    ASSERT_EQ(Run.m_nExit, 0) << Run.m_strErr;
    // The whole stderr text is compared: the refused keys are merged into ranges, "0-58, 62-127",
    // with the output path in front.
    EXPECT_EQ(Run.m_strErr, Dir.Path("big.tun") +
                                ": Keys 0-58, 62-127 fall outside the frequencies a tuning file "
                                "can hold; they keep their 12-tone equal-tempered pitch.\n");
}

TEST(ToolNewTest, BadValuesStopBeforeAnythingIsWritten)
{
    EXPECT_TRUE(
        Refuses({"new", "equal", "0"}, "The number of steps is 0: it must be 1 to 100000."));
    EXPECT_TRUE(
        Refuses({"new", "equal", "abc"}, "the number of steps \"abc\" is not a whole number"));
    EXPECT_TRUE(
        Refuses({"new", "equal", "12", "--period", "1/1"}, "The period 1/1 is not above 1/1"));
    EXPECT_TRUE(Refuses({"new", "equal", "12", "--period", "-2/1"},
                        "Period: The ratio \"-2/1\" is not positive"));
    EXPECT_TRUE(
        Refuses({"new", "equal", "12", "--period", "two"}, "Period: \"two\" is not an interval"));
    // A step of 0 cents is no interval above 1/1, and the step is echoed with six decimals, as
    // 0.000000.
    EXPECT_TRUE(Refuses({"new", "equal", "--step", "0.0"}, "The step 0.000000 is not above 1/1"));
    // The command is refused when neither a step count nor --step is given.
    EXPECT_TRUE(Refuses({"new", "equal"}, "give either the number of steps N or --step S"));
    EXPECT_TRUE(Refuses({"new", "intervals", "9/8 x 2/1"}, "Interval 2: \"x\" is not an interval"));
    EXPECT_TRUE(Refuses({"new", "intervals", "3/0"}, "has a denominator of 0"));
    // A single harmonic would make a period of 1/1, so the range 1 to 1 is refused.
    EXPECT_TRUE(Refuses({"new", "harmonics", "1", "1"}, "harmonics 1 to 1 would repeat by 1/1"));
    EXPECT_TRUE(Refuses({"new", "harmonics", "0", "5"}, "The lowest harmonic is 0"));
    // Steps up and down are each checked against 0 to 128, and both values are named in the
    // message.
    EXPECT_TRUE(Refuses({"new", "rank2", "--generator", "3/2", "--up", "5", "--down", "129"},
                        "Steps up 5 and down 129: each must be 0 to 128."));
    EXPECT_TRUE(Refuses({"new", "rank2", "--generator", "-3/2", "--up", "5"},
                        "Generator: The ratio \"-3/2\" is not positive"));
    EXPECT_TRUE(Refuses({"new", "rank2", "--generator", "3/2", "--up", "5", "--period", "1/1"},
                        "The period 1/1 is not above 1/1"));
    // A unison generator would stack onto itself, so it is refused.
    EXPECT_TRUE(Refuses({"new", "rank2", "--generator", "1/1", "--up", "5"},
                        "The generator 1/1 is the unison"));
    EXPECT_TRUE(Refuses({"new", "preset", "werckmeister"}, "There is no preset \"werckmeister\""));
    EXPECT_TRUE(Refuses({"new", "equal", "12", "--base-key", "128"},
                        "The base key 128 is no key: keys run from 0 to 127."));
    EXPECT_TRUE(Refuses({"new", "equal", "12", "--base-freq", "0"},
                        "The base frequency 0 Hz is not a positive frequency"));
    EXPECT_TRUE(Refuses({"new", "equal", "12", "--base-freq", "-440"},
                        "The base frequency -440 Hz is not a positive frequency"));
    // A negative value is read as the option's value, not as another option, and is refused as out
    // of range.
    EXPECT_TRUE(Refuses({"new", "equal", "12", "--reference-key", "-1"},
                        "--reference-key -1 is no key: keys run from 0 to 127"));
    EXPECT_TRUE(Refuses({"new", "equal", "12", "--reference-key", "-5"},
                        "--reference-key -5 is no key: keys run from 0 to 127"));
    EXPECT_TRUE(Refuses({"new", "equal", "12", "--base-key", "x"},
                        "--base-key x: a key from 0 to 127 expected"));
    // Text after the number, as in "440Hz", makes the whole value invalid.
    EXPECT_TRUE(Refuses({"new", "equal", "12", "--base-freq", "440Hz"},
                        "--base-freq 440Hz: a frequency in Hz expected"));
    // A value given empty is refused, not taken for the default.
    for (const char* pszOption :
         {"--period", "--base-key", "--reference-key", "--base-freq", "--step", "--name"})
        EXPECT_TRUE(Refuses({"new", "equal", "12", pszOption, ""},
                            std::string(pszOption) + " is given no value"))
            << pszOption;
    // An empty --period is also refused for rank2, not only for equal.
    EXPECT_TRUE(Refuses({"new", "rank2", "--generator", "3/2", "--up", "5", "--period", ""},
                        "--period is given no value"));
    // A reference key outside 0 to 127 is refused even when --base-freq is given.
    EXPECT_TRUE(Refuses({"new", "equal", "12", "--reference-key", "200", "--base-freq", "440"},
                        "--reference-key 200 is no key"));
    // This refusal is checked by hand because Refuses always names its output out.tun. The output
    // kind comes from the file name, and .kbm is not one of the kinds the tool writes.
    const CScratchDir Dir;
    const CToolRun Run = RunTool({"new", "equal", "12", "-o", Dir.Path("out.kbm")});
    EXPECT_EQ(Run.m_nExit, 2);
    EXPECT_NE(Run.m_strErr.find("cannot tell the kind of output from its name"), std::string::npos);
    EXPECT_TRUE(std::filesystem::is_empty(Dir.m_Path));
}

// Without --base-freq the reference key sounds the default frequency.
TEST(ToolNewTest, ReferenceKeyAloneSoundsTheDefaultFrequency)
{
    const CScratchDir Dir;
    const std::string strOut = Dir.Path("ref.tun");
    const CToolRun Run = RunTool({"new", "equal", "12", "--reference-key", "69", "-o", strOut});
    ASSERT_EQ(Run.m_nExit, 0) << Run.m_strErr;
    CScaleDataset Dataset;
    ASSERT_EQ(ReadFromFile(Dataset, strOut), 1) << Dataset.m_Error.GetError();
    // Key 69 now sounds the default 261.6255653 Hz, to an absolute 1e-6.
    EXPECT_NEAR(Dataset.m_vdFreq[69], 261.6255653, 1e-6);
    // Key 60 is nine equal semitones below key 69: 261.6255653 · 2^(−9/12).
    EXPECT_NEAR(Dataset.m_vdFreq[60], 261.6255653 * std::exp2(-9.0 / 12.0), 1e-6);
}

TEST(ToolNewTest, LayoutWritesOneCopyPerChannel)
{
    const CScratchDir Dir;
    const std::string strScale = Dir.Path("e.tun");
    ASSERT_EQ(RunTool({"new", "equal", "12", "-o", strScale}).m_nExit, 0);
    const std::string strOut = Dir.Path("l.msf");
    const CToolRun Run = RunTool(
        {"layout", strScale, "--channels", "1-4", "--center", "2", "--step", "3/2", "-o", strOut});
    ASSERT_EQ(Run.m_nExit, 0) << Run.m_strErr;
    // A layout reports how many scales it wrote, not a scale name.
    EXPECT_EQ(Run.m_strOut, strOut + ": 4 scale(s) written\n");
    const std::vector<CScaleDataset> vScales = ReadBack(strOut);
    ASSERT_EQ(vScales.size(), 4u);
    // These are the factors (3/2)^(n−2) for channels 1 to 4: 2/3, 1, 3/2 and 9/4.
    const double adFactor[] = {2.0 / 3.0, 1.0, 1.5, 2.25};
    for (int i = 0; i < 4; ++i)
    {
        EXPECT_EQ(vScales[i].m_strName,
                  "ch " + std::to_string(i + 1) + ": 12 equal divisions of 2/1");
        EXPECT_EQ(vScales[i].GetChannelAssignmentText(), std::to_string(i + 1));
        // In 12 equal divisions with key 60 at C, key 69 sounds 440 Hz, so each copy's key 69
        // sounds 440 times its factor.
        EXPECT_NEAR(vScales[i].m_vdFreq[69], 440.0 * adFactor[i], 1e-8);
    }

    const std::string strBlocks = Dir.Path("b.msf");
    ASSERT_EQ(RunTool({"layout", strScale, "--channels", "3-5", "--block", "56", "-o", strBlocks})
                  .m_nExit,
              0);
    const std::vector<CScaleDataset> vBlocks = ReadBack(strBlocks);
    ASSERT_EQ(vBlocks.size(), 3u);
    // With blocks of 56 keys, the second channel (4) sounds at key 4 what key 60 = 4 + 56 sounded,
    // so it continues the scale one block higher.
    EXPECT_NEAR(vBlocks[1].m_vdFreq[4], C, 1e-9);
    EXPECT_EQ(vBlocks[2].GetChannelAssignmentText(), "5");

    const std::string strDegrees = Dir.Path("d.msf");
    ASSERT_EQ(
        RunTool({"layout", strScale, "--channels", "1-2", "--degrees", "-12", "-o", strDegrees})
            .m_nExit,
        0);
    // With --degrees −12, the second copy's key 60 sounds 12 degrees, one octave, below C.
    EXPECT_NEAR(ReadBack(strDegrees)[1].m_vdFreq[60], C / 2, 1e-9);
}

// The written scale carries its recipe; the copies of a layout carry theirs.
TEST(ToolNewTest, TheRecipeTravelsWithTheScale)
{
    const CScratchDir Dir;
    const std::string strScale = Dir.Path("e.msf");
    ASSERT_EQ(RunTool({"new", "equal", "19", "--base-key", "62", "-o", strScale}).m_nExit, 0);
    // The recipe is stored as editor lines in exactly this order, and the default base frequency
    // is written out in full.
    EXPECT_EQ(ReadBack(strScale).at(0).m_lstEditorSpecifics,
              (std::list<std::string>{"Quenbar.Generator = \"equal\"", "Quenbar.Steps = 19",
                                      "Quenbar.Period = \"2/1\"", "Quenbar.BaseKey = 62",
                                      "Quenbar.BaseFreq = 261.6255653"}));
    const std::string strOut = Dir.Path("l.msf");
    ASSERT_EQ(
        RunTool({"layout", strScale, "--channels", "1-2", "--degrees", "19", "-o", strOut}).m_nExit,
        0);
    const std::vector<CScaleDataset> vCopies = ReadBack(strOut);
    ASSERT_EQ(vCopies.size(), 2u);
    const std::list<std::string>& lstLines = vCopies[1].m_lstEditorSpecifics;
    // Shifting the second copy 19 degrees up is recorded as moving its base key down by 19: 62 −
    // 19 = 43.
    EXPECT_NE(std::find(lstLines.begin(), lstLines.end(), "Quenbar.BaseKey = 43"), lstLines.end());
    // The copy also records its name with the "ch 2: " prefix.
    EXPECT_NE(std::find(lstLines.begin(), lstLines.end(),
                        "Quenbar.Name = \"ch 2: 19 equal divisions of 2/1\""),
              lstLines.end());
}

TEST(ToolNewTest, LayoutRefusesBadValues)
{
    const CScratchDir Dir;
    const std::string strScale = Dir.Path("e.tun");
    ASSERT_EQ(RunTool({"new", "equal", "12", "-o", strScale}).m_nExit, 0);
    // Every refused case reuses l.msf, so a file left by one case would also make all later cases
    // fail their exists check.
    const auto Refused = [&](std::vector<std::string> vstrArgs, const std::string& strMessage)
    {
        const std::string strOut = Dir.Path("l.msf");
        vstrArgs.insert(vstrArgs.begin(), {"layout", strScale});
        vstrArgs.insert(vstrArgs.end(), {"-o", strOut});
        const CToolRun Run = RunTool(vstrArgs);
        EXPECT_EQ(Run.m_nExit, 2) << strMessage;
        EXPECT_NE(Run.m_strErr.find(strMessage), std::string::npos) << Run.m_strErr;
        EXPECT_FALSE(std::filesystem::exists(strOut)) << strMessage;
    };
    // 1/1 and 0.0 are both a step of zero cents, so every channel would sound the same.
    Refused({"--step", "1/1"}, "A step of 0 gives every channel the same pitches");
    Refused({"--step", "0.0"}, "A step of 0 gives every channel the same pitches");
    Refused({"--step", "-3/2"}, "--step: The ratio \"-3/2\" is not positive");
    // The command is refused when more than one of --step, --degrees and --block is given; the
    // next case refuses none given.
    Refused({"--step", "3/2", "--degrees", "2"}, "give one of --step S, --degrees N or --block W");
    Refused({}, "give one of --step S, --degrees N or --block W");
    // Channels 0-16 are refused with the same message as a malformed range.
    Refused({"--step", "3/2", "--channels", "0-16"}, "--channels 0-16: A-B expected");
    Refused({"--step", "3/2", "--channels", "1-4", "--center", "9"},
            "The center channel 9 lies outside the channels 1-4.");
    // A block wider than 128 keys is refused before any channel is built.
    Refused({"--block", "200"}, "A block of 200 keys: each channel holds 1 to 128 keys.");
    // Only the start "--index 2: " is matched, so the reason that follows may change.
    Refused({"--step", "3/2", "--index", "2"}, "--index 2: ");

    // A .tun holds one scale, so a layout written there is refused.
    const CToolRun Run = RunTool({"layout", strScale, "--step", "3/2", "-o", Dir.Path("l.tun")});
    EXPECT_EQ(Run.m_nExit, 2);
    EXPECT_NE(Run.m_strErr.find("a layout is a list of scales"), std::string::npos);
}
} // namespace
} // namespace quenbar::tool::test
