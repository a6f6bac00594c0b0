/*
 * Checks the equal-temperament grid that a CScaleDataset builds, the cents conversions, and how
 * MapKeyboardNote turns a key into a note through the key map and loop size. A default dataset has
 * 12 steps to the octave with note 69 at 440 Hz. Frequencies are compared exactly where the
 * arithmetic is exact or where the order of operations is itself being pinned, and with a
 * tolerance elsewhere. FreqOf is the single way the tests read the table.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cmath>

#include "scale/CScaleDataset.h"
#include "scale/TuningMath.h"

namespace quenbar
{
namespace
{
// Uses at(), so a note outside the table throws instead of reading past the vector.
double FreqOf(const CScaleDataset& Dataset, int nNote)
{
    return Dataset.m_vdFreq.at(static_cast<std::size_t>(nNote));
}

// Each entry is 440 Hz halved or doubled by whole octaves from note 69, e.g. note 9 is five
// octaves down: 440 / 32 = 13.75. Powers of two are exact, so EXPECT_EQ applies.
TEST(TuningMathTest, DefaultGridHitsTheOctavesOfA440Exactly)
{
    const CScaleDataset Dataset;
    const std::pair<int, double> Cases[] = {
        {9, 13.75},  {21, 27.5},  {33, 55.0},   {45, 110.0},   {57, 220.0},
        {69, 440.0}, {81, 880.0}, {93, 1760.0}, {105, 3520.0}, {117, 7040.0},
    };
    for (const auto& [nNote, dFreq] : Cases)
        EXPECT_EQ(FreqOf(Dataset, nNote), dFreq) << "note " << nNote;
    EXPECT_DOUBLE_EQ(FreqOf(Dataset, 0), NOTE0_FREQ);
    EXPECT_NEAR(FreqOf(Dataset, 60), 261.6255653, 1e-7);
}

TEST(TuningMathTest, GridMultipliesByTheTwelfth)
{
    // Dividing the steps by 12 instead would give ...463 for note 55.
    EXPECT_EQ(FreqOf(CScaleDataset(), 55), 195.99771799087466);

    CScaleDataset Dataset;
    // The base note lies beyond the table, so note 117 sits 12 steps below it and gets exactly
    // 1000 / 2 = 500 Hz.
    Dataset.InitEqualTemperament(129, 1000.0);
    EXPECT_EQ(FreqOf(Dataset, 117), 500.0);
    EXPECT_EQ(Dataset.m_nBaseNote, 129);
    EXPECT_EQ(Dataset.m_dBaseFreq, 1000.0);
    // Every entry must match this expression bit for bit, which fixes the order: the exponent is
    // formed by multiplying with TWELFTH, raised, then scaled by the base frequency.
    for (int i = 0; i < NOTE_COUNT; ++i)
        EXPECT_EQ(FreqOf(Dataset, i), std::pow(2.0, (i - 129) * TWELFTH) * 1000.0);
}

// Rebuilding the grid must drop any formulas, so that the table and the formula list cannot
// disagree.
TEST(TuningMathTest, InitEqualTemperamentForgetsTheFormulas)
{
    CScaleDataset Dataset;
    Dataset.m_lstFormulas.push_back(CTuningFormula());
    Dataset.InitEqualTemperament(69, 440.0);
    EXPECT_TRUE(Dataset.m_lstFormulas.empty());
}

TEST(TuningMathTest, ExtremeBaseNotesDoNotOverflow)
{
    CScaleDataset Dataset;
    // i - INT_MIN does not fit 32 bits; wrapping would make note 0 sound at 0 Hz.
    Dataset.InitEqualTemperament(INT_MIN, 440.0);
    EXPECT_EQ(Dataset.m_nBaseNote, INT_MIN);
    EXPECT_TRUE(std::isinf(FreqOf(Dataset, 0)));
    EXPECT_TRUE(std::isinf(FreqOf(Dataset, 127)));

    // Every note lies about 2^31 steps below the base, so the power underflows to exactly 0 Hz.
    Dataset.InitEqualTemperament(INT_MAX, 440.0);
    EXPECT_EQ(FreqOf(Dataset, 0), 0.0);
    EXPECT_EQ(FreqOf(Dataset, 127), 0.0);
}

TEST(TuningMathTest, CentsConversions)
{
    // 1200 cents is one octave: 440 Hz doubles to 880 Hz, and -1200 halves it to 220 Hz.
    EXPECT_EQ(CentsToFreq(1200.0, 440.0), 880.0);
    EXPECT_EQ(CentsToFreq(-1200.0, 440.0), 220.0);
    EXPECT_EQ(CentsToFreq(0.0, 440.0), 440.0);
    EXPECT_EQ(CentsToFreq(0.0, NOTE0_FREQ), NOTE0_FREQ);
    EXPECT_EQ(CentsToRatio(2400.0), 4.0);
    EXPECT_NEAR(FreqToCents(880.0, 440.0), 1200.0, 1e-9);
    EXPECT_NEAR(RatioToCents(1.5), 701.9550008653874, 1e-9);
    // A frequency measured against itself must give exactly zero cents, not a rounding residue.
    for (double dFreq : {0.001, 8.175798915643707, 440.0, 12543.853951415975})
        EXPECT_EQ(FreqToCents(dFreq, dFreq), 0.0);
    // The factor is formed before the multiplication, as the format's other programs do.
    EXPECT_EQ(RatioToCents(3.0), std::log(3.0) * (1200.0 / std::log(2.0)));
}

// Measured from note 0, each note of the default grid must lie 100 cents above the one before it,
// e.g. note 69 at 6900 cents.
TEST(TuningMathTest, CentsOfNoteZeroReproduceTheDefaultGrid)
{
    const CScaleDataset Dataset;
    for (int i = 0; i < NOTE_COUNT; ++i)
        EXPECT_NEAR(FreqToCents(FreqOf(Dataset, i), NOTE0_FREQ), 100.0 * i, 1e-9);
}

// One mapping case: loop size, an optional map entry to overwrite, the key to look up and the note
// it must give.
struct MapCase
{
    int nLoopSize;
    int nEntry; // index of the map entry to change, -1 for none
    int nEntryValue;
    int nKey;
    int nExpected;
};

TEST(KeyboardMappingTest, MapKeyboardNote)
{
    // Worked cases, loop 12: key 13 is loop 1, degree 1, and entry 1 = 2 gives 12 + 2 = 14; key
    // 119 is 9 * 12 + 11, giving 108 + 20 = 128, which clamps to 127; key 12 with entry 0 = -3
    // gives 9.
    const MapCase Cases[] = {
        {12, 1, 2, 13, 14},
        {12, 1, 2, 121, 122},
        {12, 11, 20, 11, 20},
        {12, 11, 20, 119, 127}, // 128 clamped
        {12, 0, -3, 0, 0},      // -3 clamped
        {12, 0, -3, 12, 9},
        {-5, 1, 2, 13, 13}, // a negative loop size is no loop
        {-5, 1, 2, 1, 2},
        // No loop: entries outside 0..127 are clamped too, since the writer
        // indexes the frequency table with the result.
        {0, 3, 500, 3, 127},
        {0, 3, -7, 3, 0},
        // Entries near the 32-bit limits cannot overflow the loop arithmetic.
        {12, 11, INT_MAX, 119, 127},
        {12, 0, INT_MIN, 120, 0},
        {INT_MAX, 5, 9, 5, 9},
        {1, 0, INT_MAX - 10, 127, 127},
    };
    for (const MapCase& Case : Cases)
    {
        CScaleDataset Dataset;
        Dataset.m_nLoopSize = Case.nLoopSize;
        // With -1 the map keeps its identity entries.
        if (Case.nEntry >= 0)
            Dataset.m_vnKeyMap[static_cast<std::size_t>(Case.nEntry)] = Case.nEntryValue;
        EXPECT_EQ(Dataset.MapKeyboardNote(Case.nKey), Case.nExpected)
            << "loop " << Case.nLoopSize << ", entry " << Case.nEntry << " = " << Case.nEntryValue
            << ", key " << Case.nKey;
    }
}

// With an identity map the loop arithmetic cancels out, e.g. loop 12, key 13: 12 + entry 1 = 13.
TEST(KeyboardMappingTest, IdentityMapGivesTheKeyForAnyLoopSize)
{
    for (int nLoop : {0, 1, 12, 128, 1000})
    {
        CScaleDataset Dataset;
        Dataset.m_nLoopSize = nLoop;
        for (int k = 0; k < NOTE_COUNT; ++k)
            EXPECT_EQ(Dataset.MapKeyboardNote(k), k) << "loop " << nLoop;
    }
}

// Fills all 128 entries with each extreme value in turn, for each loop size, and requires every
// key to land in 0..127.
TEST(KeyboardMappingTest, MapAlwaysYieldsAValidNote)
{
    const int Values[] = {INT_MIN, -1000, -1, 0, 64, 127, 128, 5000, INT_MAX};
    for (int nLoop : {0, 1, 7, 12, 127, 128, INT_MAX})
    {
        for (int nValue : Values)
        {
            CScaleDataset Dataset;
            Dataset.m_nLoopSize = nLoop;
            Dataset.m_vnKeyMap.assign(128, nValue);
            for (int k = 0; k < NOTE_COUNT; ++k)
            {
                const int nNote = Dataset.MapKeyboardNote(k);
                EXPECT_GE(nNote, 0);
                EXPECT_LT(nNote, NOTE_COUNT);
            }
        }
    }
}

TEST(KeyboardMappingTest, ResetKeyboardMappingRestoresIdentity)
{
    CScaleDataset Dataset;
    // Shrinks the map to 5 entries first, so the reset must restore the length as well as the
    // values.
    Dataset.m_vnKeyMap.assign(5, 9);
    Dataset.m_nLoopSize = 12;
    Dataset.ResetKeyboardMapping();
    ASSERT_EQ(Dataset.m_vnKeyMap.size(), 128u);
    for (int k = 0; k < NOTE_COUNT; ++k)
        EXPECT_EQ(Dataset.m_vnKeyMap[static_cast<std::size_t>(k)], k);
    EXPECT_EQ(Dataset.m_nLoopSize, 0);
}
} // namespace
} // namespace quenbar
