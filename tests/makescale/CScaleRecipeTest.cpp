/*
 * Tests CScaleRecipe, the settings from which Make builds a named, described scale dataset. The
 * tests cover the names and descriptions, the error sentences, and the round trip through
 * "Quenbar." key = value lines kept among a dataset's editor-specific lines. Small builders fill
 * one recipe per generator and leave the other fields at their defaults, which the expected texts
 * show as degree 0 on key 60 at 261.6255653 Hz. FromLines must read back what ToLines wrote, pass
 * over other programs' lines and refuse the whole recipe for any faulty line of its own. The
 * second namespace block checks WriteTo, ReadFrom, RemoveFrom and Describes on a made dataset.
 */
#include <gtest/gtest.h>

#include "makescale/CScaleRecipe.h"

namespace quenbar::test
{
namespace
{
// Only steps and period are set, so the default generator must be the equal division one, as the
// "equal" line written for Equal(19) confirms.
CScaleRecipe Equal(int nSteps, const char* pszPeriod = "2/1")
{
    CScaleRecipe Recipe;
    Recipe.m_nSteps = nSteps;
    Recipe.m_strPeriod = pszPeriod;
    return Recipe;
}

// Stacks 3/2 five times up and once down, within the period 2/1 that the name shows though it is
// not set here.
CScaleRecipe Rank2()
{
    CScaleRecipe Recipe;
    Recipe.m_eGenerator = EGenerator::RANK2;
    Recipe.m_strGenerator = "3/2";
    Recipe.m_nUp = 5;
    Recipe.m_nDown = 1;
    return Recipe;
}

// Fills both the interval list and the preset, so one builder serves four generators; the
// generator decides which field counts. The interval list mixes a comma and a double space as
// separators.
CScaleRecipe Of(EGenerator eGenerator)
{
    CScaleRecipe Recipe;
    Recipe.m_eGenerator = eGenerator;
    Recipe.m_strIntervals = "9/8, 5/4  4/3 3/2 5/3 15/8 2/1";
    Recipe.m_strPreset = "werckmeister3";
    return Recipe;
}

// An empty period makes steps without a period, and the name then leaves the period out.
CScaleRecipe Steps(const char* pszStep, const char* pszPeriod)
{
    CScaleRecipe Recipe;
    Recipe.m_strStep = pszStep;
    Recipe.m_strPeriod = pszPeriod;
    return Recipe;
}

::testing::AssertionResult Named(const CScaleRecipe& Recipe, const std::string& strName,
                                 const std::string& strDescription)
{
    // Make reports failure through m_bOk with the sentence in m_strError, and the check stops
    // there before comparing texts.
    const CMadeScale Made = Recipe.Make();
    if (!Made.m_bOk)
        return ::testing::AssertionFailure() << Made.m_strError;
    if (Made.m_Dataset.m_strName != strName)
        return ::testing::AssertionFailure() << "named " << Made.m_Dataset.m_strName;
    if (Made.m_Dataset.m_strDescription != strDescription)
        return ::testing::AssertionFailure() << "described " << Made.m_Dataset.m_strDescription;
    return ::testing::AssertionSuccess();
}

TEST(CScaleRecipeTest, NamesAndDescribesHowTheScaleWasMade)
{
    // A description is the name, a full stop, and where degree 0 sits. "division" turns singular
    // for one step.
    EXPECT_TRUE(Named(Equal(19), "19 equal divisions of 2/1",
                      "19 equal divisions of 2/1. Degree 0 on key 60 at 261.6255653 Hz."));
    EXPECT_TRUE(Named(Equal(1, "3/1"), "1 equal division of 3/1",
                      "1 equal division of 3/1. Degree 0 on key 60 at 261.6255653 Hz."));
    EXPECT_TRUE(Named(Steps("88.0", ""), "Equal steps of 88.0",
                      "Equal steps of 88.0. Degree 0 on key 60 at 261.6255653 Hz."));
    EXPECT_TRUE(Named(Steps("88.0", "2/1"), "Equal steps of 88.0, period 2/1",
                      "Equal steps of 88.0, period 2/1. Degree 0 on key 60 at 261.6255653 Hz."));
    EXPECT_TRUE(Named(Rank2(), "Rank-2: 3/2 up 5, down 1, period 2/1",
                      "Rank-2: 3/2 up 5, down 1, period 2/1. Degree 0 on key 60 at 261.6255653 "
                      "Hz."));
    // Separators collapse to single spaces in the name, and the description adds that the last
    // interval is the period.
    EXPECT_TRUE(Named(Of(EGenerator::INTERVALS), "Intervals 9/8 5/4 4/3 3/2 5/3 15/8 2/1",
                      "Intervals 9/8 5/4 4/3 3/2 5/3 15/8 2/1, the last one the period. Degree 0 "
                      "on key 60 at 261.6255653 Hz."));
    EXPECT_TRUE(Named(Of(EGenerator::HARMONICS), "Harmonics 8 to 16",
                      "Harmonics 8 to 16 of the harmonic series, period 16/8. Degree 0 on key 60 "
                      "at 261.6255653 Hz."));
    EXPECT_TRUE(Named(Of(EGenerator::SUBHARMONICS), "Subharmonics 8 to 16",
                      "Subharmonics 8 to 16 of the subharmonic series, period 16/8. Degree 0 on "
                      "key 60 at 261.6255653 Hz."));
    // With a reference key set, the description ends with that key at its frequency (key 69 at 415
    // Hz) in place of the base frequency. The preset brings its own name and description.
    CScaleRecipe Werckmeister = Of(EGenerator::PRESET);
    Werckmeister.m_nReferenceKey = 69;
    Werckmeister.m_dReferenceFreq = 415.0;
    EXPECT_TRUE(Named(Werckmeister, "Werckmeister III",
                      "Werckmeister III: C-G, G-D, D-A and B-F# narrowed by 1/4 Pythagorean "
                      "comma; C on degree 0. Degree 0 on key 60, key 69 at 415 Hz."));
    // m_strName replaces the name only. The description still tells how the scale was made.
    CScaleRecipe Renamed = Equal(31);
    Renamed.m_strName = "Huygens";
    EXPECT_TRUE(Named(Renamed, "Huygens",
                      "31 equal divisions of 2/1. Degree 0 on key 60 at 261.6255653 Hz."));
    // Leading blanks are dropped, and this twelve-interval list is cut after its ninth interval
    // with " ...".
    CScaleRecipe Long = Of(EGenerator::INTERVALS);
    Long.m_strIntervals = std::string(40, ' ') + "100.0 200.0 300.0 400.0 500.0 600.0 700.0 "
                                                 "800.0 900.0 1000.0 1100.0 1200.0";
    EXPECT_EQ(Long.MakeName(),
              "Intervals 100.0 200.0 300.0 400.0 500.0 600.0 700.0 800.0 900.0 ...");
}

TEST(CScaleRecipeTest, ReportsTheFaultyField)
{
    // The messages name the faulty field and its allowed range or form. A sentence from interval
    // parsing is prefixed with the field, as in "Period:" and "Generator:".
    const auto Fails = [](const CScaleRecipe& Recipe) { return Recipe.Make().m_strError; };
    EXPECT_EQ(Fails(Equal(0)), "The number of steps is 0: it must be 1 to 100000.");
    EXPECT_EQ(Fails(Equal(12, "x")),
              "Period: \"x\" is not an interval: write cents with a dot (701.955), a ratio (3/2), "
              "an integer (2) or steps of an equal division (7\\12, 1\\13<3>).");
    // An empty period serves for equal steps but not for equal divisions, which need something to
    // divide.
    EXPECT_EQ(Fails(Equal(12, "")), "Equal divisions need a period to divide, such as 2/1.");
    CScaleRecipe BadKey = Equal(12);
    BadKey.m_nBaseKey = 128;
    EXPECT_EQ(Fails(BadKey), "The base key 128 is no key: keys run from 0 to 127.");
    CScaleRecipe BadFreq = Equal(12);
    BadFreq.m_dBaseFreq = 0.0;
    EXPECT_EQ(Fails(BadFreq),
              "The base frequency 0 Hz is not a positive frequency that a tuning file can hold.");
    CScaleRecipe BadGenerator = Rank2();
    BadGenerator.m_strGenerator = "-3/2";
    EXPECT_EQ(Fails(BadGenerator),
              "Generator: The ratio \"-3/2\" is not positive: a ratio must be above 0.");
}

TEST(CScaleRecipeTest, LinesGiveTheRecipeBack)
{
    // The quotes and trailing backslash in the name test escaping: each is written with a
    // backslash before it, as the expected Name line shows.
    CScaleRecipe Named = Rank2();
    Named.m_strName = "A \"quoted\" name\\";
    Named.m_nReferenceKey = 69;
    Named.m_dReferenceFreq = 432.1;
    // The base frequency 1/3 has no short decimal form. The exact frequency comparison below
    // therefore needs BaseFreq written with enough digits to rebuild the same double.
    CScaleRecipe Odd = Steps("1\\13<3>", "");
    Odd.m_dBaseFreq = 1.0 / 3.0;
    Odd.m_nBaseKey = 0;
    for (const CScaleRecipe& Recipe :
         {Equal(19), Equal(13, "3/1"), Steps("88.0", "2/1"), Odd, Rank2(), Named,
          Of(EGenerator::INTERVALS), Of(EGenerator::HARMONICS), Of(EGenerator::SUBHARMONICS),
          Of(EGenerator::PRESET)})
    {
        const std::list<std::string> lstLines = Recipe.ToLines();
        const std::optional<CScaleRecipe> Back = CScaleRecipe::FromLines(lstLines);
        ASSERT_TRUE(Back) << lstLines.front();
        // The read-back recipe must write the same lines and make frequencies equal to the last
        // bit, not within a tolerance.
        EXPECT_EQ(Back->ToLines(), lstLines);
        EXPECT_EQ(Back->Make().m_Dataset.m_vdFreq, Recipe.Make().m_Dataset.m_vdFreq);
        EXPECT_EQ(Back->MakeName(), Recipe.MakeName());
    }
    // Lines come in a fixed order, and only the fields of the chosen generator are written.
    // ReferenceKey, ReferenceFreq and Name appear only when set.
    EXPECT_EQ(Equal(19).ToLines(),
              (std::list<std::string>{"Quenbar.Generator = \"equal\"", "Quenbar.Steps = 19",
                                      "Quenbar.Period = \"2/1\"", "Quenbar.BaseKey = 60",
                                      "Quenbar.BaseFreq = 261.6255653"}));
    EXPECT_EQ(
        Named.ToLines(),
        (std::list<std::string>{"Quenbar.Generator = \"rank2\"", "Quenbar.RankGenerator = \"3/2\"",
                                "Quenbar.Up = 5", "Quenbar.Down = 1", "Quenbar.Period = \"2/1\"",
                                "Quenbar.BaseKey = 60", "Quenbar.ReferenceKey = 69",
                                "Quenbar.ReferenceFreq = 432.1",
                                "Quenbar.Name = \"A \\\"quoted\\\" name\\\\\""}));
}

// Lines of another program pass; a faulty line of ours means no recipe.
TEST(CScaleRecipeTest, BrokenLinesGiveNoRecipe)
{
    // Keys match regardless of case, leading blanks and spaces around '='. Comments, lines of
    // other prefixes and lines without '=' are passed over.
    const std::list<std::string> lstGood = {"Other.Setting = 5",
                                            "; a comment",
                                            "quenbar.generator = \"equal\"",
                                            "  Quenbar.Steps=19",
                                            "garbage without equals",
                                            "Quenbar.Period = \"2/1\"",
                                            "Quenbar.BaseKey = 60",
                                            "Quenbar.BaseFreq = 261.6255653"};
    const std::optional<CScaleRecipe> Good = CScaleRecipe::FromLines(lstGood);
    ASSERT_TRUE(Good);
    EXPECT_EQ(*Good, Equal(19));

    // Puts strInstead in place of every good line holding strGone and says whether a recipe still
    // comes out.
    const auto Without = [&lstGood](const std::string& strGone, const std::string& strInstead)
    {
        std::list<std::string> lstLines;
        for (const std::string& strLine : lstGood)
            lstLines.push_back(strLine.find(strGone) == std::string::npos ? strLine : strInstead);
        return CScaleRecipe::FromLines(lstLines).has_value();
    };
    // Any of these refuses the recipe: a missing, zero, non-numeric, overflowing or fractional
    // step count; an unknown key of ours; and a second Steps line.
    EXPECT_FALSE(Without("Steps", ""));
    EXPECT_FALSE(Without("Steps", "Quenbar.Steps = 0"));
    EXPECT_FALSE(Without("Steps", "Quenbar.Steps = nineteen"));
    EXPECT_FALSE(Without("Steps", "Quenbar.Steps = 99999999999999999999"));
    EXPECT_FALSE(Without("Steps", "Quenbar.Steps = 19.5"));
    EXPECT_FALSE(Without("Steps", "Quenbar.Colour = \"blue\""));
    EXPECT_FALSE(Without("Other", "Quenbar.Steps = 19"));
    // Also refused: an unknown, unquoted or unclosed generator string; a period of 1/1 or one
    // given unquoted; a key beyond 127; a negative or overflowing base frequency; and a missing
    // base frequency.
    EXPECT_FALSE(Without("generator", "Quenbar.Generator = \"magic\""));
    EXPECT_FALSE(Without("generator", "Quenbar.Generator = equal"));
    EXPECT_FALSE(Without("generator", "Quenbar.Generator = \"equal"));
    EXPECT_FALSE(Without("Period", "Quenbar.Period = \"1/1\""));
    EXPECT_FALSE(Without("Period", "Quenbar.Period = 2"));
    EXPECT_FALSE(Without("BaseKey", "Quenbar.BaseKey = 200"));
    EXPECT_FALSE(Without("BaseFreq", "Quenbar.BaseFreq = -1"));
    EXPECT_FALSE(Without("BaseFreq", "Quenbar.BaseFreq = 1e999"));
    EXPECT_FALSE(Without("BaseFreq", "Quenbar.ReferenceKey = 69"));
    EXPECT_FALSE(Without("BaseFreq", "Quenbar.Steps = 19"));
    // No lines, or only another program's lines, give no recipe, and the prefix counts only when a
    // dot follows it.
    EXPECT_FALSE(CScaleRecipe::FromLines({}));
    EXPECT_FALSE(CScaleRecipe::FromLines({"Other.Generator = \"equal\""}));
    EXPECT_TRUE(CScaleRecipe::IsRecipeLine("QUENBAR.Anything = 1"));
    EXPECT_FALSE(CScaleRecipe::IsRecipeLine("Quenbarx.Anything = 1"));
}
} // namespace
} // namespace quenbar::test

