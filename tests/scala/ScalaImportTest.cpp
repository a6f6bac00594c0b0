/*
 * Checks the import of Scala scale text and keyboard mapping text into a CScaleDataset of 128 key
 * frequencies. Each test builds its frequencies by hand from the scale's ratios or cents and
 * compares them with the import, either exactly or within a relative tolerance. The other tests
 * check how the dataset's name is chosen, the per-note formula list, a write and read-back through
 * the dataset file format, and the error texts. ImportScalaText and ImportScalaFile return 1 on
 * success and -1 on a parse or range error. ImportScalaFile returns 0 when the file cannot be
 * opened.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>

#include "scala/CKeyboardMapping.h"
#include "scala/CScalaScale.h"
#include "scala/ScalaImport.h"
#include "scale/CScaleDataset.h"
#include "scale/TuningMath.h"
#include "tunfile/CLineReader.h"
#include "tunfile/DatasetFile.h"

namespace quenbar
{
namespace
{
// A description line, the pitch count 12, then eleven cents values written with decimal points,
// and last the 2/1 period.
const std::string TWELVE_TET = "12-tone equal temperament\n12\n100.\n200.\n300.\n400.\n500.\n"
                               "600.\n700.\n800.\n900.\n1000.\n1100.\n2/1\n";
// Seven pitches given as ratios. The last one, 2/1, is the period the scale repeats by.
const std::string JUST_MAJOR = "Just major\n7\n9/8\n5/4\n4/3\n3/2\n5/3\n15/8\n2/1\n";
// Keyboard mapping fields in order: map size 12, keys 0 to 127, middle note 60, reference key 69
// at 440 Hz, formal octave 7. Then twelve entries follow, where each x leaves that key of the
// octave unmapped.
const std::string WHITE_KEYS = "12\n0\n127\n60\n69\n440.0\n7\n"
                               "0\nx\n1\nx\n2\n3\nx\n4\nx\n5\nx\n6\n";

// Twelve-tone equal temperament with key 69 at 440 Hz. For example, key 60 gives 440 * 2^(-9/12) =
// 261.6256 Hz.
double StandardPitch(int nKey)
{
    return 440.0 * std::pow(2.0, (nKey - 69) / 12.0);
}

CKeyboardMapping MappingFrom(const std::string& strText)
{
    CKeyboardMapping Mapping;
    // A failed parse is recorded with its error text, but the mapping is still returned so the
    // test can go on.
    EXPECT_EQ(Mapping.ReadFromText(strText), 1) << Mapping.m_Error.GetError();
    return Mapping;
}

::testing::AssertionResult Near(double dGot, double dWant, double dRelative = 1e-12)
{
    // The tolerance scales with the wanted value. When dWant is 0, only an exact match passes.
    if (std::fabs(dGot - dWant) <= std::fabs(dWant) * dRelative)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << dGot << " instead of " << dWant;
}

TEST(ScalaImportTest, EqualTemperamentWithDefaultMappingIsStandardPitch)
{
    CScaleDataset Dataset;
    ASSERT_EQ(ImportScalaText(TWELVE_TET, CKeyboardMapping(), "fallback", Dataset), 1)
        << Dataset.m_Error.GetError();
    EXPECT_EQ(Dataset.m_Error.GetError(), "");
    EXPECT_EQ(Dataset.m_strName, "12-tone equal temperament");
    ASSERT_EQ(Dataset.m_vdFreq.size(), 128u);
    // With the default mapping, degree 0 sits on key 60 at that key's standard pitch, so equal
    // temperament reproduces every standard pitch.
    for (int nKey = 0; nKey < 128; ++nKey)
        EXPECT_TRUE(Near(Dataset.m_vdFreq[static_cast<std::size_t>(nKey)], StandardPitch(nKey)))
            << nKey;
}

TEST(ScalaImportTest, ScaleStartsOnMiddleCAndRepeatsByItsPeriod)
{
    CScaleDataset Dataset;
    ASSERT_EQ(ImportScalaText(JUST_MAJOR, CKeyboardMapping(), "", Dataset), 1);
    // This is StandardPitch(60), the frequency that degree 0 gets under the default mapping.
    const double dC = 261.6255653005986;
    // Key 127 is degree 67 = 9 periods + degree 4 (3/2); key 0 is degree -60 =
    // 9 periods down + degree 3 (4/3).
    const std::pair<int, double> Cases[] = {
        {60, dC},     {61, dC * 9 / 8},        {62, dC * 5 / 4},      {66, dC * 15 / 8},
        {67, dC * 2}, {68, dC * 2 * 9 / 8},    {59, dC * 15 / 16},    {53, dC / 2},
        {46, dC / 4}, {127, dC * 512 * 3 / 2}, {0, dC / 512 * 4 / 3},
    };
    // Keys above 60 step one degree each: 66 is 15/8 and 67 is the 2/1 period. Keys below wrap
    // down: 59 is degree -1 = 15/8 / 2 = 15/16, 53 is -7 = 1/2, and 46 is -14 = 1/4.
    for (const auto& [nKey, dFreq] : Cases)
        EXPECT_TRUE(Near(Dataset.m_vdFreq[static_cast<std::size_t>(nKey)], dFreq)) << nKey;
}

TEST(ScalaImportTest, MappingPlacesDegreesAndLeavesOtherKeysStandard)
{
    CScaleDataset Dataset;
    ASSERT_EQ(ImportScalaText(JUST_MAJOR, MappingFrom(WHITE_KEYS), "", Dataset), 1)
        << Dataset.m_Error.GetError();
    // Key 69 plays degree 5 (5/3) at exactly 440 Hz; degree 0 is 3/5 of that.
    const double dRoot = 440.0 * 3 / 5;
    // The reference key gets the reference frequency bit for bit, with no rounding.
    EXPECT_EQ(Dataset.m_vdFreq[69], 440.0);
    EXPECT_TRUE(Near(Dataset.m_vdFreq[60], dRoot));
    EXPECT_TRUE(Near(Dataset.m_vdFreq[62], dRoot * 9 / 8));
    // Key 71 is entry 11 of the map, which is degree 6 (15/8).
    EXPECT_TRUE(Near(Dataset.m_vdFreq[71], dRoot * 15 / 8));
    // Key 72 starts the next map cycle. Formal octave 7 makes this degree 7, which is one 2/1
    // period above the root.
    EXPECT_TRUE(Near(Dataset.m_vdFreq[72], dRoot * 2));
    EXPECT_TRUE(Near(Dataset.m_vdFreq[48], dRoot / 2));
    // These keys fall on x entries of the twelve-key map: (1 - 60) mod 12 = 1 and (126 - 60) mod
    // 12 = 6, so they keep standard pitch.
    for (int nBlackKey : {61, 63, 66, 68, 70, 1, 126})
        EXPECT_TRUE(
            Near(Dataset.m_vdFreq[static_cast<std::size_t>(nBlackKey)], StandardPitch(nBlackKey)))
            << nBlackKey;
}

// A full map with formal octave 0 repeats by the scale's twelve degrees: one
// octave up from the reference A is 880 Hz, not the same A again.
TEST(ScalaImportTest, FormalOctaveZeroRepeatsByTheScaleSize)
{
    CKeyboardMapping Mapping;
    ASSERT_EQ(Mapping.ReadFromFile(QUENBAR_TEST_DATA_DIR "/scala/formal-octave-0.kbm"), 1)
        << Mapping.m_Error.GetError();
    CScaleDataset Dataset;
    ASSERT_EQ(ImportScalaText(TWELVE_TET, Mapping, "", Dataset), 1) << Dataset.m_Error.GetError();
    EXPECT_EQ(Dataset.m_vdFreq[69], 440.0);
    EXPECT_TRUE(Near(Dataset.m_vdFreq[81], 880.0));
    EXPECT_TRUE(Near(Dataset.m_vdFreq[57], 220.0));
    for (int nKey = 0; nKey < 128; ++nKey)
        EXPECT_TRUE(Near(Dataset.m_vdFreq[static_cast<std::size_t>(nKey)], StandardPitch(nKey)))
            << nKey;

    // The same map over the seven-note just scale repeats by seven degrees:
    // key 69 plays degree 9 (2/1 * 5/4), key 72 degree 0 + 7 (2/1), key 81
    // degree 9 + 7 (4/1 * 5/4).
    ASSERT_EQ(ImportScalaText(JUST_MAJOR, Mapping, "", Dataset), 1);
    // Key 69 plays degree 9, which is 2/1 * 5/4 = 2.5, so the root is 440 / 2.5 = 176 Hz.
    const double dRoot = 440.0 / (2.0 * 5 / 4);
    EXPECT_TRUE(Near(Dataset.m_vdFreq[60], dRoot));
    EXPECT_TRUE(Near(Dataset.m_vdFreq[72], dRoot * 2));
    EXPECT_TRUE(Near(Dataset.m_vdFreq[81], dRoot * 4 * 5 / 4));
    // Key 48 lies twelve keys below 60. Here that is degree -7, one period down, so half the root.
    EXPECT_TRUE(Near(Dataset.m_vdFreq[48], dRoot / 2));
}

TEST(ScalaImportTest, KeysOutsideTheRetunedRangeKeepStandardPitch)
{
    CScaleDataset Dataset;
    // Map size 0 maps the keys 48 to 72 linearly, one degree per key, with key 60 as both the
    // middle and the 300 Hz reference. Twelve keys down is one 2/1 period, so key 48 is 150 Hz.
    const std::string strMapping = "0\n48\n72\n60\n60\n300\n0\n";
    ASSERT_EQ(ImportScalaText(TWELVE_TET, MappingFrom(strMapping), "", Dataset), 1);
    EXPECT_EQ(Dataset.m_vdFreq[60], 300.0);
    EXPECT_TRUE(Near(Dataset.m_vdFreq[48], 150.0));
    EXPECT_TRUE(Near(Dataset.m_vdFreq[72], 600.0));
    EXPECT_TRUE(Near(Dataset.m_vdFreq[47], StandardPitch(47)));
    EXPECT_TRUE(Near(Dataset.m_vdFreq[73], StandardPitch(73)));
    EXPECT_TRUE(Near(Dataset.m_vdFreq[0], StandardPitch(0)));
}

TEST(ScalaImportTest, UnisonScalePutsEveryKeyOnTheReference)
{
    CScaleDataset Dataset;
    ASSERT_EQ(
        ImportScalaText("drone\n0\n", MappingFrom("0\n0\n127\n60\n60\n100\n0\n"), "", Dataset), 1);
    for (double dFreq : Dataset.m_vdFreq)
        EXPECT_EQ(dFreq, 100.0);
}

TEST(ScalaImportTest, FormulaListIsTheExactTuningRebuild)
{
    CScaleDataset Dataset;
    ASSERT_EQ(ImportScalaText(JUST_MAJOR, MappingFrom(WHITE_KEYS), "", Dataset), 1);
    // The import stores base note 0 and the reference frequency as base frequency, with no loop.
    EXPECT_EQ(Dataset.m_nBaseNote, 0);
    EXPECT_EQ(Dataset.m_dBaseFreq, 440.0);
    EXPECT_EQ(Dataset.m_nLoopSize, 0);
    ASSERT_EQ(Dataset.m_lstFormulas.size(), 128u);
    // The formulas run from note 127 down to 0. Each one is note 0 plus a cents value.
    int nNote = 127;
    for (const CTuningFormula& Formula : Dataset.m_lstFormulas)
    {
        EXPECT_EQ(Formula.m_nNote, nNote);
        EXPECT_EQ(Formula.m_Param1, CFormulaParam(PARAM_ABS_NOTE, 0, 0.0));
        EXPECT_EQ(Formula.m_Param2, CFormulaParam(PARAM_VALUE, 0, 0.0));
        EXPECT_EQ(Formula.m_dMul, 1.0);
        EXPECT_EQ(Formula.m_dDiv, 1.0);
        EXPECT_EQ(Formula.m_dFreq, 0.0);
        EXPECT_EQ(Formula.m_nCount, 0);
        // This is exact equality: converting each formula's cents against the base frequency must
        // give the very same double as the frequency table.
        EXPECT_EQ(CentsToFreq(Formula.m_dCents, Dataset.m_dBaseFreq),
                  Dataset.m_vdFreq[static_cast<std::size_t>(nNote)])
            << nNote;
        EXPECT_EQ(Dataset.m_vnKeyMap[static_cast<std::size_t>(nNote)], nNote);
        --nNote;
    }
}

// Writing all three generations and reading the text back must give the very
// same doubles, whatever the reference frequency's digits.
TEST(ScalaImportTest, WrittenTuningReadsBackToTheSameFrequencies)
{
    const struct
    {
        const char* pszCase;
        std::string strScale;
        std::string strMapping; // empty: the default mapping
    } Cases[] = {
        {"equal temperament, default mapping", TWELVE_TET, ""},
        {"just major, white keys", JUST_MAJOR, WHITE_KEYS},
        {"reference with 16 digits", JUST_MAJOR, "0\n0\n127\n57\n57\n220.12345678901234\n0\n"},
        {"tiny reference", TWELVE_TET, "0\n0\n127\n0\n0\n0.0001234567890123\n0\n"},
        {"negative period", "down\n2\n-100.\n-1200.\n", ""},
        {"meantone, partial range", "m\n3\n193.15686\n503.42157\n2/1\n",
         "0\n20\n100\n64\n69\n432\n0\n"},
    };
    for (const auto& Case : Cases)
    {
        const CKeyboardMapping Mapping =
            Case.strMapping.empty() ? CKeyboardMapping() : MappingFrom(Case.strMapping);
        CScaleDataset Imported;
        ASSERT_EQ(ImportScalaText(Case.strScale, Mapping, "x", Imported), 1)
            << Case.pszCase << ": " << Imported.m_Error.GetError();

        std::ostringstream Out;
        ASSERT_TRUE(WriteToStream(Imported, Out, 0, 200)) << Case.pszCase;
        const std::string strText = Out.str();
        // The written text must hold all three section headers.
        EXPECT_NE(strText.find("[Functional Tuning]"), std::string::npos) << Case.pszCase;
        EXPECT_NE(strText.find("[Exact Tuning]"), std::string::npos) << Case.pszCase;
        EXPECT_NE(strText.find("[Tuning]"), std::string::npos) << Case.pszCase;

        std::istringstream In(strText);
        CLineReader Reader;
        CScaleDataset ReadBack;
        ASSERT_EQ(ReadFromStream(ReadBack, In, Reader), 1)
            << Case.pszCase << ": " << ReadBack.m_Error.GetError();
        // The vectors are compared element by element with exact double equality.
        EXPECT_EQ(ReadBack.m_vdFreq, Imported.m_vdFreq) << Case.pszCase;
        EXPECT_EQ(ReadBack.m_strName, Imported.m_strName) << Case.pszCase;
        EXPECT_EQ(ReadBack.m_lstFormulas, Imported.m_lstFormulas) << Case.pszCase;
    }
}

TEST(ScalaImportTest, NameFromDescriptionOrFileName)
{
    CScaleDataset Dataset;
    // Spaces around the description are trimmed.
    ASSERT_EQ(ImportScalaText("  Slendro  \n1\n2/1\n", CKeyboardMapping(), "fallback", Dataset), 1);
    EXPECT_EQ(Dataset.m_strName, "Slendro");
    // An empty description line falls back to the given name.
    ASSERT_EQ(ImportScalaText("\n1\n2/1\n", CKeyboardMapping(), "fallback", Dataset), 1);
    EXPECT_EQ(Dataset.m_strName, "fallback");

    ASSERT_EQ(ImportScalaFile(QUENBAR_TEST_DATA_DIR "/scala/no-description.scl", Dataset), 1)
        << Dataset.m_Error.GetError();
    EXPECT_EQ(Dataset.m_strName, "no-description");

    const std::pair<const char*, const char*> Names[] = {
        {"/a/b/meantone.scl", "meantone"},  {"meantone.scl", "meantone"},
        {"C:\\scales\\pelog.SCL", "pelog"}, {"/a/b.c/noext", "noext"},
        {"/a/.hidden", ".hidden"},          {"/a/two.dots.scl", "two.dots"},
    };
    for (const auto& [pszPath, pszName] : Names)
        EXPECT_EQ(ScalaFallbackName(pszPath), pszName) << pszPath;
}

TEST(ScalaImportTest, ErrorsCarryTheScaleFileLine)
{
    CScaleDataset Dataset;
    Dataset.m_strName = "left over";
    EXPECT_EQ(ImportScalaText("d\n2\n3/2\nfoo\n", CKeyboardMapping(), "", Dataset), -1);
    // The text foo is no pitch, and the message carries the line number the importer reports for
    // it.
    EXPECT_EQ(Dataset.m_Error.GetError(),
              "Line 3: Pitch expected: cents with a decimal point, a ratio p/q or a whole number.");
    EXPECT_EQ(Dataset.m_strName, "") << "a failed import leaves no half-filled dataset";

    EXPECT_EQ(ImportScalaFile(QUENBAR_TEST_DATA_DIR "/scala/bad-ratio.scl", Dataset), -1);
    EXPECT_EQ(Dataset.m_Error.GetError(), "Line 4: Ratio terms must be positive.");

    // A file that cannot be opened gives 0, not -1, and its message has no line prefix.
    EXPECT_EQ(ImportScalaFile(QUENBAR_TEST_DATA_DIR "/scala/no-such-file.scl", Dataset), 0);
    EXPECT_EQ(Dataset.m_Error.GetError(), "Error opening the file.");
}

TEST(ScalaImportTest, FrequenciesBeyondTheDoubleRangeAreRefused)
{
    // A period of 10^300 cents sends the next period up beyond any frequency.
    const std::string strScale = "huge\n2\n100.\n1" + std::string(300, '0') + ".\n";
    CScaleDataset Dataset;
    EXPECT_EQ(ImportScalaText(strScale, CKeyboardMapping(), "", Dataset), -1);
    EXPECT_EQ(Dataset.m_Error.GetError(),
              "Line 3: Note 0 falls outside the range of frequencies: scale degree -60 lies too "
              "far from the reference.");

    // A formal octave of two billion degrees does the same through the mapping.
    const std::string strMapping = "1\n0\n127\n60\n60\n440\n2000000000\n0\n";
    // Key 0 lies 60 cycles of the one-entry map below key 60, and each cycle is 2000000000
    // degrees. That gives -60 * 2e9 = -1.2e11, a value wider than int that the message prints
    // whole.
    EXPECT_EQ(ImportScalaText("big\n1\n1200.\n", MappingFrom(strMapping), "", Dataset), -1);
    EXPECT_EQ(Dataset.m_Error.GetError(),
              "Line 2: Note 0 falls outside the range of frequencies: scale degree "
              "-120000000000 lies too far from the reference.");
}

TEST(ScalaImportTest, FixtureFilesImport)
{
    CKeyboardMapping Mapping;
    ASSERT_EQ(Mapping.ReadFromFile(QUENBAR_TEST_DATA_DIR "/scala/white-keys.kbm"), 1);
    CScaleDataset Dataset;
    ASSERT_EQ(ImportScalaFile(QUENBAR_TEST_DATA_DIR "/scala/just-major.scl", Mapping, Dataset), 1)
        << Dataset.m_Error.GetError();
    EXPECT_EQ(Dataset.m_strName, "Just major scale");
    EXPECT_EQ(Dataset.m_vdFreq[69], 440.0);

    ASSERT_EQ(ImportScalaFile(QUENBAR_TEST_DATA_DIR "/scala/meantone.scl", Dataset), 1);
    // Under the default mapping, key 64 is degree 4 and key 72 is degree 7 above the key 60 C.
    EXPECT_TRUE(Near(Dataset.m_vdFreq[64], 261.6255653005986 * 1.25));
    EXPECT_TRUE(Near(Dataset.m_vdFreq[72], 261.6255653005986 * 2));
}
} // namespace
} // namespace quenbar
