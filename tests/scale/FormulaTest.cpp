// Functional tuning formulas: text in both directions, the note-index checks,
// and the evaluation into the frequency table.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "scale/CScaleDataset.h"
#include "scale/CTuningFormula.h"
#include "scale/TuningMath.h"

namespace quenbar
{
namespace
{
// Parses strText at nNote and compares the text it writes back.
::testing::AssertionResult ParsesAs(int nNote, const std::string& strText,
                                    const std::string& strWritten)
{
    // The note is set before Parse because the checks on relative operands and counts depend on
    // it. The check below confirms that Parse leaves the note unchanged.
    CTuningFormula Formula;
    Formula.m_nNote = nNote;
    if (!Formula.Parse(strText))
        return ::testing::AssertionFailure() << "'" << strText << "' at " << nNote << " refused";
    if (Formula.m_nNote != nNote)
        return ::testing::AssertionFailure() << "the note changed to " << Formula.m_nNote;
    if (Formula.ToText() != strWritten)
        return ::testing::AssertionFailure()
               << "'" << strText << "' written as '" << Formula.ToText() << "'";
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult IsRefused(int nNote, const std::string& strText)
{
    CTuningFormula Formula;
    Formula.m_nNote = nNote;
    if (Formula.Parse(strText))
        return ::testing::AssertionFailure()
               << "'" << strText << "' at " << nNote << " accepted as '" << Formula.ToText() << "'";
    return ::testing::AssertionSuccess();
}

CTuningFormula Parsed(int nNote, const std::string& strText)
{
    CTuningFormula Formula;
    Formula.m_nNote = nNote;
    EXPECT_TRUE(Formula.Parse(strText)) << strText;
    return Formula;
}

// Gives the default 128-entry table of a fresh dataset, so each test starts from its own copy.
std::vector<double> EqualTemperament()
{
    CScaleDataset Dataset;
    return Dataset.m_vdFreq;
}

// The written text is canonical. Terms come out in the order "#", "*", "/", "%", "+", "~" whatever
// order they were read in. A later term of the same kind replaces an earlier one ("*2*3" gives
// "*3."). A "!" term drops the others. Identity terms such as "#>0" and "~0" write nothing.
TEST(FormulaTest, TextReadsAndWritesBack)
{
    struct
    {
        int nNote;
        const char* pszText;
        const char* pszWritten;
    } const CASES[] = {
        {60, "", ""},
        {60, " # = 6 0 ", "#=60"},
        {60, "#=60", "#=60"},
        {5, "*2 #=0", "#=0 *2."},
        {69, "!440 *2", "!440."},
        {69, "*3 !440", "!440."},
        {60, "%1200", "%1200."},
        {60, "+5", "+5."},
        {60, "+=60", "+=60"},
        {60, "*2*3", "*3."},
        {60, "#>-12", "#>-12"},
        {60, "#>0", ""},
        {60, "#440", "#440."},
        {60, "/1.5", "/1.5"},
        {60, "*0.1", "*0.10000000000000001"},
        {60, "%0.05", "%5.0000000000000003e-002"},
        {60, "+0.01", "+1.e-002"},
        {60, "*1e20", "*1.e+020"},
        {60, "%-12", "%-12."},
        {60, "~0", ""},
        {60, "~1", "~1"},
        {10, "~-3", "~-3"},
        {100, "~200", "~999"},
        {100, "~-200", "~-999"},
        {100, "~99999999999", "~999"},
        {100, "~-99999999999", "~-999"},
        {0, "~-1", "~-999"},
        {126, "~1", "~1"},
        {127, "~1", "~999"},
        {127, "~2", "~999"},
        {69, "!0", ""},
        {69, "!-5", ""},
        {69, "!440 garbage after it", "!440."},
        {60, "~5 %100 +1 /2 *3 #=1", "#=1 *3. /2. %100. +1. ~5"},
        {60, "\t#=1\n*3\r", "#=1 *3."},
        {60, "/-0", "/-0."},
        {60, "*-0.0 #-0", "#-0. *-0."},
        {60, "/0", "/0."},
    };
    // "#=" and "#>" take note numbers, written without a point, while a bare "#" takes a
    // frequency. A count that reaches an end of the table becomes ±999: at note 126 "~1" stays,
    // but at 127 it becomes "~999".
    for (const auto& Case : CASES)
        EXPECT_TRUE(ParsesAs(Case.nNote, Case.pszText, Case.pszWritten));
}

TEST(FormulaTest, RefusesWhatIsNoFormula)
{
    struct
    {
        int nNote;
        const char* pszText;
    } const CASES[] = {
        {60, "x2"},      {60, "2*3"},
        {60, "#=5 & 1"}, {60, "*"},
        {60, "#"},       {60, "%x"},
        {60, "#="},      {60, "#>x"},
        {60, "~"},       {60, "+"},
        {60, "!"},       {60, "!x"},
        {60, "*inf"},    {60, "*nan"},
        {60, "*1e999"},  {60, "#=128"},
        {60, "+=-1"},    {127, "#>1"},
        {0, "#>-1"},     {127, "#>1 ~-5"},
        {120, "#>5 ~4"}, {5, "#>-6 ~-1"},
        {5, "+>-1 ~-6"}, {60, "*0x10"},
        {60, "~1.5"},    {60, "#=99999999999"},
    };
    // A relative operand that leaves the table is refused for any note the count covers. At 120,
    // "#>5 ~4" reaches note 128, while "#>5 ~2" in the next test stops at 126 and is accepted.
    for (const auto& Case : CASES)
        EXPECT_TRUE(IsRefused(Case.nNote, Case.pszText));
}

TEST(FormulaTest, RelativeOperandMayReachEveryCoveredNote)
{
    EXPECT_TRUE(ParsesAs(120, "#>5 ~2", "#>5 ~2"));
    EXPECT_TRUE(ParsesAs(5, "#>-5 ~-1", "#>-5 ~-1"));
    // "~200" reaches the end of the table: every note from 1 up must have a note below.
    EXPECT_TRUE(ParsesAs(1, "#>-1 ~200", "#>-1 ~999"));
    // At note 0 the same formula is refused, because the first note it covers has no note below
    // it.
    EXPECT_TRUE(IsRefused(0, "#>-1 ~200"));
}

TEST(FormulaTest, ResetKeepsTheNote)
{
    CTuningFormula Formula = Parsed(42, "#=1 *2 /3 %4 +5 ~6");
    // Reset puts every term back to the identity but keeps m_nNote, so the formula stays tied to
    // its note and writes as empty text.
    Formula.Reset();
    EXPECT_EQ(Formula.m_nNote, 42);
    CTuningFormula Identity;
    Identity.m_nNote = 42;
    EXPECT_EQ(Formula, Identity);
    EXPECT_EQ(Formula.ToText(), "");
}

TEST(FormulaTest, IdentityLeavesTheTableAlone)
{
    std::vector<double> vdFreq = EqualTemperament();
    const std::vector<double> vdBefore = vdFreq;
    Parsed(60, "").ApplyTo(vdFreq);
    // "!-5" is accepted by Parse, writes as nothing and, like the empty formula, changes no entry.
    Parsed(60, "!-5").ApplyTo(vdFreq);
    EXPECT_EQ(vdFreq, vdBefore);
}

TEST(FormulaTest, CentsDoubleTheNote)
{
    std::vector<double> vdFreq = EqualTemperament();
    const double dBefore = vdFreq[60];
    // 1200 cents is one octave, a factor of 2 raised to 1200/1200, which is 2.
    Parsed(60, "%1200").ApplyTo(vdFreq);
    EXPECT_DOUBLE_EQ(vdFreq[60], 2.0 * dBefore);
}

TEST(FormulaTest, ComputesAllTermsInOrder)
{
    std::vector<double> vdFreq = EqualTemperament();
    const double dNote1 = vdFreq[1];
    const double dNote60 = vdFreq[60];
    Parsed(5, "#=1 *3 /2 %1200 +=60").ApplyTo(vdFreq);
    // Traced in order: note 1's value, times 3, divided by 2, then 1200 cents (a factor of 2),
    // then note 60's value added, which gives 2 × (f1 × 3 / 2) + f60.
    EXPECT_DOUBLE_EQ(vdFreq[5], 2.0 * (dNote1 * 3.0 / 2.0) + dNote60);
    Parsed(6, "#440 +5").ApplyTo(vdFreq);
    // "#440" starts from an absolute 440 and "+5" adds 5, giving 445.
    EXPECT_DOUBLE_EQ(vdFreq[6], 445.0);
}

TEST(FormulaTest, LaterNotesSeeTheNewValuesOfEarlierOnes)
{
    std::vector<double> vdFreq = EqualTemperament();
    const double dNote59 = vdFreq[59];
    const double dNote65 = vdFreq[65];
    Parsed(60, "#>-1 *1.5 ~5").ApplyTo(vdFreq);
    // The count 5 covers notes 60 to 64, and each takes 1.5 times the note below it. Each note
    // reads the value just written, so note 64 ends at 1.5^5 times the old note 59, and note 65 is
    // untouched.
    EXPECT_DOUBLE_EQ(vdFreq[64], std::pow(1.5, 5) * dNote59);
    EXPECT_EQ(vdFreq[65], dNote65);
}

TEST(FormulaTest, NegativeCountRunsDownward)
{
    std::vector<double> vdFreq = EqualTemperament();
    const double dNote11 = vdFreq[11];
    const double dNote7 = vdFreq[7];
    Parsed(10, "#>1 *2 ~-3").ApplyTo(vdFreq);
    // The count runs down from note 10 over three notes, each taking twice the note above it: 10
    // gets 2×f11, 9 gets 4×f11 and 8 gets 8×f11. Note 7 lies outside the count.
    EXPECT_DOUBLE_EQ(vdFreq[10], 2.0 * dNote11);
    EXPECT_DOUBLE_EQ(vdFreq[8], 8.0 * dNote11);
    EXPECT_EQ(vdFreq[7], dNote7);
}

TEST(FormulaTest, SaturatedCountsStopAtTheEdges)
{
    std::vector<double> vdFreq = EqualTemperament();
    // "~200" at note 100 is cut at the table's end, so notes 100 to 127 all get the absolute 1.0
    // and note 99 keeps its value. The downward case below fills notes 0 to 100.
    Parsed(100, "#1 ~200").ApplyTo(vdFreq);
    for (int n = 100; n < NOTE_COUNT; ++n)
        EXPECT_EQ(vdFreq[static_cast<std::size_t>(n)], 1.0) << n;
    EXPECT_NE(vdFreq[99], 1.0);

    vdFreq = EqualTemperament();
    Parsed(100, "#2 ~-200").ApplyTo(vdFreq);
    for (int n = 0; n <= 100; ++n)
        EXPECT_EQ(vdFreq[static_cast<std::size_t>(n)], 2.0) << n;
    EXPECT_NE(vdFreq[101], 2.0);
}

TEST(FormulaTest, RescaleKeepsTheRatios)
{
    std::vector<double> vdFreq = EqualTemperament();
    const double dRatio = vdFreq[81] / vdFreq[69];
    // Note 69 is set to 432, and the ratio of note 81 to note 69 is kept, so note 81 moves by the
    // same factor.
    Parsed(69, "!432").ApplyTo(vdFreq);
    EXPECT_DOUBLE_EQ(vdFreq[69], 432.0);
    EXPECT_DOUBLE_EQ(vdFreq[81] / vdFreq[69], dRatio);
}

TEST(FormulaTest, ZeroDivisorGivesInfinityWithoutComplaint)
{
    std::vector<double> vdFreq = EqualTemperament();
    // Division follows IEEE arithmetic: a positive frequency over +0 gives +infinity, and neither
    // Parse nor ApplyTo reports it.
    Parsed(60, "/0").ApplyTo(vdFreq);
    EXPECT_TRUE(std::isinf(vdFreq[60]));
}

TEST(FormulaTest, NegativeZeroDivisorKeepsItsSignInTheText)
{
    // Found by fuzzing: "/-0" written as "/0." turned -infinity into +infinity.
    const CTuningFormula Formula = Parsed(60, "/-0");
    // Reads back the text the formula writes, which the text table shows as "/-0.", so both tables
    // must end at the same infinity.
    const CTuningFormula ReadBack = Parsed(60, Formula.ToText());
    std::vector<double> vdFirst = EqualTemperament();
    std::vector<double> vdSecond = EqualTemperament();
    Formula.ApplyTo(vdFirst);
    ReadBack.ApplyTo(vdSecond);
    EXPECT_EQ(vdFirst[60], -std::numeric_limits<double>::infinity());
    EXPECT_EQ(vdSecond[60], vdFirst[60]);
}

TEST(FormulaTest, HandMadeFormulasNeverReadOutsideTheTable)
{
    // ApplyTo is public: a formula that Parse would refuse must still do no harm.
    std::vector<double> vdFreq = EqualTemperament();
    const std::vector<double> vdBefore = vdFreq;
    CTuningFormula Formula;
    Formula.m_nNote = 60;
    // Note 100000 lies far outside the 128 entries, so the table must not be read there.
    Formula.m_Param1 = CFormulaParam(PARAM_ABS_NOTE, 100000, 0.0);
    Formula.ApplyTo(vdFreq);
    // An offset of INT_MAX from note 60 has a sum that does not fit in an int.
    Formula.m_Param1 = CFormulaParam(PARAM_REL_NOTE, std::numeric_limits<int>::max(), 0.0);
    Formula.ApplyTo(vdFreq);
    Formula.m_Param1 = CFormulaParam();
    // A note at INT_MAX and a count at INT_MIN take the count loop to both integer extremes.
    Formula.m_nNote = std::numeric_limits<int>::max();
    Formula.m_nCount = std::numeric_limits<int>::min();
    Formula.ApplyTo(vdFreq);
    EXPECT_EQ(vdFreq, vdBefore);

    std::vector<double> vdShort(3, 1.0);
    // A formula for note 1 on a three-entry table leaves every entry at 1.0, so ApplyTo changes
    // nothing on a table shorter than the full one.
    Parsed(1, "*2").ApplyTo(vdShort);
    EXPECT_EQ(vdShort, std::vector<double>(3, 1.0));
}

TEST(FormulaTest, ParseSaturatesWithoutOverflow)
{
    // A count that saturated at the 32-bit limit, at a note near either end.
    CTuningFormula Formula;
    Formula.m_nNote = 127;
    // At note 127 a count of INT_MAX passes the top and is stored as 999. At note 0, INT_MIN
    // passes the bottom and becomes -999.
    ASSERT_TRUE(Formula.Parse("~2147483647"));
    EXPECT_EQ(Formula.m_nCount, 999);
    Formula.m_nNote = 0;
    ASSERT_TRUE(Formula.Parse("~-2147483648"));
    EXPECT_EQ(Formula.m_nCount, -999);
}

TEST(FormulaTest, WritableOnlyWhenTheTextReadsBackTheSame)
{
    EXPECT_TRUE(Parsed(60, "#=1 *3 /2 %100 +5 ~4").IsWritable());
    EXPECT_TRUE(Parsed(69, "!440").IsWritable());

    CTuningFormula Formula = Parsed(60, "*2");
    // IsWritable is false when the text could not read back as the same formula. Parse refuses
    // infinity and NaN ("*inf", "*nan"), and it refuses note 200, note 128 and the unknown kind 7.
    Formula.m_dMul = std::numeric_limits<double>::infinity();
    EXPECT_FALSE(Formula.IsWritable());
    Formula = Parsed(60, "+5");
    Formula.m_Param2.m_dValue = std::nan("");
    EXPECT_FALSE(Formula.IsWritable());
    Formula = Parsed(60, "#=1");
    Formula.m_Param1.m_nNote = 200;
    EXPECT_FALSE(Formula.IsWritable());
    Formula = Parsed(60, "#=1");
    Formula.m_nNote = 128;
    EXPECT_FALSE(Formula.IsWritable());
    Formula = Parsed(60, "#=1");
    Formula.m_Param1.m_nKind = 7;
    EXPECT_FALSE(Formula.IsWritable());
    // The text of the rescale form has no count: one that rescales twice would
    // read back as one that rescales once.
    Formula = Parsed(60, "!440");
    Formula.m_nCount = 2;
    EXPECT_FALSE(Formula.IsWritable());
}

TEST(FormulaTest, AddFormulaAppliesAndKeeps)
{
    CScaleDataset Dataset;
    // AddFormula stores each formula and applies it at once, in order. The second formula copies
    // note 60 after the first has doubled it, so notes 60 and 61 end equal, at twice the plain
    // value.
    Dataset.AddFormula(Parsed(60, "%1200"));
    Dataset.AddFormula(Parsed(61, "#=60"));
    ASSERT_EQ(Dataset.m_lstFormulas.size(), 2u);
    EXPECT_EQ(Dataset.m_lstFormulas.front().ToText(), "%1200.");
    EXPECT_EQ(Dataset.m_lstFormulas.back().m_nNote, 61);
    EXPECT_EQ(Dataset.m_vdFreq[61], Dataset.m_vdFreq[60]);
    CScaleDataset Plain;
    EXPECT_DOUBLE_EQ(Dataset.m_vdFreq[60], 2.0 * Plain.m_vdFreq[60]);
}
} // namespace
} // namespace quenbar