namespace quenbar::test
{
namespace
{
// Make stores the recipe's own lines in the dataset, so ReadFrom recovers an equal recipe and
// Describes holds for it.
TEST(CScaleRecipeDatasetTest, TheMadeScaleCarriesItsRecipeBesideOtherLines)
{
    CScaleRecipe Recipe;
    Recipe.m_nSteps = 19;
    CMadeScale Made = Recipe.Make();
    ASSERT_TRUE(Made.m_bOk);
    EXPECT_EQ(Made.m_Dataset.m_lstEditorSpecifics, Recipe.ToLines());
    EXPECT_EQ(CScaleRecipe::ReadFrom(Made.m_Dataset), Recipe);
    EXPECT_TRUE(Recipe.Describes(Made.m_Dataset));

    // Another program's lines stay, in their order; ours are replaced.
    Made.m_Dataset.m_lstEditorSpecifics = {"Other.A = 1", "Quenbar.Steps = 5", "Other.B = 2"};
    CScaleRecipe Rank2;
    Rank2.m_eGenerator = EGenerator::RANK2;
    // WriteTo drops every Quenbar line, keeps the others in order and appends the new recipe's
    // lines after them.
    Rank2.WriteTo(Made.m_Dataset);
    std::list<std::string> lstExpected = {"Other.A = 1", "Other.B = 2"};
    lstExpected.splice(lstExpected.end(), Rank2.ToLines());
    EXPECT_EQ(Made.m_Dataset.m_lstEditorSpecifics, lstExpected);
    EXPECT_EQ(CScaleRecipe::ReadFrom(Made.m_Dataset), Rank2);
    // Describes fails here because the keys still hold the 19-step scale, which the rank-2 recipe
    // does not make.
    EXPECT_FALSE(Rank2.Describes(Made.m_Dataset));
    // RemoveFrom strips only our lines, after which ReadFrom finds no recipe.
    CScaleRecipe::RemoveFrom(Made.m_Dataset);
    EXPECT_EQ(Made.m_Dataset.m_lstEditorSpecifics,
              (std::list<std::string>{"Other.A = 1", "Other.B = 2"}));
    EXPECT_FALSE(CScaleRecipe::ReadFrom(Made.m_Dataset));
}
} // namespace
} // namespace quenbar::test
