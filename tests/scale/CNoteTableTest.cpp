// What the scale window lists for each key: note names, the texts of
// frequencies, cents and steps, and the tab-separated rows for a spreadsheet.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "scale/CNoteTable.h"
#include "scale/CScaleDataset.h"
#include "scale/NoteName.h"

namespace quenbar
{
namespace
{
// Used for frequencies whose logarithm does not exist.
constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
constexpr double INF = std::numeric_limits<double>::infinity();

TEST(NoteNameTest, MiddleCIsC4WithSharpsAndOctavesBelowZero)
{
    // The octave is floor(note / 12) - 1. For INT_MIN, floor(-2147483648 / 12) = -178956971 with
    // remainder 4, which gives E and octave -178956972.
    const std::pair<long long, const char*> Cases[] = {
        {0, "C-1"},
        {1, "C#-1"},
        {11, "B-1"},
        {12, "C0"},
        {59, "B3"},
        {60, "C4"},
        {61, "C#4"},
        {66, "F#4"},
        {69, "A4"},
        {70, "A#4"},
        {127, "G9"},
        {129, "A9"},
        {-1, "B-2"},
        {-12, "C-2"},
        {-13, "B-3"},
        {132, "C10"},
        {std::numeric_limits<int>::min(), "E-178956972"}};
    for (const auto& [nNote, pszName] : Cases)
        EXPECT_EQ(NoteName(nNote), pszName) << nNote;
}

TEST(NoteTableTest, NumberTextsRoundAndSignAsShown)
{
    // Cents get two decimals and a plus sign only when they round away from zero. Values that
    // round to zero, even -0.004 or -0.0, show "0.00", and NaN gives an empty text.
    const std::pair<double, const char*> CentsCases[] = {
        {0.0, "0.00"},        {-0.0, "0.00"},       {-0.004, "0.00"},
        {0.004, "0.00"},      {0.005001, "+0.01"},  {3.8631, "+3.86"},
        {-13.6863, "-13.69"}, {1200.0, "+1200.00"}, {NaN, ""}};
    for (const auto& [dValue, pszText] : CentsCases)
        EXPECT_EQ(CNoteTable::FormatCents(dValue), pszText) << dValue;

    // Steps use two decimals without a plus sign, and -0.001 shows as "0.00" rather than a
    // negative zero.
    const std::pair<double, const char*> StepCases[] = {
        {100.0, "100.00"}, {63.157894, "63.16"}, {-0.001, "0.00"}, {-50.0, "-50.00"}, {NaN, ""}};
    for (const auto& [dValue, pszText] : StepCases)
        EXPECT_EQ(CNoteTable::FormatStep(dValue), pszText) << dValue;

    const std::pair<double, const char*> FreqCases[] = {
        {440.0, "440.000"},   {261.6255653, "261.626"}, {8.175798915643707, "8.176"},
        {1e6, "1000000.000"}, {-2.5, "-2.500"},         {INF, "inf"}};
    for (const auto& [dValue, pszText] : FreqCases)
        EXPECT_EQ(CNoteTable::FormatFreq(dValue), pszText) << dValue;
    // The largest double still has a complete text.
    EXPECT_EQ(CNoteTable::FormatFreq(std::numeric_limits<double>::max()).size(), 309u + 4u);
}

TEST(NoteTableTest, EqualTemperamentIsExactlyZeroCentsWithHundredCentSteps)
{
    // A default dataset is twelve-tone equal temperament on the identity map, so cents measured
    // from the standard pitch are exactly zero.
    const CNoteTable Table{CScaleDataset()};
    ASSERT_EQ(Table.Rows().size(), 128u);
    EXPECT_FALSE(Table.HasKeyboardMap());
    EXPECT_EQ(Table.ColumnCount(), 5);
    for (const CNoteRow& Row : Table.Rows())
    {
        EXPECT_EQ(Row.m_dCents, 0.0) << Row.m_nKey;
        EXPECT_EQ(Row.m_nNote, Row.m_nKey);
        if (Row.m_nKey == 0)
            EXPECT_TRUE(std::isnan(Row.m_dStep));
        else
            EXPECT_NEAR(Row.m_dStep, 100.0, 1e-9) << Row.m_nKey;
        // 20 Hz lies between notes 15 (19.4 Hz) and 16 (20.6 Hz).
        EXPECT_EQ(Row.m_bAudible, Row.m_nKey >= 16) << Row.m_nKey;
    }
    EXPECT_EQ(Table.CellText(69, CNoteTable::COL_FREQ), "440.000");
    EXPECT_EQ(Table.CellText(0, CNoteTable::COL_STEP), "");
    // Keys outside 0 to 127 give empty texts rather than failing.
    EXPECT_EQ(Table.CellText(128, CNoteTable::COL_KEY), "");
    EXPECT_EQ(Table.CellText(-1, CNoteTable::COL_KEY), "");
}

TEST(NoteTableTest, KeyboardMapOrLoopAddsThePlaysColumn)
{
    CScaleDataset Dataset;
    Dataset.m_nLoopSize = 12; // identity map, but a loop
    // A non-zero loop size alone is enough to show the Plays column, even though the map is the
    // identity.
    EXPECT_TRUE(CNoteTable(Dataset).HasKeyboardMap());

    Dataset.ResetKeyboardMapping();
    Dataset.m_vnKeyMap[64] = 63;
    const CNoteTable Table(Dataset);
    EXPECT_TRUE(Table.HasKeyboardMap());
    EXPECT_EQ(Table.ColumnCount(), 6);
    EXPECT_EQ(Table.Rows()[64].m_nNote, 63);
    EXPECT_EQ(Table.Rows()[64].m_dFreq, Dataset.m_vdFreq[63]);
    // Key 64 plays note 63's frequency, which is 100 cents below key 64's standard pitch.
    EXPECT_EQ(Table.CellText(64, CNoteTable::COL_CENTS), "-100.00");
    // Steps are measured between the frequencies the neighbouring keys play. Keys 63 and 64 both
    // play note 63, which gives 0, and key 65 plays note 65, which gives 200.
    EXPECT_EQ(Table.CellText(64, CNoteTable::COL_STEP), "0.00");
    EXPECT_EQ(Table.CellText(65, CNoteTable::COL_STEP), "200.00");
    EXPECT_EQ(Table.CellText(64, CNoteTable::COL_PLAYS), "63");
}

TEST(NoteTableTest, FrequenciesWithoutLogarithmLeaveCentsAndStepsEmpty)
{
    CScaleDataset Dataset;
    Dataset.m_vdFreq[10] = 0.0;
    Dataset.m_vdFreq[11] = -5.0;
    Dataset.m_vdFreq[12] = NaN;
    Dataset.m_vdFreq[13] = INF;
    const CNoteTable Table(Dataset);
    // Key 14 itself is valid, but its step is also NaN because key 13 below it has no logarithm.
    for (int nKey = 10; nKey <= 14; ++nKey)
        EXPECT_TRUE(std::isnan(Table.Rows()[nKey].m_dStep)) << nKey;
    for (int nKey = 10; nKey <= 13; ++nKey)
    {
        EXPECT_EQ(Table.CellText(nKey, CNoteTable::COL_CENTS), "") << nKey;
        EXPECT_FALSE(Table.Rows()[nKey].m_bAudible) << nKey;
    }
    // Key 14 is valid, so key 15 measures an ordinary 100-cent step from it.
    EXPECT_EQ(Table.CellText(15, CNoteTable::COL_STEP), "100.00");
    // Such keys play nothing, so they show no frequency either.
    for (int nKey = 10; nKey <= 13; ++nKey)
    {
        EXPECT_TRUE(std::isnan(Table.Rows()[nKey].m_dFreq)) << nKey;
        EXPECT_EQ(Table.CellText(nKey, CNoteTable::COL_FREQ), "") << nKey;
    }
    EXPECT_EQ(Table.CellText(14, CNoteTable::COL_FREQ), "18.354");
}

TEST(NoteTableTest, KeysMappedBeyondAShortTablePlayNothing)
{
    CScaleDataset Dataset;
    Dataset.m_vdFreq.resize(64);
    const CNoteTable Table(Dataset);
    EXPECT_EQ(Table.CellText(63, CNoteTable::COL_FREQ), "311.127");
    // Key 64 maps to note 64, which lies past the 64-entry frequency table.
    EXPECT_EQ(Table.CellText(64, CNoteTable::COL_FREQ), "");
    EXPECT_EQ(Table.CellText(64, CNoteTable::COL_CENTS), "");
    EXPECT_FALSE(Table.Rows()[64].m_bAudible);
}

TEST(NoteTableTest, TabSeparatedRowsComeInTableOrderOnceWithAHeader)
{
    CScaleDataset Dataset;
    Dataset.m_vdFreq[61] = 275.0;
    const CNoteTable Plain(Dataset);
    // The keys are listed in ascending order, each only once, and 500 and -1 are dropped. Key 61
    // at 275 Hz is 1200 * log2(275 / 277.18) = -13.69 cents, which makes the steps from 60 and to
    // 62 come to 86.31 and 113.69.
    EXPECT_EQ(Plain.TabSeparatedText({62, 60, 61, 60, 500, -1}), "Note\tName\tHz\tCents\tStep\n"
                                                                 "60\tC4\t261.626\t0.00\t100.00\n"
                                                                 "61\tC#4\t275.000\t-13.69\t86.31\n"
                                                                 "62\tD4\t293.665\t0.00\t113.69\n");
    EXPECT_EQ(Plain.TabSeparatedText({}), "Note\tName\tHz\tCents\tStep\n");

    Dataset.m_nLoopSize = 12;
    Dataset.m_vnKeyMap[0] = 1;
    // With loop size 12, key 12 uses entry 0 of the map plus 12 and plays note 13. Key 11 plays
    // note 11, so key 12's step is 200. Key 0 has no step, so its Step cell is empty.
    EXPECT_EQ(CNoteTable(Dataset).TabSeparatedText({0, 12}),
              "Note\tName\tHz\tCents\tStep\tPlays\n"
              "0\tC-1\t8.662\t+100.00\t\t1\n"
              "12\tC0\t17.324\t+100.00\t200.00\t13\n");
}

TEST(NoteTableTest, EmptyTableHasNoRows)
{
    const CNoteTable Table;
    EXPECT_TRUE(Table.Rows().empty());
    // Even with no rows, the header line is still written.
    EXPECT_EQ(Table.TabSeparatedText({0, 1}), "Note\tName\tHz\tCents\tStep\n");
}
} // namespace
} // namespace quenbar
