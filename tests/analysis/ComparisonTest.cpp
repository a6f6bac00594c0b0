/*
 * Checks CScaleComparison, which lines two scales up degree by degree. The apart value is the
 * second scale's cents minus the first's, degrees missing from the shorter scale stay empty, and
 * the largest and mean figures use absolute values.
 */
#include <gtest/gtest.h>

#include "AnalysisTestScales.h"
#include "analysis/CScaleComparison.h"

namespace quenbar::test
{
namespace
{
TEST(ComparisonTest, JustMajorAgainstTwelveEqualDegreeByDegree)
{
    // The just degrees against the white keys of 12-equal.
    const CScaleComparison Comparison = CScaleComparison::Make(
        ScaleOf(JUST_MAJOR), ScaleOf("200. 400. 500. 700. 900. 1100. 1200."));
    // Seven intervals plus the unison make eight degrees. Degree 1 gives 200 - 203.910 = -3.910
    // cents.
    ASSERT_EQ(Comparison.m_vDegrees.size(), 8u);
    const double APART[] = {0.0,       -3.910002, 13.686286, 1.955001,
                            -1.955001, 15.641287, 11.731285, 0.0};
    for (std::size_t i = 0; i < 8; ++i)
    {
        ASSERT_TRUE(Comparison.m_vDegrees[i].m_dApart.has_value()) << i;
        EXPECT_NEAR(*Comparison.m_vDegrees[i].m_dApart, APART[i], 1e-6) << i;
    }
    EXPECT_NEAR(Comparison.m_dLargestApart, 15.641287, 1e-6);
    // The mean divides the sum of the absolute differences by all eight degrees, unison and octave
    // included.
    EXPECT_NEAR(Comparison.m_dMeanApart, 48.878862 / 8.0, 1e-6);
}

TEST(ComparisonTest, ScalesOfDifferentSizesLeaveTheMissingDegreesEmpty)
{
    const CScaleComparison Comparison =
        CScaleComparison::Make(ScaleOf("5/4 3/2 2/1"), ScaleOf("9/8 5/4 3/2 5/3 2/1"));
    ASSERT_EQ(Comparison.m_vDegrees.size(), 6u);
    EXPECT_FALSE(Comparison.m_vDegrees[4].m_dFirst.has_value());
    EXPECT_FALSE(Comparison.m_vDegrees[4].m_dApart.has_value());
    // Only the four shared degrees count here: 0 + 182.404 + 315.641 + 498.045 = 996.090, and over
    // 4 that gives 249.022.
    EXPECT_EQ(Comparison.ToText("Triad", "Pentatonic"), "Degree\tTriad\tPentatonic\tApart\n"
                                                        "0\t0.000\t0.000\t0.000\n"
                                                        "1\t386.314\t203.910\t-182.404\n"
                                                        "2\t701.955\t386.314\t-315.641\n"
                                                        "3\t1200.000\t701.955\t-498.045\n"
                                                        "4\t-\t884.359\t-\n"
                                                        "5\t-\t1200.000\t-\n"
                                                        "Largest\t\t\t498.045\n"
                                                        "Mean\t\t\t249.022\n");
}
} // namespace
} // namespace quenbar::test
