/*
 * Runs the modify subcommand with --map, which lays a Scala scale onto the keys through a named
 * pattern (linear, white, black) or a .kbm file. --middle can move the pattern and --reference can
 * pin a key's pitch. Each case writes a tuning file in a fresh scratch directory and reads it
 * back; KeysAre then checks, in cents, what chosen keys sound. Malformed or conflicting options
 * exit 2 with a fixed message and a help hint. A mapping the written file cannot hold exits 1. In
 * both cases no output file appears.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "ToolRunner.h"
#include "scale/CScaleDataset.h"
#include "scale/ExactTuning.h"
#include "tunfile/DatasetFile.h"

namespace quenbar::tool::test
{
namespace
{
// Key 60 in 12-tone equal temperament with A at 440 Hz: 440·2^(-9/12).
constexpr double MIDDLE_C = 261.6255653005986;

// A key and the frequency it sounds; 0 for a silent key, which keeps the
// standard pitch of 12-tone equal temperament.
::testing::AssertionResult KeysAre(const CScaleDataset& Dataset,
                                   const std::vector<std::pair<int, double>>& vKeys)
{
    for (const auto& [nKey, dWant] : vKeys)
    {
        // A wanted value of 0 turns into the equal-tempered pitch of that key, so a silent key
        // passes only if it falls back to it.
        const double dFreq = dWant == 0.0 ? StandardPitch(nKey) : dWant;
        // The key first goes through the dataset's keyboard map, and the frequency is read at the
        // note index it returns.
        const double dGot =
            Dataset.m_vdFreq[static_cast<std::size_t>(Dataset.MapKeyboardNote(nKey))];
        // The difference is compared in cents within 1e-6. The negated <= also fails when dGot is
        // zero or NaN, since both give a non-finite distance.
        if (!(std::fabs(1200.0 * std::log2(dGot / dFreq)) <= 1e-6))
            return ::testing::AssertionFailure()
                   << "key " << nKey << " sounds " << dGot << " Hz, expected " << dFreq;
    }
    return ::testing::AssertionSuccess();
}

// Options appended after the fixed modify arguments, and the keys to check paired with the
// frequencies they must sound.
struct SMapCase
{
    std::vector<std::string> m_vstrOptions;
    std::vector<std::pair<int, double>> m_vKeys;
};

TEST(ToolMapTest, JustMajorLaidOnTheKeys)
{
    // just-major.scl comes in key for key, degree 0 on key 60 at middle C.
    const double F = MIDDLE_C;
    // Worked example for "--reference 69=440": key 69 plays degree 5, which is 5/3 over degree 0.
    // Key 60 therefore becomes 440·3/5 = 264 Hz, and key 62 becomes 264·9/8 = 297 Hz.
    const std::vector<SMapCase> CASES = {
        {{"--map", "white"},
         {{60, F}, {61, 0.0}, {62, F * 9 / 8}, {65, F * 4 / 3}, {71, F * 15 / 8}, {72, 2 * F}}},
        {{"--map", "white", "--reference", "69=440"},
         {{60, 264.0}, {62, 297.0}, {69, 440.0}, {72, 528.0}, {70, 0.0}}},
        // Key 48 played degree -12, 5/4 two octaves down, and keeps it.
        {{"--map", "white", "--middle", "48"},
         {{48, F * 5 / 16}, {49, 0.0}, {50, F * 5 / 16 * 9 / 8}, {60, F * 5 / 8}}},
        // Key 61 played degree 1 and keeps its pitch as degree 0; the pattern
        // moves 5 degrees, so key 73 plays degree 5 of the 7.
        {{"--map", "black"},
         {{60, 0.0}, {61, F * 9 / 8}, {63, F * 9 / 8 * 9 / 8}, {73, F * 9 / 8 * 5 / 3}, {62, 0.0}}},
        {{"--map", "linear", "--middle", "62"}, {{62, F * 5 / 4}, {63, F * 5 / 4 * 9 / 8}}},
        {{"--map", DataPath("scala/white-keys.kbm")},
         {{60, 264.0}, {61, 0.0}, {62, 297.0}, {69, 440.0}}},
        // The file's reference stays: key 69 now plays 3/2 over key 62.
        {{"--map", DataPath("scala/white-keys.kbm"), "--middle", "62"},
         {{62, 440.0 / 1.5}, {63, 0.0}, {64, 440.0 / 1.5 * 9 / 8}, {69, 440.0}}},
        {{"--map", DataPath("scala/white-keys.kbm"), "--reference", "60=250"},
         {{60, 250.0}, {69, 250.0 * 5 / 3}}},
    };
    for (const SMapCase& Case : CASES)
    {
        std::string strTrace;
        for (const std::string& strOption : Case.m_vstrOptions)
            strTrace += strOption + " ";
        // The options label every failure raised in this iteration.
        SCOPED_TRACE(strTrace);
        // A fresh directory for each case, so one case can never read another case's output.
        const CScratchDir Dir;
        const std::string strOut = Dir.Path("mapped.tun");
        std::vector<std::string> vstrArgs = {"modify", DataPath("scala/just-major.scl"), "-o",
                                             strOut};
        vstrArgs.insert(vstrArgs.end(), Case.m_vstrOptions.begin(), Case.m_vstrOptions.end());
        const CToolRun Run = RunTool(vstrArgs);
        ASSERT_EQ(Run.m_nExit, 0) << Run.m_strErr;
        EXPECT_EQ(Run.m_strErr, "");
        CScaleDataset Written;
        ASSERT_EQ(ReadFromFile(Written, strOut), 1) << Written.m_Error.GetError();
        EXPECT_TRUE(KeysAre(Written, Case.m_vKeys));
        // Mapping leaves the scale's name as it was.
        EXPECT_EQ(Written.m_strName, "Just major scale");
    }
}

TEST(ToolMapTest, BadValuesExitTwoAndWriteNothing)
{
    struct SCase
    {
        std::vector<std::string> m_vstrOptions;
        std::string m_strMessage;
    };
    const std::string strBadEntry = DataPath("tools/bad-entry.kbm");
    // With --map black, the reference key is one above --middle (key 61 for the default 60), so
    // --middle 127 puts it at 128, beyond the last key. "6O" ends in the letter O, not a digit.
    const std::vector<SCase> CASES = {
        {{"--map", "grey"},
         "--map grey: Error opening the file. (linear, white, black or a .kbm file expected)"},
        {{"--map", strBadEntry},
         "--map " + strBadEntry +
             ": Line 9: Map entry expected: a scale degree or x. (linear, white, black or a "
             ".kbm file expected)"},
        {{"--map", "white", "--middle", "128"}, "--middle 128: a key 0-127 expected, such as 60"},
        {{"--map", "white", "--middle", "6O"}, "--middle 6O: a key 0-127 expected, such as 60"},
        {{"--map", "white", "--middle", ""}, "--middle : a key 0-127 expected, such as 60"},
        {{"--map", "white", "--reference", "69"},
         "--reference 69: KEY=HZ expected, a key 0-127 and a frequency above 0, such as 69=440"},
        {{"--map", "white", "--reference", "69=0"},
         "--reference 69=0: KEY=HZ expected, a key 0-127 and a frequency above 0, such as "
         "69=440"},
        {{"--map", "white", "--reference", "200=440"},
         "--reference 200=440: KEY=HZ expected, a key 0-127 and a frequency above 0, such as "
         "69=440"},
        {{"--map", "white", "--reference", "61=440"},
         "--map white: The reference key 61 plays no degree: its key in the pattern is x."},
        {{"--map", "black", "--middle", "127"},
         "--map black: The reference key 128 does not exist: keys are numbered 0 to 127."},
        {{"--middle", "60"}, "--middle and --reference go with --map"},
        {{"--reference", "69=440"}, "--middle and --reference go with --map"},
        {{"--map", "white", "--transpose", "3/2"},
         "modify makes one change: give exactly one of --transpose, --retune, --stretch, "
         "--rotate, --approximate, --equalize, --map"},
    };
    for (const SCase& Case : CASES)
    {
        SCOPED_TRACE(Case.m_strMessage);
        const CScratchDir Dir;
        const std::string strOut = Dir.Path("mapped.tun");
        std::vector<std::string> vstrArgs = {"modify", DataPath("scala/just-major.scl"), "-o",
                                             strOut};
        vstrArgs.insert(vstrArgs.end(), Case.m_vstrOptions.begin(), Case.m_vstrOptions.end());
        const CToolRun Run = RunTool(vstrArgs);
        EXPECT_EQ(Run.m_nExit, 2);
        // Every usage error is the program name, the message, and the help hint on a second line.
        EXPECT_EQ(Run.m_strErr, "quenbar-tool: " + Case.m_strMessage +
                                    "\nRun with --help for more information.\n");
        EXPECT_EQ(Run.m_strOut, "");
        // A rejected option stops the run before any file is created.
        EXPECT_FALSE(std::filesystem::exists(strOut));
    }
}

TEST(ToolMapTest, AKeyBeyondTheFileRangeFailsTheScale)
{
    // The second key of the pattern plays degree 100000 and more: millions of
    // cents above the reference.
    const CScratchDir Dir;
    const std::string strMap = Dir.Path("far.kbm");
    // Key 1 is 59 below middle key 60: 30 pattern periods of 2 keys down, then entry 1. That entry
    // is 100000, and each period moves 2 degrees, so the key plays 100000 − 30·2 = 99940, as the
    // message says.
    std::ofstream(strMap) << "2\n0\n127\n60\n60\n261.6255653\n2\n0\n100000\n";
    const std::string strIn = DataPath("scala/just-major.scl");
    const std::string strOut = Dir.Path("far.tun");
    const CToolRun Run = RunTool({"modify", strIn, "--map", strMap, "-o", strOut});
    // Exit 1, not 2: the options parse, but the scale cannot be written.
    EXPECT_EQ(Run.m_nExit, 1);
    // The error names the input and the scale's 1-based position in it, followed by the mapping's
    // own message.
    EXPECT_EQ(Run.m_strErr, strIn +
                                ": scale 1: Key 1 would play degree 99940, which lies beyond the "
                                "frequencies a tuning file can hold.\n");
    EXPECT_FALSE(std::filesystem::exists(strOut));
}
} // namespace
} // namespace quenbar::tool::test
