/*
 * Checks how a scale's shape is read back from a dataset made by an interval or equal-step recipe,
 * with the recipe's lines stored after another program's line. While the keys still match the
 * recipe, the shape takes the recipe's exact degrees. Once a key is retuned by hand, FromRecipe
 * gives nothing and FromDataset falls back to degrees found from the frequencies. Each scale
 * change must write a fresh intervals recipe that rebuilds its new keys and keeps the foreign line
 * first. Applying Scala texts strips the recipe lines, and a dataset that never had a recipe gets
 * none.
 */
#include <gtest/gtest.h>

#include <functional>
#include <list>
#include <string>

#include "ChangeTestScales.h"
#include "changescale/ScalaTexts.h"
#include "changescale/ScaleChanges.h"
#include "makescale/CScaleRecipe.h"

namespace quenbar::test
{
namespace
{
// Put first in every made dataset's editor lines; the tests check that changes leave it first and
// that Scala texts leave only it.
const char FOREIGN_LINE[] = "Other.Program = 7";

// A scale made by a recipe, carrying the recipe's lines beside a line of
// another program, as a tuning file read back holds them.
CScaleDataset Made(CScaleRecipe Recipe)
{
    const CMadeScale Scale = Recipe.Make();
    // EXPECT rather than ASSERT, because ASSERT can only be used in a function returning void; a
    // failed make still returns its dataset.
    EXPECT_TRUE(Scale.m_bOk) << Scale.m_strError;
    CScaleDataset Dataset = Scale.m_Dataset;
    Dataset.m_lstEditorSpecifics = Recipe.ToLines();
    // Pushed in front after the recipe lines are set, so it ends up first, where the change test
    // reads it with front().
    Dataset.m_lstEditorSpecifics.push_front(FOREIGN_LINE);
    return Dataset;
}

CScaleRecipe Intervals(const char* pszIntervals)
{
    CScaleRecipe Recipe;
    Recipe.m_eGenerator = EGenerator::INTERVALS;
    Recipe.m_strIntervals = pszIntervals;
    return Recipe;
}

std::string DegreeTexts(const CScaleShape& Shape)
{
    std::string strText;
    for (const CInterval& Degree : Shape.m_Scale.m_vDegrees)
        strText += (strText.empty() ? "" : " ") + Degree.ToText();
    return strText;
}

TEST(ShapeRecipeTest, AShapeFromARecipeKeepsItsRatios)
{
    const CScaleDataset Just = Made(Intervals("9/8 5/4 4/3 3/2 5/3 15/8 2/1"));
    const CScaleShape Shape = CScaleShape::FromDataset(Just);
    EXPECT_EQ(DegreeTexts(Shape), "9/8 5/4 4/3 3/2 5/3 15/8 2/1");
    EXPECT_EQ(Shape.m_Placement, CScalePlacement());

    // 12 equal steps by recipe are 12 degrees, not the one the keys show.
    CScaleRecipe Equal;
    Equal.m_nSteps = 12;
    EXPECT_EQ(CScaleShape::FromDataset(Made(Equal)).GetDegreeCount(), 12);
}

TEST(ShapeRecipeTest, ARecipeTheKeysNoLongerFollowIsPassedOver)
{
    CScaleDataset Just = Made(Intervals("9/8 5/4 4/3 3/2 5/3 15/8 2/1"));
    // Raising key 64 by a factor of 1.001, about 1.7 cents, is enough that the recipe no longer
    // reproduces the keys.
    Just.m_vdFreq[64] *= 1.001; // changed by hand
    EXPECT_FALSE(CScaleShape::FromRecipe(Just).has_value());
    const CScaleShape Shape = CScaleShape::FromDataset(Just);
    // Key 64 breaks every period that compares it with another key.
    EXPECT_EQ(Shape.GetDegreeCount(), 70);
    // The fallback degrees come from frequencies, so even the first has no exact ratio.
    EXPECT_FALSE(Shape.m_Scale.m_vDegrees[0].HasRatio());
}

// A named change with its expected degree texts, or null to skip that check, and the base
// frequency the new recipe should place.
struct CRecipeCase
{
    const char* m_pszName;
    std::function<CChangeResult(const CScaleDataset&)> m_Change;
    const char* m_pszDegrees;
    double m_dBaseFreq;
};

TEST(ShapeRecipeTest, ChangesWriteTheRecipeOfTheNewShape)
{
    const double F = DEFAULT_PLACEMENT_FREQ;
    // Rotating to degree 1 divides each ratio by 9/8, so 5/4 becomes 10/9. Retuning key 69 to 440
    // Hz places the base at 440 / 1.25 / 2 = 176 Hz. Equalizing rounds each degree to 12-step
    // cents.
    const std::vector<CRecipeCase> vCases = {
        {"rotated to degree 1", [](const CScaleDataset& D) { return RotateScale(D, 1); },
         "10/9 32/27 4/3 40/27 5/3 16/9 2/1", F},
        {"transposed by 3/2",
         [](const CScaleDataset& D) { return TransposeScale(D, CInterval::FromRatio(3, 2)); },
         "9/8 5/4 4/3 3/2 5/3 15/8 2/1", F * 1.5},
        {"key 69 retuned to 440 Hz",
         [](const CScaleDataset& D) { return RetuneScale(D, 69, 440.0); },
         "9/8 5/4 4/3 3/2 5/3 15/8 2/1", 440.0 / 1.25 / 2.0}, // key 69: degree 2, a period up
        {"degree 2 set to 81/64",
         [](const CScaleDataset& D) { return SetScaleDegree(D, 2, CInterval::FromRatio(81, 64)); },
         "9/8 81/64 4/3 3/2 5/3 15/8 2/1", F},
        {"equalized to 12", [](const CScaleDataset& D) { return EqualizeScale(D, 12); },
         "200.000000 400.000000 500.000000 700.000000 900.000000 1100.000000 2/1", F},
        {"stretched to 3/1",
         [](const CScaleDataset& D) { return StretchScale(D, CInterval::FromRatio(3, 1)); },
         nullptr, F},
    };
    for (const CRecipeCase& Case : vCases)
    {
        SCOPED_TRACE(Case.m_pszName);
        // Each case starts from a fresh dataset, so no change sees another's result.
        const CScaleDataset Dataset = Made(Intervals("9/8 5/4 4/3 3/2 5/3 15/8 2/1"));
        const CChangeResult Result = Case.m_Change(Dataset);
        ASSERT_TRUE(Result.IsOk()) << Result.m_strError;
        const std::list<std::string>& lstLines = Result.m_Dataset.m_lstEditorSpecifics;
        EXPECT_EQ(lstLines.front(), FOREIGN_LINE) << "other programs' lines stay";
        // The recipe is parsed from the whole list, foreign line included.
        const std::optional<CScaleRecipe> Recipe = CScaleRecipe::FromLines(lstLines);
        ASSERT_TRUE(Recipe.has_value());
        EXPECT_EQ(Recipe->m_eGenerator, EGenerator::INTERVALS);
        EXPECT_EQ(Recipe->m_strName, Dataset.m_strName);
        // The new recipe gives the new keys, with their exact ratios.
        const std::optional<CScaleShape> Shape = CScaleShape::FromRecipe(Result.m_Dataset);
        ASSERT_TRUE(Shape.has_value()) << Recipe->m_strIntervals;
        if (Case.m_pszDegrees != nullptr)
        {
            EXPECT_EQ(DegreeTexts(*Shape), Case.m_pszDegrees);
        }
        // Compared in cents so the tolerance is relative to pitch rather than a fixed number of
        // hertz.
        EXPECT_NEAR(Cents(Shape->m_Placement.m_dBaseFreq / Case.m_dBaseFreq), 0.0, TOLERANCE_CENTS);
    }
}

TEST(ShapeRecipeTest, ScalaTextsDropTheRecipe)
{
    const CScaleDataset Dataset = Made(Intervals("9/8 5/4 4/3 3/2 5/3 15/8 2/1"));
    // After a Scala text of one 3/2 degree, only the foreign line is left.
    const CScalaTextsResult Result = ApplyScalaTexts(Dataset, "Fifths\n1\n3/2\n", "");
    ASSERT_TRUE(Result.IsOk()) << Result.m_strError;
    EXPECT_EQ(Result.m_Dataset.m_lstEditorSpecifics, std::list<std::string>{FOREIGN_LINE});
}

TEST(ShapeRecipeTest, ADatasetWithoutARecipeGetsNone)
{
    const CScaleDataset Dataset = PlacedScale(JustMajor());
    const CChangeResult Result = RotateScale(Dataset, 2);
    ASSERT_TRUE(Result.IsOk());
    EXPECT_TRUE(Result.m_Dataset.m_lstEditorSpecifics.empty());
}
} // namespace
} // namespace quenbar::test
