/*
 * Tests keyboard mapping presets and the pattern helpers around CKeyboardMapping.
 * FindMappingPreset looks a preset up by its exact name, MakePresetMapping builds it around a
 * middle key, and every result must pass CheckKeyboardMapping with an empty message. MapKey turns
 * a key into a scale degree or reports it silent. ParseMappingPattern reads pattern text into
 * entries, with KEY_UNMAPPED for x, and MappingPatternText writes a mapping's entries back as
 * text. The last test breaks one field of a default mapping at a time and expects the checker's
 * exact sentence.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "scala/CKeyboardMapping.h"
#include "scala/MappingCheck.h"
#include "scala/MappingPresets.h"

namespace quenbar
{
namespace
{
// Short alias so the expected tables read like pattern text, with X for a silent key.
constexpr int X = KEY_UNMAPPED;

TEST(MappingPresetsTest, PresetsByNameGiveTheirPatternAndRepeat)
{
    struct SCase
    {
        const char* m_pszName;
        const char* m_pszPattern;
        int m_nOctave;
        int m_nReferenceKey;
    };
    // Linear has an empty pattern and octave 0. White spreads 7 degrees over 12 keys, so each
    // 12-key repeat advances 7 degrees; black advances 5.
    const SCase CASES[] = {
        {"linear", "", 0, 60},
        {"white", "0 x 1 x 2 3 x 4 x 5 x 6", 7, 60},
        // The first black key plays degree 0, so it is the reference.
        {"black", "x 0 x 1 x x 2 x 3 x 4 x", 5, 61},
    };
    for (const SCase& Case : CASES)
    {
        SCOPED_TRACE(Case.m_pszName);
        EMappingPreset ePreset = EMappingPreset::LINEAR;
        ASSERT_TRUE(FindMappingPreset(Case.m_pszName, ePreset));
        // 60 is the middle key in every case, checked below against m_nMiddleNote.
        const CKeyboardMapping Mapping = MakePresetMapping(ePreset, 60);
        EXPECT_EQ(MappingPatternText(Mapping), Case.m_pszPattern);
        EXPECT_EQ(Mapping.m_nFormalOctave, Case.m_nOctave);
        EXPECT_EQ(Mapping.m_nMiddleNote, 60);
        EXPECT_EQ(Mapping.m_nReferenceNote, Case.m_nReferenceKey);
        EXPECT_EQ(Mapping.m_nFirstNote, 0);
        EXPECT_EQ(Mapping.m_nLastNote, 127);
        EXPECT_EQ(CheckKeyboardMapping(Mapping), "");
    }
    EMappingPreset ePreset = EMappingPreset::LINEAR;
    // Names match case-sensitively, so "White" is refused, and so are an unknown name and the
    // empty name.
    EXPECT_FALSE(FindMappingPreset("White", ePreset));
    EXPECT_FALSE(FindMappingPreset("grey", ePreset));
    EXPECT_FALSE(FindMappingPreset("", ePreset));
}

TEST(MappingPresetsTest, WhiteKeysPlayTheDegreesUpAndDownTheKeyboard)
{
    // Key 127 lies 67 keys above 60, that is 5 repeats plus 7; pattern position 7 holds 4, so 5 *
    // 7 + 4 = 39. Key 126 lands on position 6, which is x.
    const CKeyboardMapping Mapping = MakePresetMapping(EMappingPreset::WHITE_KEYS, 60);
    // key, degree (X: silent), on a 7-note scale.
    const std::vector<std::pair<int, int>> CASES = {
        {60, 0}, {61, X}, {62, 1},  {64, 2},  {65, 3},  {67, 4},   {69, 5},  {71, 6},
        {72, 7}, {73, X}, {59, -1}, {48, -7}, {0, -35}, {127, 39}, {126, X},
    };
    for (const auto& [nKey, nDegree] : CASES)
    {
        std::int64_t nGot = 0;
        // The 7 passed here is the scale's note count the mapping is tried against.
        const bool bPlays = Mapping.MapKey(nKey, 7, nGot);
        EXPECT_EQ(bPlays, nDegree != X) << "key " << nKey;
        // The degree is compared only for keys that sound, since nGot means nothing for a silent
        // key.
        if (bPlays && nDegree != X)
        {
            EXPECT_EQ(nGot, nDegree) << "key " << nKey;
        }
    }
}

TEST(MappingPresetsTest, PatternsReadAsTyped)
{
    struct SCase
    {
        const char* m_pszText;
        std::vector<int> m_vnPattern;
        const char* m_pszError;
    };
    const SCase CASES[] = {
        {"0 x 1 x 2 3 x 4 x 5 x 6", {0, X, 1, X, 2, 3, X, 4, X, 5, X, 6}, ""},
        {"0,x,1", {0, X, 1}, ""},
        {"  -2\tX  14 ", {-2, X, 14}, ""},
        {"", {}, ""},
        {" , ", {}, ""},
        {"0 y 1", {}, "\"y\" in the pattern is neither a degree nor x."},
        {"0 1.5", {}, "\"1.5\" in the pattern is neither a degree nor x."},
        {"+1", {}, "\"+1\" in the pattern is neither a degree nor x."},
        {"99999999999", {}, "\"99999999999\" in the pattern is neither a degree nor x."},
        {"-2147483648", {}, "\"-2147483648\" in the pattern is neither a degree nor x."},
        {"xx", {}, "\"xx\" in the pattern is neither a degree nor x."},
    };
    for (const SCase& Case : CASES)
    {
        SCOPED_TRACE(Case.m_pszText);
        // Both outputs start dirty, {7} and "stale", to prove the parser overwrites them: a
        // failure leaves the pattern empty, and a success leaves the error empty.
        std::vector<int> vnPattern = {7};
        std::string strError = "stale";
        const bool bOk = ParseMappingPattern(Case.m_pszText, vnPattern, strError);
        EXPECT_EQ(bOk, std::string(Case.m_pszError).empty());
        EXPECT_EQ(strError, Case.m_pszError);
        EXPECT_EQ(vnPattern, Case.m_vnPattern);
    }
}

TEST(MappingPresetsTest, PatternTextSpellsOutEntriesLeftOut)
{
    CKeyboardMapping Mapping;
    // The pattern {0, x, 2} has three entries; raising m_nMapSize below spells the missing ones as
    // x.
    SetMappingPattern(Mapping, {0, X, 2});
    EXPECT_EQ(MappingPatternText(Mapping), "0 x 2");
    // A .kbm file may leave the last entries out; they are x.
    Mapping.m_nMapSize = 5;
    EXPECT_EQ(MappingPatternText(Mapping), "0 x 2 x x");
    // A huge size with few entries stays a text of bounded length.
    Mapping.m_nMapSize = 2000000000;
    // A size of two billion over three entries must not produce two billion x's in the text.
    EXPECT_LT(MappingPatternText(Mapping).size(), 10000U);
}

TEST(MappingPresetsTest, FaultyFieldsAreRefusedWithTheirSentence)
{
    struct SCase
    {
        const char* m_pszWhat;
        // A plain function pointer, so only lambdas without captures fit in the table.
        void (*m_fnBreak)(CKeyboardMapping&);
        const char* m_pszMessage;
    };
    const SCase CASES[] = {
        {"first key", [](CKeyboardMapping& M) { M.m_nFirstNote = 130; },
         "The first key 130 does not exist: keys are numbered 0 to 127."},
        {"negative first key", [](CKeyboardMapping& M) { M.m_nFirstNote = -1; },
         "The first key -1 does not exist: keys are numbered 0 to 127."},
        {"last key", [](CKeyboardMapping& M) { M.m_nLastNote = 128; },
         "The last key 128 does not exist: keys are numbered 0 to 127."},
        {"range downwards",
         [](CKeyboardMapping& M)
         {
             M.m_nFirstNote = 60;
             M.m_nLastNote = 40;
         },
         "The last key 40 lies below the first key 60."},
        {"middle key", [](CKeyboardMapping& M) { M.m_nMiddleNote = 200; },
         "The middle key 200 does not exist: keys are numbered 0 to 127."},
        {"reference key", [](CKeyboardMapping& M) { M.m_nReferenceNote = -5; },
         "The reference key -5 does not exist: keys are numbered 0 to 127."},
        {"zero frequency", [](CKeyboardMapping& M) { M.m_dReferenceFreq = 0.0; },
         "The reference frequency must be a number of Hz above 0 that a tuning file can hold."},
        {"negative frequency", [](CKeyboardMapping& M) { M.m_dReferenceFreq = -440.0; },
         "The reference frequency must be a number of Hz above 0 that a tuning file can hold."},
        {"infinite frequency", [](CKeyboardMapping& M) { M.m_dReferenceFreq = 1e308 * 10; },
         "The reference frequency must be a number of Hz above 0 that a tuning file can hold."},
        {"denormal frequency", [](CKeyboardMapping& M) { M.m_dReferenceFreq = 1e-310; },
         "The reference frequency must be a number of Hz above 0 that a tuning file can hold."},
        {"pattern of x only",
         [](CKeyboardMapping& M) {
             SetMappingPattern(M, {X, X});
         },
         "The pattern is empty: give each of its keys a degree or x, such as "
         "0 x 1 x 2 3 x 4 x 5 x 6."},
        {"pattern size without entries", [](CKeyboardMapping& M) { M.m_nMapSize = 12; },
         "The pattern is empty: give each of its keys a degree or x, such as "
         "0 x 1 x 2 3 x 4 x 5 x 6."},
        {"more entries than the size",
         [](CKeyboardMapping& M)
         {
             SetMappingPattern(M, {0, 1, 2});
             // Three entries against a size of 2: more entries than the size is refused.
             M.m_nMapSize = 2;
         },
         "The pattern size must be the number of its keys, 0 for key for key."},
        {"reference on a silent key",
         [](CKeyboardMapping& M)
         {
             // Key 61 is the first black key, which is x in the white-keys pattern.
             M = MakePresetMapping(EMappingPreset::WHITE_KEYS, 60);
             M.m_nReferenceNote = 61;
         },
         "The reference key 61 plays no degree: its key in the pattern is x."},
        {"reference on the middle key of black keys",
         [](CKeyboardMapping& M)
         {
             // In the black-keys preset the middle key 60 is x, so it cannot be the reference.
             M = MakePresetMapping(EMappingPreset::BLACK_KEYS, 60);
             M.m_nReferenceNote = 60;
         },
         "The reference key 60 plays no degree: its key in the pattern is x."},
    };
    for (const SCase& Case : CASES)
    {
        SCOPED_TRACE(Case.m_pszWhat);
        CKeyboardMapping Mapping;
        // The default mapping must pass first, so each message can come only from the one field
        // the case breaks.
        EXPECT_EQ(CheckKeyboardMapping(Mapping), "");
        // This changes one field or, in some cases, swaps in a whole preset before changing one
        // field.
        Case.m_fnBreak(Mapping);
        EXPECT_EQ(CheckKeyboardMapping(Mapping), Case.m_pszMessage);
    }
}
} // namespace
} // namespace quenbar
