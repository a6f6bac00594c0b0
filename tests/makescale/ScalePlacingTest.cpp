/*
 * Checks how a periodic scale is placed on the 128 keys: the base key sounds the base frequency,
 * each key above or below moves one degree, and each full period multiplies or divides by the
 * period. PlaceByReference works out the base frequency from a key that must sound a given
 * frequency, and PlaceScale turns the placement into a dataset. Keys whose pitch a tuning file
 * cannot hold are listed in m_vnUnheldKeys, explained in m_strNote, and keep their 12-tone
 * equal-tempered pitch. A refused placement clears m_bOk and gives its reason in m_strError.
 */
#include <cmath>
#include <utility>

#include <gtest/gtest.h>

#include "GenerateTestHelpers.h"
#include "makescale/EqualDivision.h"
#include "makescale/HarmonicSegment.h"
#include "makescale/Rank2Scale.h"
#include "makescale/ScalePlacing.h"

namespace quenbar::test
{
namespace
{
// Its own copy, inside this file's unnamed namespace, for the generator calls below.
std::string g_strError;

// value() throws if the generator fails, so it is only given step counts and periods it accepts.
CPeriodicScale Equal(int nSteps, CInterval Period = CInterval::FromRatio(2, 1))
{
    return MakeEqualDivision(nSteps, Period, g_strError).value();
}

// Every (key, Hz) pair to 1e-9 of the frequency.
::testing::AssertionResult KeysSound(const CPlacedScale& Placed,
                                     const std::vector<std::pair<int, double>>& vKeys)
{
    // A placement that failed fails the check at once, with its reason, before any key is read.
    if (!Placed.m_bOk)
        return ::testing::AssertionFailure() << "not placed: " << Placed.m_strError;
    for (const auto& [nKey, dFreq] : vKeys)
    {
        const double dGot = Placed.m_Dataset.m_vdFreq.at(static_cast<std::size_t>(nKey));
        // The error is measured relative to the frequency, so a low key and a high key are held to
        // the same tolerance in cents.
        if (!(std::fabs(dGot - dFreq) <= 1e-9 * dFreq))
            return ::testing::AssertionFailure()
                   << "key " << nKey << " sounds " << dGot << " Hz, not " << dFreq;
    }
    return ::testing::AssertionSuccess();
}

// The defaults are the placement constants; the cases below show key 60 sounding C, with key 69 at
// 440 Hz in 12 steps.
CPlacedScale Place(const CPeriodicScale& Scale, int nKey = DEFAULT_PLACEMENT_KEY,
                   double dFreq = DEFAULT_PLACEMENT_FREQ)
{
    CScalePlacement Placement;
    Placement.m_nBaseKey = nKey;
    Placement.m_dBaseFreq = dFreq;
    return PlaceScale(Scale, Placement);
}

TEST(ScalePlacingTest, EveryKeyIsADegreeRepeatingByThePeriod)
{
    const double C = DEFAULT_PLACEMENT_FREQ;
    // Key 0 is 60 semitones, five octaves, below key 60: C/32 = 8.1758 Hz; key 127 is 67 semitones
    // above.
    EXPECT_TRUE(
        KeysSound(Place(Equal(12)),
                  {{60, C}, {69, 440.0000000}, {72, 2 * C}, {0, 8.175798916}, {127, 12543.85395}}));
    // Nineteen keys make one octave, so key 79 is 2C and key 41 is C/2.
    EXPECT_TRUE(KeysSound(Place(Equal(19)), {{60, C}, {79, 2 * C}, {41, C / 2}, {98, 4 * C}}));
    // One step of 2/1 makes each key an octave: key 50 is ten keys below, C/1024.
    EXPECT_TRUE(KeysSound(Place(Equal(1)), {{60, C}, {61, 2 * C}, {59, C / 2}, {50, C / 1024}}));
    EXPECT_TRUE(KeysSound(Place(Equal(13, CInterval::FromRatio(3, 1))),
                          {{60, C}, {73, 3 * C}, {47, C / 3}, {86, 9 * C}}));
    const CPeriodicScale Pythagorean =
        MakeRank2(CInterval::FromRatio(3, 2), CInterval::FromRatio(2, 1), 5, 1, g_strError).value();
    // The degrees are 9/8, 81/64, 4/3, 3/2, 27/16, 243/128, 2/1: key 66 is 300 × 3/2 = 450, and
    // key 61 is one degree below, 300 × 243/256 = 284.765625.
    EXPECT_TRUE(KeysSound(Place(Pythagorean, 62, 300.0), {{62, 300.0},
                                                          {63, 337.5},
                                                          {61, 284.765625},
                                                          {66, 450.0},
                                                          {69, 600.0},
                                                          {55, 150.0},
                                                          {54, 142.3828125}}));
    // A period below the octave: harmonics 4 to 6 repeat by 3/2.
    const CPeriodicScale Harmonic = MakeHarmonicSegment(4, 6, false, g_strError).value();
    // Key 3 starts the next period: 150 × 5/4 = 187.5, and key 4 is 150 × 3/2 = 225.
    EXPECT_TRUE(KeysSound(Place(Harmonic, 0, 100.0),
                          {{0, 100.0}, {1, 125.0}, {2, 150.0}, {3, 187.5}, {4, 225.0}}));
    // From the top key, steps go down: key 126 is 1000 / (3/2) × 5/4 = 1000/1.2.
    EXPECT_TRUE(KeysSound(Place(Harmonic, 127, 1000.0),
                          {{127, 1000.0}, {126, 1000.0 / 1.2}, {125, 1000.0 / 1.5}}));
    const CPlacedScale Placed = Place(Equal(12));
    // A scale that fits every key leaves no unheld keys and no note.
    EXPECT_TRUE(Placed.m_vnUnheldKeys.empty());
    EXPECT_TRUE(Placed.m_strNote.empty());
}

TEST(ScalePlacingTest, AReferenceKeyGivesTheBaseFrequency)
{
    std::string strError;
    // For key 69 to sound 440 Hz, key 60 must be 9 semitones lower: 440 / 2^(9/12) = 261.6256 Hz.
    const std::optional<CScalePlacement> Placement =
        PlaceByReference(Equal(12), 60, 69, 440.0, strError);
    ASSERT_TRUE(Placement) << strError;
    EXPECT_EQ(Placement->m_nBaseKey, 60);
    EXPECT_NEAR(Placement->m_dBaseFreq, 261.6255653005986, 1e-9);
    EXPECT_TRUE(KeysSound(PlaceScale(Equal(12), *Placement), {{69, 440.0}, {60, 261.6255653}}));

    const std::optional<CScalePlacement> Nineteen =
        PlaceByReference(Equal(19), 60, 62, 300.0, strError);
    ASSERT_TRUE(Nineteen) << strError;
    EXPECT_NEAR(Nineteen->m_dBaseFreq, 300.0 / std::exp2(2.0 / 19), 1e-9);
    EXPECT_TRUE(KeysSound(PlaceScale(Equal(19), *Nineteen), {{62, 300.0}, {81, 600.0}}));

    // Each refusal leaves its message in strError, which is checked right after.
    EXPECT_FALSE(PlaceByReference(Equal(12), 60, 128, 440.0, strError));
    EXPECT_EQ(strError, "Keys run from 0 to 127.");
    EXPECT_FALSE(PlaceByReference(Equal(12), 60, 69, 0.0, strError));
    EXPECT_EQ(strError, "The frequency 0 Hz is not a positive frequency that a tuning file can "
                        "hold.");
    // One degree of 100000 cents per key puts key 0 127 periods below 1 Hz, beyond what a tuning
    // file holds.
    EXPECT_FALSE(PlaceByReference(Equal(1, CInterval::FromCents(100000.0)), 0, 127, 1.0, strError));
    EXPECT_EQ(strError, "With key 127 at 1 Hz, degree 0 on key 0 would fall outside the "
                        "frequencies a tuning file can hold.");
}

TEST(ScalePlacingTest, KeysBeyondTheNumbersOfAFileAreReported)
{
    // A period of 1000000 cents lets only keys 59 to 61 stay in range; every other key is listed,
    // in rising order.
    const CPlacedScale Placed = Place(Equal(1, CInterval::FromCents(1000000.0)));
    ASSERT_TRUE(Placed.m_bOk) << Placed.m_strError;
    std::vector<int> vnExpected;
    for (int nKey = 0; nKey < 128; ++nKey)
    {
        if (nKey < 59 || nKey > 61)
            vnExpected.push_back(nKey);
    }
    EXPECT_EQ(Placed.m_vnUnheldKeys, vnExpected);
    // Runs of keys are joined as "first-last" ranges in the note.
    EXPECT_EQ(Placed.m_strNote, "Keys 0-58, 62-127 fall outside the frequencies a tuning file can "
                                "hold; they keep their 12-tone equal-tempered pitch.");
    // Unheld keys such as 69 and 0 keep their 12-tone pitch, while key 61 keeps its degree, C ×
    // 2^(1000000/1200).
    EXPECT_TRUE(KeysSound(Placed, {{60, DEFAULT_PLACEMENT_FREQ},
                                   {69, 440.0},
                                   {0, 8.175798916},
                                   {61, DEFAULT_PLACEMENT_FREQ * std::exp2(1000000.0 / 1200)}}));
}

TEST(ScalePlacingTest, RefusesWhatCannotBePlaced)
{
    // An empty scale has no degrees, so there is nothing to place.
    EXPECT_EQ(Place(CPeriodicScale()).m_strError, "The scale has no degrees to place.");
    EXPECT_EQ(Place(Equal(12), 60, 0.0).m_strError,
              "The base frequency 0 Hz is not a positive frequency that a tuning file can hold.");
    EXPECT_EQ(Place(Equal(12), 60, -5.0).m_strError,
              "The base frequency -5 Hz is not a positive frequency that a tuning file can hold.");
    // NaN gets the same refusal as zero and negative frequencies.
    EXPECT_EQ(Place(Equal(12), 60, std::nan("")).m_strError,
              "The base frequency nan Hz is not a positive frequency that a tuning file can "
              "hold.");
    // A base key of 2^25 is refused, but -1000 below is accepted, so a base key may lie well off
    // the keyboard.
    EXPECT_EQ(Place(Equal(12), 1 << 25).m_strError,
              "The base key 33554432 lies too far from the 128 keys.");
    EXPECT_TRUE(Place(Equal(12), -1000).m_bOk);
}
} // namespace
} // namespace quenbar::test
