/*
 * Tests MapScale, which retunes a dataset's keys from its periodic scale through a keyboard
 * mapping of the Scala kind. Each test places a scale with PlacedScale, then builds a mapping. The
 * mapping is either a preset, through Preset or MakePresetMapping and sometimes KeepKeyPitch, or a
 * hand-set pattern. The test runs Mapped and states the expected keys as ratios over the reference
 * frequency. KeysSound turns those ratios into Hz for KeysNear, and a ratio of 0 stands for a
 * silent key that keeps StandardPitch. Other checks cover MappedDegree, a recipe carried through
 * the mapping, and the sentences of refused mappings.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "ChangeTestScales.h"
#include "changescale/MapScale.h"
#include "makescale/CScaleRecipe.h"
#include "scala/CKeyboardMapping.h"
#include "scala/MappingPresets.h"
#include "scale/ExactTuning.h"

namespace quenbar::test
{
namespace
{
// A key and the ratio it sounds over the reference frequency; 0 for a key
// the mapping leaves silent, which keeps the standard pitch.
struct SKeyRatio
{
    // The key whose frequency is checked.
    int m_nKey;
    // The ratio over the reference frequency, or 0.0 for a silent key.
    double m_dRatio;
};

::testing::AssertionResult KeysSound(const CScaleDataset& Got, double dReferenceFreq,
                                     const std::vector<SKeyRatio>& vKeys)
{
    std::vector<std::pair<int, double>> vFreq;
    for (const SKeyRatio& Key : vKeys)
        vFreq.emplace_back(Key.m_nKey, Key.m_dRatio == 0.0 ? StandardPitch(Key.m_nKey)
                                                           : dReferenceFreq * Key.m_dRatio);
    return KeysNear(Got, vFreq);
}

// Preset replaces the preset's reference note and frequency with the given ones. nMiddle goes only
// to MakePresetMapping.
CKeyboardMapping Preset(EMappingPreset ePreset, int nMiddle, int nReference, double dFreq)
{
    CKeyboardMapping Mapping = MakePresetMapping(ePreset, nMiddle);
    Mapping.m_nReferenceNote = nReference;
    Mapping.m_dReferenceFreq = dFreq;
    return Mapping;
}

CScaleDataset Mapped(const CScaleDataset& Dataset, const CKeyboardMapping& Mapping)
{
    const CChangeResult Result = MapScale(Dataset, Mapping);
    // A refusal is recorded without stopping the test. m_Dataset is still returned, so the later
    // expectations run on whatever came back.
    EXPECT_TRUE(Result.IsOk()) << Result.m_strError;
    return Result.m_Dataset;
}

// Just pentatonic: 9/8 5/4 3/2 5/3 2/1.
std::vector<double> JustPentatonic()
{
    return {Cents(9.0 / 8), Cents(5.0 / 4), Cents(3.0 / 2), Cents(5.0 / 3), 1200.0};
}

TEST(MapScaleTest, WhiteKeysOfJustMajor)
{
    const CScaleDataset Major = PlacedScale(JustMajor());
    const CScaleDataset Got = Mapped(Major, Preset(EMappingPreset::WHITE_KEYS, 60, 60, MIDDLE_C));
    // Key 74 is degree 8 = 7 + 1, so 2 × 9/8 = 9/4. Key 0 lies 60 keys, that is five 12-key
    // octaves, below key 60, so 1/32. Key 127 is five octaves plus key 67's 3/2. Key 126 sits
    // where key 66 does and is silent.
    EXPECT_TRUE(KeysSound(Got, MIDDLE_C,
                          {{60, 1.0},
                           {61, 0.0},
                           {62, 9.0 / 8},
                           {63, 0.0},
                           {64, 5.0 / 4},
                           {65, 4.0 / 3},
                           {66, 0.0},
                           {67, 3.0 / 2},
                           {69, 5.0 / 3},
                           {71, 15.0 / 8},
                           {72, 2.0},
                           {74, 9.0 / 4},
                           {59, 15.0 / 16},
                           {57, 5.0 / 6},
                           {48, 0.5},
                           {0, 1.0 / 32},
                           {127, 32 * 3.0 / 2},
                           {126, 0.0}}));
    // Key 62 over key 60 is 9/8 to the rounding of doubles.
    EXPECT_NEAR(KeyFreq(Got, 62) / KeyFreq(Got, 60), 9.0 / 8, 1e-12);
    // Everything but the tuning stays.
    EXPECT_EQ(Got.m_strName, Major.m_strName);
    EXPECT_EQ(Got.m_strAuthor, Major.m_strAuthor);
    EXPECT_EQ(Got.GetChannelAssignmentText(), Major.GetChannelAssignmentText());
}

TEST(MapScaleTest, ReferenceKeyApartFromDegreeZero)
{
    // Degree 0 on key 60, key 69 at 440 Hz: key 60 = 440 / (5/3) = 264 Hz.
    struct SCase
    {
        const char* m_pszWhat;
        EMappingPreset m_ePreset;
        std::vector<SKeyRatio> m_vKeys;
    };
    // White keys: key 71 is 15/8 × 264 = 495 Hz and key 72 is 528 Hz. Key 70 is a black key and is
    // left silent.
    const SCase CASES[] = {
        {"white keys",
         EMappingPreset::WHITE_KEYS,
         {{60, 264.0 / 440},
          {62, 297.0 / 440},
          {69, 1.0},
          {71, 495.0 / 440},
          {72, 528.0 / 440},
          {70, 0.0}}},
        // Key for key: key 69 plays degree 9 = 7 + 2 of the 7-note scale,
        // 2/1 * 5/4 = 5/2 over degree 0.
        {"key for key",
         EMappingPreset::LINEAR,
         {{69, 1.0}, {60, 1 / 2.5}, {61, 1 / 2.5 * 9 / 8}, {62, 1 / 2.5 * 5 / 4}, {67, 2 / 2.5}}},
    };
    const CScaleDataset Major = PlacedScale(JustMajor());
    for (const SCase& Case : CASES)
    {
        SCOPED_TRACE(Case.m_pszWhat);
        // The mapping centres on key 60 but fixes key 69 at 440 Hz, so every ratio is over 440
        // rather than over degree 0.
        const CScaleDataset Got = Mapped(Major, Preset(Case.m_ePreset, 60, 69, 440.0));
        EXPECT_TRUE(KeysSound(Got, 440.0, Case.m_vKeys));
    }
}

TEST(MapScaleTest, PatternLargerThanTheScaleWrapsByPeriods)
{
    // Seven keys on a five-note scale, the pattern moving seven degrees: the
    // degrees 5 and 6 of the pattern are degrees 0 and 1 a period up.
    CKeyboardMapping Mapping;
    // Key 62 plays degree 2 (5/4), key 64 degree 4 (5/3), key 65 degree 5 (one period, 2), and key
    // 66 degree 6 (2 × 9/8 = 9/4).
    SetMappingPattern(Mapping, {0, 1, 2, 3, 4, 5, 6});
    Mapping.m_nFormalOctave = 7;
    // With the reference note left as built, key 60 is expected to sound 200 Hz.
    Mapping.m_dReferenceFreq = 200.0;
    const CScaleDataset Got = Mapped(PlacedScale(JustPentatonic()), Mapping);
    EXPECT_TRUE(KeysSound(Got, 200.0,
                          {{60, 1.0},
                           {62, 5.0 / 4},
                           {64, 5.0 / 3},
                           {65, 2.0},
                           {66, 9.0 / 4},
                           // Key 67 starts the next pattern: degree 7 = 5 + 2.
                           {67, 5.0 / 2},
                           {68, 3.0},
                           // Key 59: degree 6 - 7 = -1, 5/3 a period down.
                           {59, 5.0 / 6},
                           // Key 53: degree -7, 3/2 two periods down.
                           {53, 3.0 / 8}}));
}

TEST(MapScaleTest, BlackKeysOfJustPentatonic)
{
    const CScaleDataset Scale = PlacedScale(JustPentatonic());
    const CKeyboardMapping Mapping =
        KeepKeyPitch(Scale, MakePresetMapping(EMappingPreset::BLACK_KEYS, 60));
    // Degree 0 on the first black key keeps what that key sounded.
    EXPECT_EQ(Mapping.m_nReferenceNote, 61);
    const double dFreq61 = KeyFreq(Scale, 61);
    EXPECT_DOUBLE_EQ(Mapping.m_dReferenceFreq, dFreq61);
    const CScaleDataset Got = Mapped(Scale, Mapping);
    // Key 73 is degree 5 of the five-note scale, one period up (2). Key 58 is degree -1 (5/3
    // halved), and key 49 is degree -5, a period down (0.5).
    EXPECT_TRUE(KeysSound(Got, dFreq61,
                          {{60, 0.0},
                           {61, 1.0},
                           {62, 0.0},
                           {63, 9.0 / 8},
                           {64, 0.0},
                           {65, 0.0},
                           {66, 5.0 / 4},
                           {68, 3.0 / 2},
                           {70, 5.0 / 3},
                           {71, 0.0},
                           {73, 2.0},
                           {58, 5.0 / 6},
                           {49, 0.5}}));
    // White keys have no degree under this mapping, so MappedDegree gives no value for any of
    // them.
    for (int nKey : {60, 62, 64, 65, 67, 69, 71})
        EXPECT_FALSE(MappedDegree(Mapping, nKey, 5).has_value()) << nKey;
    EXPECT_EQ(MappedDegree(Mapping, 73, 5), 5);
}

TEST(MapScaleTest, KeysOutsideTheRangeAreSilent)
{
    CKeyboardMapping Mapping = Preset(EMappingPreset::LINEAR, 60, 60, 250.0);
    Mapping.m_nFirstNote = 48;
    Mapping.m_nLastNote = 72;
    const CScaleDataset Got = Mapped(PlacedScale(JustMajor()), Mapping);
    // Key 48 is degree -12 = -14 + 2, which is 5/4 two periods down, 5/16. Key 72 is degree 12 = 7
    // + 5, giving 2 × 5/3 = 10/3. Keys 47 and 73 fall outside 48..72 and are silent.
    EXPECT_TRUE(KeysSound(Got, 250.0,
                          {{47, 0.0}, {48, 5.0 / 16}, {62, 5.0 / 4}, {72, 10.0 / 3}, {73, 0.0}}));
    EXPECT_FALSE(MappedDegree(Mapping, 47, 7).has_value());
    EXPECT_EQ(MappedDegree(Mapping, 48, 7), -12);
}

TEST(MapScaleTest, KeyForKeyFromTheSamePlaceChangesNothing)
{
    const CScaleDataset Major = PlacedScale(JustMajor());
    const CKeyboardMapping Mapping =
        KeepKeyPitch(Major, MakePresetMapping(EMappingPreset::LINEAR, 60));
    const CChangeResult Result = MapScale(Major, Mapping);
    ASSERT_TRUE(Result.IsOk()) << Result.m_strError;
    // The whole dataset must compare equal, descriptive fields and channels included, not only the
    // frequencies.
    EXPECT_TRUE(Result.m_Dataset == Major);
}

TEST(MapScaleTest, KeyForKeyKeepsTheRecipeMovedToTheMiddleKey)
{
    CScaleRecipe Recipe;
    Recipe.m_eGenerator = EGenerator::INTERVALS;
    Recipe.m_strIntervals = "9/8 5/4 4/3 3/2 5/3 15/8 2/1";
    const CMadeScale Made = Recipe.Make();
    ASSERT_TRUE(Made.m_bOk) << Made.m_strError;
    // Degree 0 on key 62, key 62 keeping what it sounded (degree 2, 5/4 over
    // middle C).
    const CKeyboardMapping Mapping =
        KeepKeyPitch(Made.m_Dataset, MakePresetMapping(EMappingPreset::LINEAR, 62));
    const CScaleDataset Got = Mapped(Made.m_Dataset, Mapping);
    const std::optional<CScaleRecipe> Kept = CScaleRecipe::ReadFrom(Got);
    ASSERT_TRUE(Kept.has_value());
    EXPECT_EQ(Kept->m_strIntervals, "9/8 5/4 4/3 3/2 5/3 15/8 2/1");
    EXPECT_EQ(Kept->m_nBaseKey, 62);
    // The kept recipe is moved to base key 62 and must still describe the retuned dataset exactly.
    EXPECT_TRUE(Kept->Describes(Got));
    EXPECT_TRUE(KeysSound(Got, DEFAULT_PLACEMENT_FREQ * 5 / 4, {{62, 1.0}, {63, 9.0 / 8}}));
}

TEST(MapScaleTest, RefusalsNameWhatIsWrong)
{
    const CScaleDataset Major = PlacedScale(JustMajor());
    CKeyboardMapping BadKey;
    BadKey.m_nFirstNote = 128;
    EXPECT_EQ(MapScale(Major, BadKey).m_strError,
              "The first key 128 does not exist: keys are numbered 0 to 127.");

    // Degree 99940 of just major lies some 17 million cents up.
    CKeyboardMapping FarDegree;
    // Each period of two keys moves two degrees. Key 1 lies -59 = -30 × 2 + 1 keys from key 60, so
    // it plays pattern entry 100000 minus 60, which is degree 99940.
    SetMappingPattern(FarDegree, {0, 100000});
    FarDegree.m_nFormalOctave = 2;
    const CChangeResult Far = MapScale(Major, FarDegree);
    EXPECT_FALSE(Far.IsOk());
    EXPECT_EQ(Far.m_strError, "Key 1 would play degree 99940, which lies beyond the frequencies "
                              "a tuning file can hold.");

    // The overload with an explicit scale is refused when that scale has no degrees; a default
    // CPeriodicScale is used for this.
    EXPECT_EQ(MapScale(Major, CPeriodicScale(), CKeyboardMapping()).m_strError,
              "The scale has no degrees.");
}
} // namespace
} // namespace quenbar::test
