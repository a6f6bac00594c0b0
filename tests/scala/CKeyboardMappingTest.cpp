/*
 * Tests how Scala keyboard mappings are read. Text goes in through ReadFromText or ReadFromFile,
 * and the result is checked through the fields those calls set and through MapKey, RetunesKey and
 * GetRepeatDegrees. Helpers build header text, compare expected key-to-degree pairs against
 * MapKey, and confirm that a failed read returns -1 with a line-numbered message and leaves the
 * default values in place. Most tests are tables of cases run in a loop, with each case name
 * streamed into its failure message.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "scala/CKeyboardMapping.h"

namespace quenbar
{
namespace
{
// The header of a mapping: size, first, last, middle, reference note, frequency, octave.
std::string Header(int nSize, int nFirst, int nLast, int nMiddle, int nReference,
                   const char* pszFreq, int nOctave)
{
    // Builds the seven header lines, each ending in a newline. The frequency is passed as text, so
    // cases can choose how it is written.
    return std::to_string(nSize) + "\n" + std::to_string(nFirst) + "\n" + std::to_string(nLast) +
           "\n" + std::to_string(nMiddle) + "\n" + std::to_string(nReference) + "\n" + pszFreq +
           "\n" + std::to_string(nOctave) + "\n";
}

// A 12-entry map with formal octave 7: in each run of 12 keys from the middle note 60, only seven
// keys get a degree; the entries marked x play none.
const std::string WHITE_KEYS = "! white keys\n12\n0\n127\n60\n69\n440.0\n7\n"
                               "0\nx\n1\nx\n2\n3\nx\n4\nx\n5\nx\n6\n";

// Degrees of keys as "key:degree" or "key:x", checked against MapKey for a
// scale of nScaleSize notes.
::testing::AssertionResult ExpectDegrees(const CKeyboardMapping& Mapping,
                                         const std::vector<std::pair<int, long long>>& Cases,
                                         int nScaleSize = 12)
{
    // Stops at the first mismatch and reports that key. KEY_UNMAPPED in a case means the key must
    // play no degree at all.
    for (const auto& [nKey, nDegree] : Cases)
    {
        // nGot only means something when MapKey returns true; otherwise the failure prints "x" in
        // its place.
        std::int64_t nGot = 0;
        const bool bMapped = Mapping.MapKey(nKey, nScaleSize, nGot);
        if (nDegree == KEY_UNMAPPED)
        {
            if (bMapped)
                return ::testing::AssertionFailure() << "key " << nKey << " plays " << nGot;
        }
        else if (!bMapped || nGot != nDegree)
        {
            return ::testing::AssertionFailure()
                   << "key " << nKey << ": " << (bMapped ? std::to_string(nGot) : "x")
                   << " instead of " << nDegree;
        }
    }
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult ExpectFailsAt(const std::string& strText, int nLine,
                                         const std::string& strMessage)
{
    CKeyboardMapping Mapping;
    // In these tests a parse error gives -1, success gives 1, and a file that cannot be opened
    // gives 0.
    const int nResult = Mapping.ReadFromText(strText);
    // Line numbers count from 0 and include comment and blank lines. A file that ends early points
    // at the line just past its last line.
    const std::string strExpected = "Line " + std::to_string(nLine) + ": " + strMessage;
    if (nResult != -1)
        return ::testing::AssertionFailure() << "result " << nResult;
    if (Mapping.m_Error.GetError() != strExpected)
        return ::testing::AssertionFailure() << "error \"" << Mapping.m_Error.GetError()
                                             << "\" instead of \"" << strExpected << "\"";
    // After a failure the mapping must hold the defaults (size 0, reference key 60 at
    // MIDDLE_C_FREQ), not a partly read header.
    if (Mapping.m_nMapSize != 0 || Mapping.m_nReferenceNote != 60 ||
        Mapping.m_dReferenceFreq != MIDDLE_C_FREQ)
        return ::testing::AssertionFailure() << "a failed read leaves no default mapping";
    return ::testing::AssertionSuccess();
}

TEST(CKeyboardMappingTest, DefaultMappingIsLinearOnMiddleC)
{
    // With no map, each key is one degree away from its neighbour, counted from 60. So key 0 plays
    // -60, key 127 plays 67, and every key is retuned.
    const CKeyboardMapping Mapping;
    EXPECT_EQ(Mapping.m_nMapSize, 0);
    EXPECT_EQ(Mapping.m_nReferenceNote, 60);
    EXPECT_EQ(Mapping.m_dReferenceFreq, 261.6255653005986);
    EXPECT_TRUE(ExpectDegrees(Mapping, {{0, -60}, {59, -1}, {60, 0}, {61, 1}, {127, 67}}));
    for (int nKey = 0; nKey < 128; ++nKey)
        EXPECT_TRUE(Mapping.RetunesKey(nKey)) << nKey;
}

TEST(CKeyboardMappingTest, ReadsTheWhiteKeyExample)
{
    CKeyboardMapping Mapping;
    ASSERT_EQ(Mapping.ReadFromText(WHITE_KEYS), 1) << Mapping.m_Error.GetError();
    EXPECT_EQ(Mapping.m_Error.GetError(), "");
    EXPECT_EQ(Mapping.m_nMapSize, 12);
    EXPECT_EQ(Mapping.m_nReferenceNote, 69);
    EXPECT_EQ(Mapping.m_dReferenceFreq, 440.0);
    EXPECT_EQ(Mapping.m_nFormalOctave, 7);
    // Worked case for key 127: 127 - 60 = 67, which is 5 periods of 12 plus 7. Map index 7 holds
    // 4, and 4 + 5 * 7 = 39. Key 0 lies 5 periods down on index 0, giving -35. Key 126 lands on
    // index 6, which is x.
    EXPECT_TRUE(ExpectDegrees(Mapping, {{60, 0},
                                        {61, KEY_UNMAPPED},
                                        {62, 1},
                                        {64, 2},
                                        {65, 3},
                                        {69, 5},
                                        {71, 6},
                                        {72, 7},
                                        {74, 8},
                                        {59, -1},
                                        {57, -2},
                                        {48, -7},
                                        {0, -35},
                                        {127, 39},
                                        {126, KEY_UNMAPPED}}));
}

TEST(CKeyboardMappingTest, Layouts)
{
    const struct
    {
        const char* pszCase;
        std::string strText;
        // Worked example from the "formal octave 0" case: with the default scale size of 12, key
        // 62 is one period up and plays 12. Key 59 is index 1 of the period below, so 1 - 12 =
        // -11. Key 0 is 30 periods down, giving -360. The "largest degrees" case shows that MapKey
        // returns degrees beyond 32 bits.
        std::vector<std::pair<int, long long>> Degrees;
    } Cases[] = {
        {"linear, octave ignored", Header(0, 0, 127, 64, 64, "440", 5), {{64, 0}, {0, -64}}},
        {"trailing entries left out are x",
         Header(4, 0, 127, 60, 60, "440", 3) + "0\n1\n",
         {{60, 0}, {61, 1}, {62, KEY_UNMAPPED}, {63, KEY_UNMAPPED}, {64, 3}, {56, -3}}},
        {"upper-case X",
         Header(2, 0, 127, 60, 60, "440", 1) + "0\nX\n",
         {{60, 0}, {61, KEY_UNMAPPED}, {62, 1}}},
        {"entries beyond the scale and negative",
         Header(3, 0, 127, 60, 60, "440", 12) + "0\n-5\n40\n",
         {{60, 0}, {61, -5}, {62, 40}, {63, 12}, {57, -12}, {58, -17}}},
        {"formal octave 0 moves by the scale's size",
         Header(2, 0, 127, 60, 60, "440", 0) + "0\n1\n",
         {{60, 0}, {61, 1}, {62, 12}, {63, 13}, {59, -11}, {0, -360}}},
        {"negative formal octave",
         Header(1, 0, 127, 60, 60, "440", -2) + "0\n",
         {{60, 0}, {61, -2}, {59, 2}}},
        {"comments, blank lines and remarks",
         "! c\n\n2 ! size\n0\n\n127\n! x\n60\n60\n440.0 Hz\n"
         "2\n  0   first\n\n1\n! end\n\n",
         {{60, 0}, {61, 1}, {62, 2}}},
        {"CR LF line ends", "1\r\n0\r\n127\r\n60\r\n60\r\n440\r\n3\r\n0\r\n", {{61, 3}}},
        {"largest map size, one entry",
         Header(2147483647, 0, 127, 60, 60, "440", 1) + "0\n",
         {{60, 0}, {61, KEY_UNMAPPED}, {0, KEY_UNMAPPED}}},
        {"largest degrees",
         Header(1, 0, 127, 0, 0, "440", 2147483647) + "2147483647\n",
         {{0, 2147483647}, {127, 2147483647LL * 128}}},
    };
    // Each case reads into a fresh mapping. ASSERT_EQ ends the whole test at the first case that
    // fails to read.
    for (const auto& Case : Cases)
    {
        CKeyboardMapping Mapping;
        ASSERT_EQ(Mapping.ReadFromText(Case.strText), 1)
            << Case.pszCase << ": " << Mapping.m_Error.GetError();
        EXPECT_TRUE(ExpectDegrees(Mapping, Case.Degrees)) << Case.pszCase;
    }
}

TEST(CKeyboardMappingTest, FormalOctaveZeroTakesTheSizeOfEachScale)
{
    CKeyboardMapping Mapping;
    // The formal octave is 0, so MapKey repeats by the scale size it is given. With 7 degrees, key
    // 63 is one period up on entry 0 and plays 7. Key 65 falls on the x entry, and key 57 plays
    // -7.
    ASSERT_EQ(Mapping.ReadFromText(Header(3, 0, 127, 60, 60, "440", 0) + "0\n1\nx\n"), 1);
    EXPECT_EQ(Mapping.GetRepeatDegrees(7), 7);
    EXPECT_TRUE(ExpectDegrees(Mapping, {{63, 7}, {64, 8}, {65, KEY_UNMAPPED}, {57, -7}}, 7));
    // With 31 degrees the same keys move by 31. With a scale size of 0 the period adds nothing, so
    // keys 63 and 64 replay entries 0 and 1.
    EXPECT_TRUE(ExpectDegrees(Mapping, {{63, 31}, {57, -31}}, 31));
    // A scale of the unison only has nothing to repeat by.
    EXPECT_TRUE(ExpectDegrees(Mapping, {{63, 0}, {64, 1}}, 0));

    // Reading again on the same object replaces the earlier mapping, and a formal octave that is
    // given ignores the scale size.
    ASSERT_EQ(Mapping.ReadFromText(Header(3, 0, 127, 60, 60, "440", 5) + "0\n1\n2\n"), 1);
    EXPECT_EQ(Mapping.GetRepeatDegrees(7), 5) << "a formal octave given stays";
}

TEST(CKeyboardMappingTest, RetunedRange)
{
    CKeyboardMapping Mapping;
    // A linear map retuning keys 10 to 20: RetunesKey is true at both ends and false just outside
    // them.
    ASSERT_EQ(Mapping.ReadFromText(Header(0, 10, 20, 15, 15, "440", 0)), 1);
    EXPECT_FALSE(Mapping.RetunesKey(9));
    EXPECT_TRUE(Mapping.RetunesKey(10));
    EXPECT_TRUE(Mapping.RetunesKey(20));
    EXPECT_FALSE(Mapping.RetunesKey(21));
}

TEST(CKeyboardMappingTest, Errors)
{
    const struct
    {
        const char* pszCase;
        std::string strText;
        int nLine;
        const char* pszMessage;
    } Cases[] = {
        {"empty file", "", 0, "The keyboard mapping ends before its map size."},
        {"ends before first note", "! c\n12\n", 2,
         "The keyboard mapping ends before its first note."},
        {"ends before last note", "12\n0\n", 2, "The keyboard mapping ends before its last note."},
        {"ends before middle note", "12\n0\n127", 3,
         "The keyboard mapping ends before its middle note."},
        {"ends before reference note", "12\n0\n127\n60\n", 4,
         "The keyboard mapping ends before its reference note."},
        {"ends before reference frequency", "12\n0\n127\n60\n69\n\n", 6,
         "The keyboard mapping ends before its reference frequency."},
        {"ends before formal octave", "12\n0\n127\n60\n69\n440\n", 6,
         "The keyboard mapping ends before its formal octave."},
        {"map size not a number", "twelve\n", 0, "Map size expected: a whole number of 0 or more."},
        {"negative map size", "-1\n", 0, "Map size expected: a whole number of 0 or more."},
        {"map size beyond 32 bits", "2147483648\n", 0,
         "Map size expected: a whole number of 0 or more."},
        {"first note 128", "0\n128\n", 1, "First note expected: a MIDI note number 0-127."},
        {"first note negative", "0\n-1\n", 1, "First note expected: a MIDI note number 0-127."},
        {"last note fraction", "0\n0\n12.5\n", 2, "Last note expected: a MIDI note number 0-127."},
        {"last below first", "0\n60\n59\n", 2, "The last note to retune lies below the first."},
        {"middle note", "0\n0\n127\nC4\n", 3, "Middle note expected: a MIDI note number 0-127."},
        {"reference note", "0\n0\n127\n60\n200\n", 4,
         "Reference note expected: a MIDI note number 0-127."},
        {"reference frequency zero", "0\n0\n127\n60\n60\n0.0\n", 5,
         "Reference frequency expected: a positive number of Hz."},
        {"reference frequency negative", "0\n0\n127\n60\n60\n-440\n", 5,
         "Reference frequency expected: a positive number of Hz."},
        {"reference frequency word", "0\n0\n127\n60\n60\nA440\n", 5,
         "Reference frequency expected: a positive number of Hz."},
        {"reference frequency comma", "0\n0\n127\n60\n60\n440,0\n", 5,
         "Reference frequency expected: a positive number of Hz."},
        {"reference frequency infinite", "0\n0\n127\n60\n60\n1e999\n", 5,
         "Reference frequency expected: a positive number of Hz."},
        {"reference frequency nan", "0\n0\n127\n60\n60\nnan\n", 5,
         "Reference frequency expected: a positive number of Hz."},
        {"formal octave word", "0\n0\n127\n60\n60\n440\noctave\n", 6,
         "Formal octave expected: a whole number of scale degrees."},
        {"map entry word", "2\n0\n127\n60\n60\n440\n7\n0\ny\n", 8,
         "Map entry expected: a scale degree or x."},
        {"map entry fraction", "2\n0\n127\n60\n60\n440\n7\n0\n1.5\n", 8,
         "Map entry expected: a scale degree or x."},
        {"map entry beyond 32 bits", "1\n0\n127\n60\n60\n440\n7\n4294967296\n", 7,
         "Map entry expected: a scale degree or x."},
        {"entry after a linear mapping", "0\n0\n127\n60\n60\n440\n0\n5\n", 7,
         "Unexpected text after the last map entry."},
        {"more entries than the size", "1\n0\n127\n60\n60\n440\n7\n0\n! c\n1\n", 9,
         "Unexpected text after the last map entry."},
        {"reference on x", "2\n0\n127\n60\n61\n440\n7\n0\nx\n", 4,
         "The reference note maps to no scale degree."},
        {"reference on a left-out entry", "! c\n2\n0\n127\n60\n61\n440\n7\n0\n", 5,
         "The reference note maps to no scale degree."},
    };
    // Each case goes through ExpectFailsAt, which also checks that the defaults are restored.
    for (const auto& Case : Cases)
        EXPECT_TRUE(ExpectFailsAt(Case.strText, Case.nLine, Case.pszMessage)) << Case.pszCase;
}

TEST(CKeyboardMappingTest, ReadsFiles)
{
    CKeyboardMapping Mapping;
    // QUENBAR_TEST_DATA_DIR is a macro from the test build. A read from a file fills both the map
    // size and the entry vector.
    ASSERT_EQ(Mapping.ReadFromFile(QUENBAR_TEST_DATA_DIR "/scala/white-keys.kbm"), 1)
        << Mapping.m_Error.GetError();
    EXPECT_EQ(Mapping.m_nMapSize, 12);
    EXPECT_EQ(Mapping.m_vnMap.size(), 12u);

    // A missing file returns 0 rather than -1, with its own message, and drops the mapping read
    // before it back to size 0.
    EXPECT_EQ(Mapping.ReadFromFile(QUENBAR_TEST_DATA_DIR "/scala/no-such-file.kbm"), 0);
    EXPECT_EQ(Mapping.m_Error.GetError(), "Error opening the file.");
    EXPECT_EQ(Mapping.m_nMapSize, 0);
    // A path that names a folder is refused with the same return value.
    EXPECT_EQ(Mapping.ReadFromFile(QUENBAR_TEST_DATA_DIR "/scala"), 0);
}
} // namespace
} // namespace quenbar
