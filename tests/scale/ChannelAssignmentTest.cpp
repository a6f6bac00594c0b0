/*
 * Tests CChannelRange, which parses one channel or an inclusive pair within 1 to 65535 and writes
 * it back as text. It also tests the dataset's channel assignment: a comma-separated list of such
 * ranges, stored in m_lstChannelRanges and written back by GetChannelAssignmentText.
 * ExpectAssignment runs one text on a fresh dataset and checks three things in a single assertion:
 * the result, the text written back and the error. A refused piece stops SetChannelAssignment with
 * CHANNEL_ERROR. The ranges read before that piece are kept.
 */
#include <gtest/gtest.h>

#include <list>

#include "scale/CChannelRange.h"
#include "scale/CScaleDataset.h"

namespace quenbar
{
namespace
{
// One message covers every refusal: bad syntax, 0, values above 65535 and reversed pairs.
constexpr char CHANNEL_ERROR[] =
    "Error in MIDI channel range: syntax error or values exceed the range 1-65535!";

TEST(CChannelRangeTest, ParseAcceptsSingleChannelsAndRanges)
{
    // "1 6" reads as 16, so blanks inside a number are dropped. "3-5x" reads as 3-5, so text after
    // a complete pair is ignored, while "5x" in the refusal table shows the same text after a
    // single number is refused.
    const struct
    {
        const char* pszText;
        int nFirst;
        int nLast;
    } Cases[] = {
        {"9", 9, 9},   {"1-4", 1, 4},  {" 1 - 4 ", 1, 4},       {"1 6", 16, 16},
        {"+5", 5, 5},  {"3-5x", 3, 5}, {"65535", 65535, 65535}, {"1-65535", 1, 65535},
        {"5-5", 5, 5}, {"1-+5", 1, 5}, {"\t7\n", 7, 7},
    };
    for (const auto& Case : Cases)
    {
        CChannelRange Range;
        EXPECT_TRUE(Range.Parse(Case.pszText)) << Case.pszText;
        EXPECT_EQ(Range, CChannelRange(Case.nFirst, Case.nLast)) << Case.pszText;
    }
}

TEST(CChannelRangeTest, ParseRefusesAndLeavesZeros)
{
    // "16-1" shows that the first channel must not exceed the last. "-5" and "5-" show that a dash
    // needs a number on both sides.
    const char* const Cases[] = {
        "a",
        "-",
        "x3",
        "0",
        "65536",
        "-5",
        "16-1",
        "0-4",
        "1-65536",
        "5x",
        "1:3",
        "5-",
        "",
        // Beyond 32 bits a number saturates instead of wrapping to a valid channel.
        "4294967297",
        "4294967297-4294967298",
        "1-4294967297",
        "-4294967295",
        "99999999999999999999",
    };
    for (const char* pszText : Cases)
    {
        // The range starts at 3-4, so ending at 0-0 shows that a failed Parse clears the range
        // instead of leaving it unchanged.
        CChannelRange Range(3, 4);
        EXPECT_FALSE(Range.Parse(pszText)) << pszText;
        EXPECT_EQ(Range, CChannelRange(0, 0)) << pszText;
    }
}

TEST(CChannelRangeTest, ToText)
{
    // A pair with equal ends is written as a single number, which is why "5-5" writes back as "5"
    // in the round-trip test.
    EXPECT_EQ(CChannelRange(9, 9).ToText(), "9");
    EXPECT_EQ(CChannelRange(1, 4).ToText(), "1-4");
    EXPECT_EQ(CChannelRange(12, 65535).ToText(), "12-65535");
}

// Sets the text on a fresh dataset and checks the result, the list written
// back and the error text.
::testing::AssertionResult ExpectAssignment(const char* pszText, bool bResult,
                                            const char* pszWrittenBack, const char* pszError)
{
    CScaleDataset Dataset;
    Dataset.m_nLine = -1;
    if (Dataset.SetChannelAssignment(pszText) != bResult)
        return ::testing::AssertionFailure() << "'" << pszText << "' gave " << !bResult;
    if (Dataset.GetChannelAssignmentText() != pszWrittenBack)
        return ::testing::AssertionFailure()
               << "'" << pszText << "' wrote back '" << Dataset.GetChannelAssignmentText() << "'";
    if (Dataset.m_Error.GetError() != pszError)
        return ::testing::AssertionFailure()
               << "'" << pszText << "' left error '" << Dataset.m_Error.GetError() << "'";
    return ::testing::AssertionSuccess();
}

TEST(ChannelAssignmentTest, TextRoundTrips)
{
    EXPECT_TRUE(ExpectAssignment("", true, "", ""));
    // Empty pieces between commas are skipped, so this text gives an empty list and still
    // succeeds.
    EXPECT_TRUE(ExpectAssignment(" , ,, ", true, "", ""));
    EXPECT_TRUE(ExpectAssignment("5", true, "5", ""));
    EXPECT_TRUE(ExpectAssignment("5-5", true, "5", ""));
    EXPECT_TRUE(ExpectAssignment(" 1 - 4 , 9,12-16 ", true, "1-4,9,12-16", ""));
    // Overlapping and repeated ranges are kept in their given order, not merged.
    EXPECT_TRUE(ExpectAssignment("1-16,3,3", true, "1-16,3,3", ""));
    EXPECT_TRUE(ExpectAssignment("65535,1-65535", true, "65535,1-65535", ""));
    EXPECT_TRUE(ExpectAssignment("1 6", true, "16", ""));
}

TEST(ChannelAssignmentTest, BadPieceStopsWithTheMessage)
{
    // "1" is written back: the pieces before the bad one stay, and nothing after it is read.
    EXPECT_TRUE(ExpectAssignment("1,x,3", false, "1", CHANNEL_ERROR));
    EXPECT_TRUE(ExpectAssignment("16-1", false, "", CHANNEL_ERROR));
    EXPECT_TRUE(ExpectAssignment("65536", false, "", CHANNEL_ERROR));
    EXPECT_TRUE(ExpectAssignment("0", false, "", CHANNEL_ERROR));
    // A number beyond 32 bits is refused rather than wrapped, and the 2 before it survives.
    EXPECT_TRUE(ExpectAssignment("2,4294967297", false, "2", CHANNEL_ERROR));
}

TEST(ChannelAssignmentTest, MessageCarriesTheLineNumber)
{
    CScaleDataset Dataset;
    Dataset.m_nLine = 17;
    EXPECT_FALSE(Dataset.SetChannelAssignment("1-4,5x"));
    EXPECT_EQ(Dataset.m_Error.GetError(), std::string("Line 17: ") + CHANNEL_ERROR);
}

TEST(ChannelAssignmentTest, NewTextReplacesTheOldList)
{
    CScaleDataset Dataset;
    ASSERT_TRUE(Dataset.SetChannelAssignment("1-4,9"));
    ASSERT_TRUE(Dataset.SetChannelAssignment("2"));
    // Only 2-2 is left after the second call, so each call clears the list before reading instead
    // of appending.
    EXPECT_EQ(Dataset.m_lstChannelRanges, std::list<CChannelRange>{CChannelRange(2, 2)});
    // An empty text succeeds and also clears the list.
    ASSERT_TRUE(Dataset.SetChannelAssignment(""));
    EXPECT_TRUE(Dataset.m_lstChannelRanges.empty());
}
} // namespace
} // namespace quenbar
