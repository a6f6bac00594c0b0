/*
 * Tests the reader of Scala scale text. ReadFromText returns 1 on success and -1 on a parse error,
 * with "Line N: message" left in m_Error; ReadFromFile also returns 0 when the path cannot be
 * opened. ExpectReads and ExpectFailsAt each run one read on a fresh object and report the first
 * mismatch. The table-driven tests pass every case through these two helpers and tag any failure
 * with the case name. Other tests cover degree lookups that repeat by the period, reuse of one
 * object across reads, and files in the test data folder.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "scala/CScalaScale.h"

namespace quenbar
{
namespace
{
// 1200 * log2(p / q), the cents of a just ratio.
double Cents(double dNum, double dDen)
{
    // For example, Cents(3, 2) is 1200 * log2(1.5), about 701.955, and Cents(2, 1) is exactly
    // 1200.
    return 1200.0 * std::log2(dNum / dDen);
}

::testing::AssertionResult ExpectReads(const std::string& strText,
                                       const std::string& strDescription,
                                       const std::vector<double>& vdCents)
{
    // A new object for each call, so nothing from an earlier read can pass or spoil the check.
    CScalaScale Scale;
    const int nResult = Scale.ReadFromText(strText);
    if (nResult != 1)
        return ::testing::AssertionFailure()
               << "result " << nResult << ", error \"" << Scale.m_Error.GetError() << "\"";
    // A success must also leave the error text empty, not only return 1.
    if (!Scale.m_Error.GetError().empty())
        return ::testing::AssertionFailure() << "error text left: " << Scale.m_Error.GetError();
    if (Scale.m_strDescription != strDescription)
        return ::testing::AssertionFailure() << "description \"" << Scale.m_strDescription << "\"";
    // The sizes are compared first so the loop below indexes both vectors only within range.
    if (Scale.m_vdCents.size() != vdCents.size())
        return ::testing::AssertionFailure() << Scale.m_vdCents.size() << " pitches";
    for (std::size_t i = 0; i < vdCents.size(); ++i)
    {
        // The 1e-9 tolerance allows for rounding between this file's log2 and the reader's own
        // conversion; failures name pitches from 1, in file order.
        if (std::fabs(Scale.m_vdCents[i] - vdCents[i]) > 1e-9)
            return ::testing::AssertionFailure() << "pitch " << i + 1 << ": " << Scale.m_vdCents[i]
                                                 << " instead of " << vdCents[i];
    }
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult ExpectFailsAt(const std::string& strText, int nLine,
                                         const std::string& strMessage)
{
    CScalaScale Scale;
    const int nResult = Scale.ReadFromText(strText);
    const std::string strExpected = "Line " + std::to_string(nLine) + ": " + strMessage;
    if (nResult != -1)
        return ::testing::AssertionFailure() << "result " << nResult;
    if (Scale.m_Error.GetError() != strExpected)
        return ::testing::AssertionFailure() << "error \"" << Scale.m_Error.GetError()
                                             << "\" instead of \"" << strExpected << "\"";
    return ::testing::AssertionSuccess();
}

TEST(CScalaScaleTest, ReadsTheMeantoneExample)
{
    const std::string strText = "! meantone.scl\n"
                                "!\n"
                                "1/4-comma meantone scale\n"
                                " 12\n"
                                "!\n"
                                " 76.04900\n"
                                " 193.15686\n"
                                " 310.26471\n"
                                " 5/4\n"
                                " 503.42157\n"
                                " 579.47057\n"
                                " 696.57843\n"
                                " 25/16\n"
                                " 889.73529\n"
                                " 1006.84314\n"
                                " 1082.89214\n"
                                " 2/1\n";
    // Cents lines are compared as typed, with 76.04900 equal to 76.049; the two ratio lines go
    // through Cents, and 2/1 gives 1200.
    EXPECT_TRUE(ExpectReads(strText, "1/4-comma meantone scale",
                            {76.049, 193.15686, 310.26471, Cents(5, 4), 503.42157, 579.47057,
                             696.57843, Cents(25, 16), 889.73529, 1006.84314, 1082.89214, 1200.0}));
}

TEST(CScalaScaleTest, PitchFormsAndLayout)
{
    // One row per layout or pitch form; pszCase only labels the failure output.
    const struct
    {
        const char* pszCase;
        std::string strText;
        const char* pszDescription;
        std::vector<double> vdCents;
    } Cases[] = {
        {"empty description", "\n1\n2/1\n", "", {1200.0}},
        {"blank description", "  \t \n1\n2/1\n", "", {1200.0}},
        {"trimmed description", "  Just  major \t\n1\n2/1\n", "Just  major", {1200.0}},
        {"no pitches", "Unison only\n0\n", "Unison only", {}},
        {"count with blanks", "d\n  2  \n3/2\n2/1\n", "d", {Cents(3, 2), 1200.0}},
        {"whole number is p/1", "d\n2\n3\n2\n", "d", {Cents(3, 1), 1200.0}},
        {"cents forms", "d\n4\n408.\n-5.0\n.5\n+7.25\n", "d", {408.0, -5.0, 0.5, 7.25}},
        {"text after the pitch", "d\n2\n100.0 cents\n5/4   E\\\n", "d", {100.0, Cents(5, 4)}},
        {"tabs before the pitch", "d\n1\n\t \t701.955\n", "d", {701.955}},
        {"comments anywhere", "!a\nd\n!b\n1\n!c\n2/1\n!d\n", "d", {1200.0}},
        {"comment lines after the pitches", "d\n1\n2/1\n! end\n\n   \n", "d", {1200.0}},
        {"a comment is only a leading !", "d\n1\n2/1 ! octave\n", "d", {1200.0}},
        {"ratio below 1/1", "d\n1\n1/2\n", "d", {-1200.0}},
        {"large ratio terms",
         "d\n1\n2147483647/1073741824\n",
         "d",
         {Cents(2147483647.0, 1073741824.0)}},
        {"terms beyond 32 bits", "d\n1\n8589934592/4294967296\n", "d", {1200.0}},
        {"CR LF line ends", "d\r\n2\r\n! c\r\n3/2\r\n2/1\r\n", "d", {Cents(3, 2), 1200.0}},
        {"CR line ends", "d\r2\r3/2\r2/1\r", "d", {Cents(3, 2), 1200.0}},
        {"no final line end", "d\n1\n2/1", "d", {1200.0}},
        {"byte-order mark",
         "\xEF\xBB\xBF"
         "d\n1\n2/1\n",
         "d",
         {1200.0}},
        {"Latin-1 description kept as bytes", "Gamelan \xE9\n1\n2/1\n", "Gamelan \xE9", {1200.0}},
    };
    // The streamed case name makes a failing row identifiable, since all rows share one assertion.
    for (const auto& Case : Cases)
        EXPECT_TRUE(ExpectReads(Case.strText, Case.pszDescription, Case.vdCents)) << Case.pszCase;
}

// EXPECT_EQ with no tolerance: a power of two must give exact cents, so 4/1 gives 2400 and 1/8
// gives -3600.
TEST(CScalaScaleTest, OctaveRatioIsExactlyTwelveHundredCents)
{
    CScalaScale Scale;
    ASSERT_EQ(Scale.ReadFromText("d\n3\n2/1\n4/1\n1/8\n"), 1);
    EXPECT_EQ(Scale.m_vdCents[0], 1200.0);
    EXPECT_EQ(Scale.m_vdCents[1], 2400.0);
    EXPECT_EQ(Scale.m_vdCents[2], -3600.0);
}

TEST(CScalaScaleTest, Errors)
{
    // Shared by every case whose pitch fits neither cents, p/q nor a whole number.
    const std::string strMalformed =
        "Pitch expected: cents with a decimal point, a ratio p/q or a whole number.";
    const struct
    {
        const char* pszCase;
        std::string strText;
        // Zero-based index of the faulty line, as in ExpectFailsAt. In "d\n\n" the empty count
        // line is reported as 1, and "\r\n" is counted as one line end.
        int nLine;
        std::string strMessage;
    } Cases[] = {
        {"empty file", "", 0, "The scale file ends before its description line."},
        {"comments only", "! a\n! b\n", 2, "The scale file ends before its description line."},
        {"no count", "d\n", 1, "The scale file ends before its note count."},
        {"no count, no line end", "d", 1, "The scale file ends before its note count."},
        {"count not a number", "d\nabc\n", 1, "Note count expected: a whole number of 0 or more."},
        {"empty count line", "d\n\n", 1, "Note count expected: a whole number of 0 or more."},
        {"negative count", "d\n-1\n", 1, "Note count expected: a whole number of 0 or more."},
        {"text after the count", "d\n12 notes\n", 1,
         "Note count expected: a whole number of 0 or more."},
        {"count beyond 32 bits", "d\n2147483648\n", 1, "Note count too large."},
        {"count beyond 64 bits", "d\n99999999999999999999999\n", 1, "Note count too large."},
        {"too few pitches", "d\n2\n100.\n", 3,
         "The scale announces 2 pitches, but the file ends after 1."},
        {"too few pitches, comments at the end", "d\n3\n100.\n! x\n! y", 5,
         "The scale announces 3 pitches, but the file ends after 1."},
        {"empty pitch line", "d\n2\n100.\n\n200.\n", 3, "Pitch expected, but the line is empty."},
        {"blank pitch line", "d\n1\n \t \n", 2, "Pitch expected, but the line is empty."},
        {"a word", "d\n1\nabc\n", 2, strMalformed},
        {"exponent", "d\n1\n1e3\n", 2, strMalformed},
        {"exponent with point", "d\n1\n1.5e3\n", 2, strMalformed},
        {"two points", "d\n1\n1..5\n", 2, strMalformed},
        {"a point alone", "d\n1\n.\n", 2, strMalformed},
        {"two slashes", "d\n1\n3/2/1\n", 2, strMalformed},
        {"no denominator", "d\n1\n3/\n", 2, strMalformed},
        {"no numerator", "d\n1\n/2\n", 2, strMalformed},
        {"plus before a ratio", "d\n1\n+3/2\n", 2, strMalformed},
        {"ratio and cents glued", "d\n1\n3/2.\n", 2, strMalformed},
        {"comma decimal", "d\n1\n701,955\n", 2, strMalformed},
        {"zero numerator", "d\n1\n0/1\n", 2, "Ratio terms must be positive."},
        {"zero denominator", "d\n1\n3/0\n", 2, "Ratio terms must be positive."},
        {"negative numerator", "d\n1\n-3/2\n", 2, "Ratio terms must be positive."},
        {"negative denominator", "d\n1\n3/-2\n", 2, "Ratio terms must be positive."},
        {"zero as a whole number", "d\n1\n0\n", 2, "Ratio terms must be positive."},
        {"term beyond 64 bits", "d\n1\n99999999999999999999/1\n", 2, "Pitch value too large."},
        {"cents beyond the double range", "d\n1\n" + std::string(400, '9') + ".\n", 2,
         "Pitch value too large."},
        {"text after the last pitch", "d\n1\n2/1\n3/2\n", 3,
         "Unexpected text after the last pitch."},
        {"text after comments at the end", "d\n0\n! c\n\nx\n", 4,
         "Unexpected text after the last pitch."},
        {"CR LF numbering", "d\r\n2\r\n100.\r\nx\r\n", 3, strMalformed},
        {"CR numbering", "d\r2\r100.\rx\r", 3, strMalformed},
        {"mixed line ends each count once", "d\r\n2\n100.\rx\n", 3, strMalformed},
        {"NUL is no line end", std::string("d\n1\n1\0/2\n", 10), 2, strMalformed},
    };
    // Each row's name is attached so a failure points at its case.
    for (const auto& Case : Cases)
        EXPECT_TRUE(ExpectFailsAt(Case.strText, Case.nLine, Case.strMessage)) << Case.pszCase;
}

TEST(CScalaScaleTest, HugeCountDoesNotPreallocate)
{
    // Announcing the largest count costs nothing until pitches arrive.
    EXPECT_TRUE(
        ExpectFailsAt("d\n2147483647\n2/1\n", 3,
                      "The scale announces 2147483647 pitches, but the file ends after 1."));
}

// One object is read three times: success, then failure, then success again.
TEST(CScalaScaleTest, EveryReadStartsAfresh)
{
    CScalaScale Scale;
    ASSERT_EQ(Scale.ReadFromText("d\n1\n2/1\n"), 1);
    ASSERT_EQ(Scale.ReadFromText("e\n2\n3/2\nx\n"), -1);
    EXPECT_EQ(Scale.GetNoteCount(), 1); // the pitch read before the error stays
    // A later success resets both the pitch list, now empty, and the error text.
    ASSERT_EQ(Scale.ReadFromText("d\n0\n"), 1);
    EXPECT_EQ(Scale.GetNoteCount(), 0);
    EXPECT_EQ(Scale.m_Error.GetError(), "");
}

// The three pitches 100, 250 and 1000 give a period of 1000, the last pitch. Degree d uses floor
// division by 3: d = 4 gives 1000 + 100 = 1100, and d = -1 gives -1000 + 250 = -750.
TEST(CScalaScaleTest, DegreeCentsRepeatByThePeriod)
{
    CScalaScale Scale;
    ASSERT_EQ(Scale.ReadFromText("d\n3\n100.\n250.\n1000.\n"), 1);
    const std::pair<long long, double> Cases[] = {
        {0, 0.0},      {1, 100.0},    {2, 250.0},     {3, 1000.0},  {4, 1100.0},
        {5, 1250.0},   {6, 2000.0},   {-1, -750.0},   {-2, -900.0}, {-3, -1000.0},
        {-4, -1750.0}, {30, 10000.0}, {-30, -10000.0}};
    for (const auto& [nDegree, dCents] : Cases)
        EXPECT_DOUBLE_EQ(Scale.GetDegreeCents(nDegree), dCents) << nDegree;

    // Lines of the pitch that a degree falls on: the period's for 0 mod 3.
    EXPECT_EQ(Scale.GetDegreeLine(1), 2);
    EXPECT_EQ(Scale.GetDegreeLine(-1), 3);
    // Degrees that are multiples of 3 map to the period's line, the last pitch, and not to the
    // description or count.
    EXPECT_EQ(Scale.GetDegreeLine(0), 4);
    EXPECT_EQ(Scale.GetDegreeLine(6), 4);
}

// With no pitches the period is 0, so every degree gives 0 cents and no degree has a line, shown
// by -1.
TEST(CScalaScaleTest, EmptyScaleSitsOnTheUnison)
{
    CScalaScale Scale;
    ASSERT_EQ(Scale.ReadFromText("d\n0\n"), 1);
    EXPECT_EQ(Scale.GetPeriodCents(), 0.0);
    EXPECT_EQ(Scale.GetDegreeCents(0), 0.0);
    EXPECT_EQ(Scale.GetDegreeCents(-57), 0.0);
    EXPECT_EQ(Scale.GetDegreeCents(1000000), 0.0);
    EXPECT_EQ(Scale.GetDegreeLine(5), -1);
}

// QUENBAR_TEST_DATA_DIR is joined to the relative path by string-literal concatenation.
TEST(CScalaScaleTest, ReadsFiles)
{
    CScalaScale Scale;
    EXPECT_EQ(Scale.ReadFromFile(QUENBAR_TEST_DATA_DIR "/scala/meantone.scl"), 1);
    EXPECT_EQ(Scale.GetNoteCount(), 12);
    EXPECT_EQ(Scale.m_strDescription, "1/4-comma meantone scale");

    EXPECT_EQ(Scale.ReadFromFile(QUENBAR_TEST_DATA_DIR "/scala/crlf-pythagorean.scl"), 1);
    EXPECT_EQ(Scale.GetNoteCount(), 5);
    EXPECT_EQ(Scale.m_strDescription, "Pythagorean pentatonic, CR LF line ends");

    EXPECT_EQ(Scale.ReadFromFile(QUENBAR_TEST_DATA_DIR "/scala/bad-ratio.scl"), -1);
    EXPECT_EQ(Scale.m_Error.GetError(), "Line 4: Ratio terms must be positive.");

    EXPECT_EQ(Scale.ReadFromFile(QUENBAR_TEST_DATA_DIR "/scala/no-such-file.scl"), 0);
    EXPECT_EQ(Scale.m_Error.GetError(), "Error opening the file.");
    // A folder path is refused like a missing file: the result is 0, not -1.
    EXPECT_EQ(Scale.ReadFromFile(QUENBAR_TEST_DATA_DIR "/scala"), 0) << "a folder is no scale";
}
} // namespace
} // namespace quenbar
