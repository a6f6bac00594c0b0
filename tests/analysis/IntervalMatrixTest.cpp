/*
 * Checks CIntervalMatrix, whose entry At(from, steps) is the interval from one degree up a number
 * of degrees, wrapping past the period. Exact ratios stay ratios with no nearest match. Tempered
 * intervals get the simplest nearby ratio within a tolerance, along with their error in cents. The
 * tests also cover the tab-separated text, ratios regained from a Scala import, and a note given
 * in place of rows for a very large scale.
 */
#include <cmath>

#include <gtest/gtest.h>

#include "AnalysisTestScales.h"
#include "analysis/AnalysedScale.h"
#include "analysis/CIntervalMatrix.h"
#include "scala/CKeyboardMapping.h"
#include "scala/ScalaImport.h"
#include "scale/CScaleDataset.h"

namespace quenbar::test
{
namespace
{
// An entry of the matrix of 5-limit just major, by the ratios musicians know.
struct CJustCase
{
    int m_nFrom;
    int m_nSteps;
    const char* m_pszRatio;
    double m_dCents;
};

// Row 6 +1 wraps: 2/1 divided by 15/8 is 16/15. Row 3 +6 reaches 5/4 an octave up, and 5/2 over
// 4/3 is 15/8.
constexpr CJustCase JUST_CASES[] = {
    {1, 2, "32/27", 294.134997},                              // D up to F: 4/3 / 9/8
    {0, 4, "3/2", 701.955001},   {1, 4, "40/27", 680.448711}, // the wolf fifth D-A
    {2, 2, "6/5", 315.641287},   {6, 1, "16/15", 111.731285}, // B up to C wraps
    {5, 2, "6/5", 315.641287},   {3, 6, "15/8", 1088.268715}, // F up to E
};

TEST(IntervalMatrixTest, JustMajorKeepsExactRatiosFromEveryDegree)
{
    const CIntervalMatrix Matrix = CIntervalMatrix::Make(ScaleOf(JUST_MAJOR));
    ASSERT_EQ(Matrix.m_nDegrees, 7);
    ASSERT_EQ(Matrix.m_vvRows.size(), 7u);
    for (const CJustCase& Case : JUST_CASES)
    {
        SCOPED_TRACE(std::to_string(Case.m_nFrom) + " +" + std::to_string(Case.m_nSteps));
        const CMatrixEntry& Entry = Matrix.At(Case.m_nFrom, Case.m_nSteps);
        EXPECT_EQ(Entry.m_Interval.ToText(), Case.m_pszRatio);
        EXPECT_NEAR(Entry.m_Interval.m_dCents, Case.m_dCents, 1e-6);
        EXPECT_FALSE(Entry.m_Nearest.has_value());
    }
    EXPECT_EQ(Matrix.At(1, 2).ToText(), "294.135 (32/27)");
}

TEST(IntervalMatrixTest, TemperedIntervalsNameTheSimplestRatioNearThemAndTheError)
{
    const CIntervalMatrix Matrix = CIntervalMatrix::Make(ScaleOf(TWELVE_EQUAL));
    ASSERT_EQ(Matrix.m_nDegrees, 12);
    // Seven semitones from any degree: 700 cents, 1.955 below 3/2.
    for (int nFrom = 0; nFrom < 12; ++nFrom)
    {
        const CMatrixEntry& Fifth = Matrix.At(nFrom, 7);
        EXPECT_FALSE(Fifth.m_Interval.HasRatio());
        ASSERT_TRUE(Fifth.m_Nearest.has_value());
        EXPECT_EQ(Fifth.m_Nearest->ToText(), "3/2");
        // The error is the interval minus the ratio: 700 - 701.955.
        EXPECT_NEAR(Fifth.m_dError, -1.955001, 1e-6);
    }
    EXPECT_EQ(Matrix.At(0, 7).ToText(), "700.000 (~3/2 -1.955)");
    // Within 5 cents of 600 cents 17/12 is the simplest; within one cent 41/29.
    EXPECT_EQ(Matrix.At(0, 6).ToText(), "600.000 (~17/12 -3.000)");
    // The second argument narrows the search to one cent, so 17/12 at 603.000 cents no longer
    // qualifies and 41/29 at 599.485 gives +0.515.
    const CIntervalMatrix Tight = CIntervalMatrix::Make(ScaleOf(TWELVE_EQUAL), 1.0);
    EXPECT_EQ(Tight.At(0, 6).ToText(), "600.000 (~41/29 +0.515)");
}

TEST(IntervalMatrixTest, TextIsATableOfTabsWithAHeadAndARowADegree)
{
    const CIntervalMatrix Matrix = CIntervalMatrix::Make(ScaleOf("5/4 3/2 2/1"));
    // Three degrees give columns +1 and +2. Row 1 divides 3/2 and 2/1 by 5/4, giving 6/5 and 8/5.
    EXPECT_EQ(Matrix.ToText(), "Degree\t+1\t+2\n"
                               "0\t386.314 (5/4)\t701.955 (3/2)\n"
                               "1\t315.641 (6/5)\t813.686 (8/5)\n"
                               "2\t498.045 (4/3)\t884.359 (5/3)\n");
}

TEST(IntervalMatrixTest, AScaleReadFromAScalaFileHasItsRatiosKnownAgain)
{
    // The keys keep only frequencies; the ratios the file gave come back.
    CScaleDataset Dataset;
    // The import is expected to return 1 and fill Dataset; AnalysedScale then rebuilds the degrees
    // from it.
    ASSERT_EQ(ImportScalaText("just\n7\n9/8\n5/4\n4/3\n3/2\n5/3\n15/8\n2/1\n", CKeyboardMapping(),
                              "just", Dataset),
              1);
    const CPeriodicScale Scale = AnalysedScale(Dataset);
    ASSERT_EQ(Scale.GetDegreeCount(), 7);
    EXPECT_EQ(CIntervalMatrix::Make(Scale).At(1, 2).m_Interval.ToText(), "32/27");

    // Tempered degrees are not mistaken for ratios.
    CScaleDataset Equal;
    ASSERT_EQ(ImportScalaText("12-equal\n12\n100.\n200.\n300.\n400.\n500.\n600.\n700.\n800.\n900."
                              "\n1000.\n1100.\n2/1\n",
                              CKeyboardMapping(), "equal", Equal),
              1);
    const CPeriodicScale EqualScale = AnalysedScale(Equal);
    ASSERT_EQ(EqualScale.GetDegreeCount(), 12);
    // Only the first eleven degrees are checked for lacking a ratio; the twelfth, the period, is
    // checked as 2/1 below.
    for (int i = 0; i < 11; ++i)
        EXPECT_FALSE(EqualScale.m_vDegrees[static_cast<std::size_t>(i)].HasRatio()) << i;
    EXPECT_EQ(EqualScale.GetPeriod().ToText(), "2/1");
}

TEST(IntervalMatrixTest, ALargeScaleGivesANoteInsteadOfAMillionEntries)
{
    std::string strIntervals;
    for (int i = 1; i <= 1000; ++i)
        strIntervals += "1.2 ";
    // A thousand degrees would mean 1000 × 999 entries, so the rows stay empty and the note names
    // the count.
    const CIntervalMatrix Matrix = CIntervalMatrix::Make(ScaleOf(strIntervals));
    EXPECT_TRUE(Matrix.m_vvRows.empty());
    EXPECT_NE(Matrix.m_strNote.find("1000 degrees"), std::string::npos);
}
} // namespace
} // namespace quenbar::test
