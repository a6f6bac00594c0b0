/*
 * Tests MakeScalaTexts, which writes a dataset as a Scala scale text and a keyboard mapping text,
 * and ApplyScalaTexts, which tunes a dataset from such a pair. Every dataset from Scales() must
 * survive the round trip key for key, with its description intact and its key map laid flat.
 * Further tests read the written texts with CScalaScale and CKeyboardMapping to check the period
 * and placement they show. Others apply hand-written texts, and check that a faulty text is
 * refused with the reader's own message and marked by EScalaText as the scale or the mapping.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "ChangeTestScales.h"
#include "changescale/ScalaTexts.h"
#include "changescale/ScaleChanges.h"
#include "makescale/CScaleRecipe.h"
#include "scala/CKeyboardMapping.h"
#include "scala/CScalaScale.h"

namespace quenbar::test
{
namespace
{
// A 12-equal scale in which the first entries of the key map send keys to other keys' frequencies,
// with the loop size set.
CScaleDataset WithMap(std::vector<int> vnMap, int nLoopSize)
{
    CScaleDataset Dataset = PlacedScale({100.0});
    Dataset.m_nLoopSize = nLoopSize;
    for (std::size_t i = 0; i < vnMap.size(); ++i)
        Dataset.m_vnKeyMap[i] = vnMap[i];
    return Dataset;
}

const std::vector<std::pair<const char*, std::function<CScaleDataset()>>>& Scales()
{
    // The list is built once. Each entry holds a factory rather than a dataset, so every test gets
    // a fresh copy.
    static const std::vector<std::pair<const char*, std::function<CScaleDataset()>>> s_vScales = {
        {"just major", [] { return PlacedScale(JustMajor()); }},
        {"12 equal steps", [] { return PlacedScale({100.0}); }},
        {"a tritave scale", [] { return PlacedScale(JustTritave(), 47, 123.4); }},
        {"keys without a period", UnevenKeys},
        {"keys 1 and 2 swapped by the map",
         [] {
             return WithMap({0, 2, 1}, 12);
         }},
        {"black keys doubling white keys",
         [] {
             return WithMap({0, 0, 2, 2, 4, 5, 5, 7, 7, 9, 9, 11}, 12);
         }},
        {"the default tuning file grid", [] { return CScaleDataset(); }},
        {"stretched just major",
         [] {
             // The period is stretched to 1203.5 cents, so the texts must carry a period other
             // than the octave.
             return StretchScale(PlacedScale(JustMajor()), CInterval::FromCents(1203.5)).m_Dataset;
         }},
    };
    return s_vScales;
}

TEST(ScalaTextsTest, ApplyingAScalesOwnTextsChangesNothing)
{
    for (const auto& [pszName, MakeDataset] : Scales())
    {
        SCOPED_TRACE(pszName);
        const CScaleDataset Dataset = MakeDataset();
        std::string strScale;
        std::string strMapping;
        std::string strError;
        // The test stops at the first dataset whose texts cannot be written, since nothing can be
        // applied after that.
        ASSERT_TRUE(MakeScalaTexts(Dataset, "test.tun", strScale, strMapping, strError))
            << strError;
        // Writing the texts successfully leaves no message behind.
        EXPECT_EQ(strError, "");
        const CScalaTextsResult Result = ApplyScalaTexts(Dataset, strScale, strMapping);
        ASSERT_TRUE(Result.IsOk()) << Result.m_strError;
        EXPECT_EQ(Result.m_eFaultyText, EScalaText::NONE);
        EXPECT_TRUE(SameKeys(Result.m_Dataset, Dataset));
        EXPECT_TRUE(SameDescription(Result.m_Dataset, Dataset));
        EXPECT_EQ(Result.m_Dataset.m_strName, Dataset.m_strName);
        // Whatever key map and loop size the source had, the applied result stores every key
        // directly, with loop size 0.
        EXPECT_EQ(Result.m_Dataset.m_nLoopSize, 0) << "the keys lie flat";
    }
}

TEST(ScalaTextsTest, TheTextsShowThePeriodAndThePlacement)
{
    std::string strScale;
    std::string strMapping;
    std::string strError;
    ASSERT_TRUE(
        MakeScalaTexts(PlacedScale(JustMajor()), "major.tun", strScale, strMapping, strError));
    CScalaScale Scale;
    ASSERT_EQ(Scale.ReadFromText(strScale), 1) << Scale.m_Error.GetError();
    EXPECT_EQ(Scale.m_strDescription, "Test scale");
    ASSERT_EQ(Scale.GetNoteCount(), 7);
    // The period found is the octave; the entry at index 1 holds 5/4.
    EXPECT_NEAR(Scale.m_vdCents[1], Cents(5.0 / 4), TOLERANCE_CENTS);
    CKeyboardMapping Mapping;
    ASSERT_EQ(Mapping.ReadFromText(strMapping), 1) << Mapping.m_Error.GetError();
    EXPECT_EQ(Mapping.m_nReferenceNote, 60);
    // Degree 0 on key 60 is written as the reference note and frequency, so middle C stays where
    // PlacedScale put it.
    EXPECT_NEAR(Mapping.m_dReferenceFreq, MIDDLE_C, 1e-6);
}

// The page shows a scale in the period a musician knows it by, as the Scale
// window finds it, where the texts give every key back: not one step of 146.3
// cents for 13 equal steps of 3/1, nor one of 100 cents for 12-equal read
// from a file.
TEST(ScalaTextsTest, TheTextsShowThePeriodAMusicianKnows)
{
    CScaleRecipe Tritave;
    Tritave.m_eGenerator = EGenerator::EQUAL;
    Tritave.m_nSteps = 13;
    Tritave.m_strPeriod = "3/1";
    // Each case gives the number of degrees and the period that the written scale text must show,
    // and its keys must still come back unchanged.
    const struct
    {
        const char* pszName;
        CScaleDataset Dataset;
        int nDegrees;
        double dPeriodCents;
    } CASES[] = {
        {"13 equal steps of 3/1 by their recipe", Tritave.Make().m_Dataset, 13, Cents(3.0)},
        {"12-equal from a tuning file", Equal12FromFile(), 12, 1200.0},
    };
    for (const auto& Case : CASES)
    {
        SCOPED_TRACE(Case.pszName);
        std::string strScale;
        std::string strMapping;
        std::string strError;
        ASSERT_TRUE(MakeScalaTexts(Case.Dataset, "test.tun", strScale, strMapping, strError))
            << strError;
        CScalaScale Scale;
        ASSERT_EQ(Scale.ReadFromText(strScale), 1) << Scale.m_Error.GetError();
        EXPECT_EQ(Scale.GetNoteCount(), Case.nDegrees);
        EXPECT_NEAR(Scale.GetPeriodCents(), Case.dPeriodCents, TOLERANCE_CENTS);
        const CScalaTextsResult Result = ApplyScalaTexts(Case.Dataset, strScale, strMapping);
        ASSERT_TRUE(Result.IsOk()) << Result.m_strError;
        EXPECT_TRUE(SameKeys(Result.m_Dataset, Case.Dataset));
    }
}

// A Scala mapping: 12 keys a repeat, keys 0 to 127, middle key 60, key 69 at 440 Hz, and 7 degrees
// a period. The x entries leave the black keys unmapped.
const char WHITE_KEYS[] = "! A4 on 440 Hz, a 7-note scale on the white keys\n"
                          "12\n0\n127\n60\n69\n440.0\n7\n0\nx\n1\nx\n2\n3\nx\n4\nx\n5\nx\n6\n";

TEST(ScalaTextsTest, EditedTextsTuneTheKeys)
{
    const CScaleDataset Dataset = PlacedScale({100.0});
    // A scale of 50-cent steps on the default mapping: degree 0 on middle C.
    const CScalaTextsResult Quarter = ApplyScalaTexts(Dataset, "Quarter tones\n1\n50.0\n", " \n");
    ASSERT_TRUE(Quarter.IsOk()) << Quarter.m_strError;
    // Key 36 lies 24 keys below middle C, which is 24 × 50 = 1200 cents, so it sounds half of key
    // 60.
    EXPECT_TRUE(KeysNear(Quarter.m_Dataset, {{60, 261.6255653005986},
                                             {61, 261.6255653005986 * std::exp2(50.0 / 1200)},
                                             {36, 261.6255653005986 / 2}}));
    EXPECT_EQ(Quarter.m_Dataset.m_strName, "Test scale");

    // Just major on the white keys, A4 at 440 Hz; the black keys keep their
    // standard pitch.
    const CScalaTextsResult White =
        ApplyScalaTexts(Dataset, "Just major\n7\n9/8\n5/4\n4/3\n3/2\n5/3\n15/8\n2/1\n", WHITE_KEYS);
    ASSERT_TRUE(White.IsOk()) << White.m_strError;
    // Key 69 is degree 5 (5/3) at 440 Hz, so key 60 sounds 264 Hz, key 64 sounds 5/4 of that (330
    // Hz) and key 72 sounds 528 Hz. Key 61 keeps 12-equal's 100 cents above middle C.
    EXPECT_TRUE(KeysNear(White.m_Dataset, {{69, 440.0},
                                           {60, 264.0},
                                           {64, 330.0},
                                           {72, 528.0},
                                           {61, 261.6255653005986 * std::exp2(100.0 / 1200)}}));
    EXPECT_TRUE(SameDescription(White.m_Dataset, Dataset));
}

// A pair of texts and which of the two the refusal must name.
struct CTextFault
{
    const char* m_pszScale;
    const char* m_pszMapping;
    EScalaText m_eText;
};

TEST(ScalaTextsTest, AFaultyTextChangesNothingAndSaysWhereItIs)
{
    // The first four rows break the scale text. The last three pair a readable scale with a broken
    // mapping, so the mapping alone is blamed.
    const std::vector<CTextFault> vCases = {
        {"Bad\n2\n100.0\nabc\n", "", EScalaText::SCALE},
        {"Bad\n3\n100.0\n200.0\n", "", EScalaText::SCALE},
        {"Bad\n1\n0/3\n", "", EScalaText::SCALE},
        {"", "", EScalaText::SCALE},
        {"Fine\n1\n2/1\n", "12\n0\n127\n60\n", EScalaText::MAPPING},
        {"Fine\n1\n2/1\n", "1\n0\n127\n60\n61\n440.0\n1\nx\n", EScalaText::MAPPING},
        {"Fine\n1\n2/1\n", "0\n0\n127\n60\n60\nloud\n0\n", EScalaText::MAPPING},
    };
    for (const CTextFault& Case : vCases)
    {
        SCOPED_TRACE(std::string(Case.m_pszScale) + "|" + Case.m_pszMapping);
        const CScalaTextsResult Result =
            ApplyScalaTexts(PlacedScale({100.0}), Case.m_pszScale, Case.m_pszMapping);
        EXPECT_FALSE(Result.IsOk());
        EXPECT_EQ(Result.m_eFaultyText, Case.m_eText);
        // The reader's own message, line number and all.
        std::string strReaderError;
        // For a scale fault the message is taken only when CScalaScale refuses the text. For a
        // mapping fault the reader must return -1.
        if (Case.m_eText == EScalaText::SCALE)
        {
            CScalaScale Scale;
            if (Scale.ReadFromText(Case.m_pszScale) != 1)
                strReaderError = Scale.m_Error.GetError();
        }
        else
        {
            CKeyboardMapping Mapping;
            EXPECT_EQ(Mapping.ReadFromText(Case.m_pszMapping), -1);
            strReaderError = Mapping.m_Error.GetError();
        }
        // ApplyScalaTexts passes the reader's message on unchanged.
        EXPECT_EQ(Result.m_strError, strReaderError);
        EXPECT_FALSE(Result.m_strError.empty());
    }
}

TEST(ScalaTextsTest, KeysBeyondTheRangeOfFrequenciesAreRefused)
{
    // 1000 octaves a step: the import itself finds the key that leaves the
    // range and names it.
    const CScalaTextsResult Result =
        ApplyScalaTexts(PlacedScale({100.0}), "Huge\n1\n1200000.0\n", "");
    EXPECT_FALSE(Result.IsOk());
    EXPECT_EQ(Result.m_eFaultyText, EScalaText::SCALE);
    // Only the start of the sentence is checked; the remainder is shown if it fails.
    EXPECT_NE(Result.m_strError.find("Note 0 falls outside the range of frequencies"),
              std::string::npos)
        << Result.m_strError;
}
} // namespace
} // namespace quenbar::test
