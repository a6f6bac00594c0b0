/*
 * Tests how CInterval reads interval text into cents and, where it can, an exact ratio; how its
 * arithmetic keeps ratios; and how CPeriodicScale repeats its degrees by its last entry. Two
 * helpers call CInterval::Parse and return a gtest AssertionResult, so a failed EXPECT_TRUE prints
 * what was read or which error sentence came back. Reads checks cents within a tolerance and the
 * ratio exactly. Refuses checks that parsing fails with an error holding a given phrase. Each test
 * builds its own values and needs no order of calls.
 */
#include <cmath>

#include <gtest/gtest.h>

#include "makescale/CInterval.h"
#include "makescale/CPeriodicScale.h"

namespace quenbar::test
{
namespace
{
// Cents are compared to a millionth of a cent, allowing for rounding in values such as
// 701.9550008653874.
constexpr double CENTS_TOLERANCE = 1e-6;

// nNum/nDen 0/0 means "no exact ratio expected".
::testing::AssertionResult Reads(const char* pszText, double dCents, std::int64_t nNum = 0,
                                 std::int64_t nDen = 0)
{
    std::string strError;
    // Parse gives no value when it refuses, and the sentence it leaves in strError is what the
    // failure message shows.
    const std::optional<CInterval> Interval = CInterval::Parse(pszText, strError);
    if (!Interval)
        return ::testing::AssertionFailure() << pszText << " failed: " << strError;
    if (std::fabs(Interval->m_dCents - dCents) > CENTS_TOLERANCE)
        return ::testing::AssertionFailure()
               << pszText << " gave " << Interval->m_dCents << " cents, not " << dCents;
    // Numerator and denominator must both match. A cents text must therefore come back with 0/0,
    // and 6/4 must come back reduced to 3/2.
    if (Interval->m_nNumerator != nNum || Interval->m_nDenominator != nDen)
        return ::testing::AssertionFailure()
               << pszText << " gave the ratio " << Interval->m_nNumerator << "/"
               << Interval->m_nDenominator;
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult Refuses(const char* pszText, const char* pszMessage)
{
    std::string strError;
    const std::optional<CInterval> Interval = CInterval::Parse(pszText, strError);
    if (Interval)
        return ::testing::AssertionFailure() << pszText << " was read as " << Interval->ToText();
    // Only a phrase of the error is required, so each test names just the part of the sentence
    // that states the fault.
    if (strError.find(pszMessage) == std::string::npos)
        return ::testing::AssertionFailure() << pszText << " said: " << strError;
    return ::testing::AssertionSuccess();
}

TEST(CIntervalTest, ReadsTheNotationOfScaleFiles)
{
    // Cents need a dot but may lack digits on one side ("408.", "+.5"), may carry one sign and may
    // be padded with spaces.
    EXPECT_TRUE(Reads("701.955", 701.955));
    EXPECT_TRUE(Reads("  408. ", 408.0));
    EXPECT_TRUE(Reads("-5.0", -5.0));
    EXPECT_TRUE(Reads("+.5", 0.5));
    // Cents too small for a double are no cents at all, not too large.
    EXPECT_TRUE(Reads(("0." + std::string(400, '0') + "1").c_str(), 0.0));
    // A ratio is reduced, so 6/4 reads as 3/2. A bare integer n stands for n/1, so 2 is 2/1 at
    // 1200 cents, and spaces around the slash are allowed.
    EXPECT_TRUE(Reads("3/2", 701.9550008653874, 3, 2));
    EXPECT_TRUE(Reads("6/4", 701.9550008653874, 3, 2));
    EXPECT_TRUE(Reads("81/80", 21.50628959671478, 81, 80));
    EXPECT_TRUE(Reads("2", 1200.0, 2, 1));
    EXPECT_TRUE(Reads("1", 0.0, 1, 1));
    EXPECT_TRUE(Reads("3 / 2", 701.9550008653874, 3, 2));
    // The largest int64 over one less keeps its exact ratio, though its cents lie within the
    // tolerance of 0.
    EXPECT_TRUE(Reads("9223372036854775807/9223372036854775806", 0.0, 9223372036854775807LL,
                      9223372036854775806LL));
}

TEST(CIntervalTest, ReadsEveryFormOfEqualSteps)
{
    // a\b is a steps of a division of the octave into b, so 7\12 is 7 * 1200 / 12 = 700 cents. A
    // ratio comes with it only when the steps land on whole octaves: 0\12 gives 1/1, 24\12 gives
    // 4/1 and -12\12 gives 1/2.
    EXPECT_TRUE(Reads("7\\12", 700.0));
    EXPECT_TRUE(Reads("18\\31", 696.7741935483871));
    EXPECT_TRUE(Reads("-1\\12", -100.0));
    EXPECT_TRUE(Reads("0\\12", 0.0, 1, 1));
    EXPECT_TRUE(Reads("12\\12", 1200.0, 2, 1));
    EXPECT_TRUE(Reads("24\\12", 2400.0, 4, 1));
    EXPECT_TRUE(Reads("-12\\12", -1200.0, 1, 2));
    // A period in angle brackets, itself any interval, replaces the octave. 26\13<3> is two
    // periods of 3/1, so 9/1, and 1\2<1200.0> halves 1200 cents to 600.
    EXPECT_TRUE(Reads("1\\13<3>", 146.30423083579902));
    EXPECT_TRUE(Reads("26\\13<3>", 3803.9100017307746, 9, 1));
    EXPECT_TRUE(Reads("1\\3<5/4>", 128.77123795494493));
    EXPECT_TRUE(Reads("1\\2<1200.0>", 600.0));
    EXPECT_TRUE(Reads("1 \\ 12 < 2 >", 100.0));
}

TEST(CIntervalTest, RefusesFaultyTextWithASentence)
{
    // Each refusal names its fault: an empty text, zero or negative ratios, a denominator or step
    // count of 0, negative steps, exponents, stray dots, a second slash and an unclosed bracket.
    EXPECT_TRUE(Refuses("", "An interval is empty"));
    EXPECT_TRUE(Refuses("0", "is not positive"));
    EXPECT_TRUE(Refuses("0/3", "is not positive"));
    EXPECT_TRUE(Refuses("-3/2", "is not positive"));
    EXPECT_TRUE(Refuses("3/0", "has a denominator of 0"));
    EXPECT_TRUE(Refuses("1\\0", "divide into 0 steps"));
    EXPECT_TRUE(Refuses("1\\-5", "negative number of steps"));
    EXPECT_TRUE(Refuses("abc", "\"abc\" is not an interval"));
    EXPECT_TRUE(Refuses("1.2.3", "is not an interval"));
    EXPECT_TRUE(Refuses("1e5", "is not an interval"));
    EXPECT_TRUE(Refuses("inf.", "is not an interval"));
    EXPECT_TRUE(Refuses("3/2/1", "is not an interval"));
    // Numbers beyond int64, in a ratio or a step count, and cents beyond the range of a double
    // report "too large" rather than "not an interval".
    EXPECT_TRUE(Refuses("99999999999999999999/1", "too large"));
    EXPECT_TRUE(Refuses("1\\99999999999999999999", "too large"));
    EXPECT_TRUE(Refuses(("1" + std::string(400, '0') + ".").c_str(), "too large"));
    EXPECT_TRUE(Refuses("1\\12<0>", "is not positive"));
    EXPECT_TRUE(Refuses("1\\12<3", "angle brackets"));
    EXPECT_TRUE(Refuses("a\\12", "is not an interval"));
    // One sign before a number, in cents as in ratios and steps.
    for (const char* pszText : {"+-5.0", "-+5.0", "+-3/2", "+-1\\12"})
        EXPECT_TRUE(Refuses(pszText, "is not an interval")) << pszText;
}

TEST(CIntervalTest, ArithmeticKeepsRatiosUntilTheyOverflow)
{
    const CInterval Fifth = CInterval::FromRatio(3, 2);
    // Plus multiplies the ratios (3/2 * 4/3 = 2/1) and Minus divides them (3/2 / 9/8 = 4/3). Times
    // raises to a power, so a fifth times 4 is 81/16, times -2 is 4/9 and times 0 is 1/1.
    EXPECT_EQ(Fifth.Plus(CInterval::FromRatio(4, 3)), CInterval::FromRatio(2, 1));
    EXPECT_EQ(Fifth.Minus(CInterval::FromRatio(9, 8)), CInterval::FromRatio(4, 3));
    EXPECT_EQ(Fifth.Times(4), CInterval::FromRatio(81, 16));
    EXPECT_EQ(Fifth.Times(-2), CInterval::FromRatio(4, 9));
    EXPECT_EQ(Fifth.Times(0), CInterval::FromRatio(1, 1));
    // 3^50 is about 7.2e23, beyond int64, so the ratio is dropped and only the cents, 50 fifths'
    // worth, remain.
    const CInterval Far = Fifth.Times(50);
    EXPECT_FALSE(Far.HasRatio());
    EXPECT_NEAR(Far.m_dCents, 50 * 701.9550008653874, 1e-6);
    // 1/1 raised to any power stays 1/1, even for INT64_MIN, whose negation has no int64 value.
    EXPECT_EQ(CInterval::FromRatio(1, 1).Times(INT64_MIN), CInterval::FromRatio(1, 1));
    // Adding a cents-only interval loses the ratio.
    EXPECT_FALSE(Fifth.Plus(CInterval::FromCents(1.0)).HasRatio());
    EXPECT_NEAR(CInterval::FromCents(700.0).GetRatio(), 1.4983070768766815, 1e-12);
    EXPECT_EQ(CInterval::FromRatio(5, 4).ToText(), "5/4");
    // ToText prints a ratio as n/d and cents in fixed notation with six decimals, so -1e70 is
    // written out in full.
    EXPECT_EQ(CInterval::FromCents(701.9550008).ToText(), "701.955001");
    EXPECT_EQ(CInterval::FromCents(-1e70).ToText(),
              "-10000000000000000725314363815292351261583744096465219555182101554790400.000000");
    // A ratio with numerator 0 compares equal to a default CInterval.
    EXPECT_EQ(CInterval::FromRatio(0, 4), CInterval());
}

TEST(CPeriodicScaleTest, DegreesRepeatByThePeriodBothWays)
{
    CPeriodicScale Scale;
    // A scale with no degrees gives 0 cents, here for degree 5.
    EXPECT_EQ(Scale.GetDegreeCents(5), 0.0);
    Scale.m_vDegrees = {CInterval::FromRatio(9, 8), CInterval::FromCents(400.0),
                        CInterval::FromRatio(3, 1)};
    // Degree 0 is the unison and degree k is entry k-1. The last entry, 3/1, is the period, so
    // degree 3 is 1901.955 cents and degree 4 adds 9/8 (203.91 cents) to it. Negative degrees
    // subtract periods, so degree -1 is 400 cents minus one period.
    EXPECT_NEAR(Scale.GetDegreeCents(0), 0.0, CENTS_TOLERANCE);
    EXPECT_NEAR(Scale.GetDegreeCents(2), 400.0, CENTS_TOLERANCE);
    EXPECT_NEAR(Scale.GetDegreeCents(3), 1901.9550008653874, CENTS_TOLERANCE);
    EXPECT_NEAR(Scale.GetDegreeCents(4), 1901.9550008653874 + 203.91000173077484, CENTS_TOLERANCE);
    EXPECT_NEAR(Scale.GetDegreeCents(-1), 400.0 - 1901.9550008653874, CENTS_TOLERANCE);
    EXPECT_NEAR(Scale.GetDegreeCents(-3), -1901.9550008653874, CENTS_TOLERANCE);
    // Degree -2 is 9/8 over 3/1, giving 3/8, and degree 7 is two periods times 9/8, giving 81/8.
    // Degree 5 mixes the cents-only 400 into 3/1, so it has no ratio.
    EXPECT_EQ(Scale.GetDegree(-2), CInterval::FromRatio(3, 8));
    EXPECT_EQ(Scale.GetDegree(7), CInterval::FromRatio(81, 8));
    EXPECT_FALSE(Scale.GetDegree(5).HasRatio());
    EXPECT_NEAR(Scale.GetDegree(5).m_dCents, 1901.9550008653874 + 400.0, CENTS_TOLERANCE);
}
} // namespace
} // namespace quenbar::test
