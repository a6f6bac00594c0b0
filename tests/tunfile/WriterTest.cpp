// The tuning file writer: the worked example as a golden file, the version
// ranges, the line writers, and datasets that it must refuse rather than write
// a text that does not read back.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <sstream>
#include <string>

#include <unistd.h>

#include "TuningTestText.h"
#include "scale/CScaleDataset.h"
#include "scale/TuningMath.h"
#include "tests/support/CTempFolder.h"
#include "tests/support/FileBytes.h"
#include "tunfile/DatasetFile.h"
#include "tunfile/FormatRules.h"
#include "tunfile/SafeFile.h"

namespace quenbar
{
namespace
{
namespace fs = std::filesystem;
using testing::Lines;
using testing::ReadText;
using testing::WriteText;

// Removes every '\r', so the golden file's CRLF line ends compare equal to the LF-only text that
// WriteText returns.
std::string WithoutCarriageReturns(std::string strText)
{
    std::erase(strText, '\r');
    return strText;
}

fs::path GoldenFile()
{
    // The golden file sits under the directory named by the QUENBAR_TEST_DATA_DIR macro; its name
    // carries the version range 0 to 200 it was written with.
    return fs::path(QUENBAR_TEST_DATA_DIR) / "golden" / "default-0-200.tun";
}

bool Contains(const std::string& strText, const std::string& strPart)
{
    // True when strPart occurs anywhere in strText, including at its very start.
    return strText.find(strPart) != std::string::npos;
}

// The smallest frequency whose cents against the reference, as the writer
// computes them, are dCents or just above (no double gives them exactly).
double FrequencyWithCents(double dCents, double dReference)
{
    // Starts from the exact inverse conversion, which can land a few doubles on either side of
    // dCents.
    double dFreq = CentsToFreq(dCents, dReference);
    // Steps down until the cents fall below dCents, so that the search below always approaches
    // from the low side.
    while (FreqToCents(dFreq, dReference) >= dCents)
        dFreq = std::nextafter(dFreq, 0.0);
    // Steps up to the first double whose cents reach dCents; 1e300 only gives the direction. The
    // result is the smallest such frequency.
    while (FreqToCents(dFreq, dReference) < dCents)
        dFreq = std::nextafter(dFreq, 1e300);
    // The value found must still be within 1e-12 cents of the target, or the search has wandered.
    EXPECT_NEAR(FreqToCents(dFreq, dReference), dCents, 1e-12);
    return dFreq;
}

TEST(WriterTest, DefaultDatasetGivesTheWorkedExample)
{
    // Raw bytes, carriage returns included.
    const std::string strGolden = test::ReadFileBytes(GoldenFile());
    // An empty read means the golden file is missing or unreadable, and the comparison below would
    // mean nothing.
    ASSERT_FALSE(strGolden.empty()) << GoldenFile();
    CScaleDataset Dataset;
    const std::string strText = WriteText(Dataset);
    // The default dataset's full text, all three generations, has 310 line feeds.
    EXPECT_EQ(std::count(strText.begin(), strText.end(), '\n'), 310);
    EXPECT_EQ(strText, WithoutCarriageReturns(strGolden));
    // Writing must not change the dataset: it still equals a fresh default one.
    EXPECT_EQ(Dataset, CScaleDataset());
}

TEST(WriterTest, FileOfTheDefaultDatasetIsTheGoldenFileWithCrLf)
{
    const test::CTempFolder Temp("quenbar-golden");
    const fs::path Path = Temp / "golden.tun";
    CScaleDataset Dataset;
    // Writes the versions 0 to 200 through the file path, which, unlike WriteText, puts CRLF line
    // ends into the file.
    ASSERT_TRUE(WriteToFile(Dataset, Path.string(), 0, 200)) << Dataset.m_Error.GetError();
    // Byte for byte, carriage returns included.
    EXPECT_EQ(test::ReadFileBytes(Path), test::ReadFileBytes(GoldenFile()));
}

TEST(WriterTest, VersionRanges)
{
    CScaleDataset Dataset;
    // A channel assignment and one changed key make the Assignment and Mapping sections appear in
    // the newest generation.
    Dataset.SetChannelAssignment("1-4,9");
    // Key 3 now plays note 5, so the older sections, which fold the mapping into the frequencies,
    // show 500 cents for note 3.
    Dataset.m_vnKeyMap[3] = 5;
    const std::string strAll = WriteText(Dataset, 0, 200);

    // The range 0 to 0 writes only the version 0 section with quantized whole-cent tunings.
    const std::string strTuningOnly = WriteText(Dataset, 0, 0);
    // rfind at position 0 returning 0 is a starts-with test.
    EXPECT_EQ(strTuningOnly.rfind(";\n; Version 0:\n; VAZ-section with quantized tunings\n;\n"
                                  "[Tuning]\nNote 0 = 0\n",
                                  0),
              0u);
    EXPECT_TRUE(Contains(strTuningOnly, "\nNote 3 = 500\n"));
    // The last 20 characters: note 127 at 12700 cents, then two blank lines.
    EXPECT_EQ(strTuningOnly.substr(strTuningOnly.size() - 20), "\nNote 127 = 12700\n\n\n");
    EXPECT_EQ(std::count(strTuningOnly.begin(), strTuningOnly.end(), '\n'), 135);

    // The range 100 to 100 writes the compatibility generation: the Exact Tuning section and the
    // Info block, without the sections of versions 0 and 200.
    const std::string strCompat = WriteText(Dataset, 100, 100);
    EXPECT_EQ(strCompat.rfind(";\n; This is an Orvelia tuning map file V2.00\n"
                              "; written in V1.00 compatibility mode\n;\n",
                              0),
              0u);
    for (const char* pszPart :
         {"[Scale Begin]\n", "FormatVersion = 200\n", "[Info]\n", "[Exact Tuning]\n",
          "; In V1.00 compatibility mode, there is no explicit keyboard mapping\n"
          "; The order of frequencies above includes keyboard mapping settings.\n;\n\n\n",
          "[Scale End]\n\n\n"})
        EXPECT_TRUE(Contains(strCompat, pszPart)) << pszPart;
    for (const char* pszPart : {"[Assignment]", "[Functional Tuning]", "[Tuning]", "[Mapping]"})
        EXPECT_FALSE(Contains(strCompat, pszPart)) << pszPart;

    // Only version 200: functional tuning, assignment and mapping, but no frequency tables.
    const std::string strNewest = WriteText(Dataset, 200, 200);
    for (const char* pszPart :
         {"[Assignment]", "[Functional Tuning]", "[Mapping]", "[Info]", "[Scale End]"})
        EXPECT_TRUE(Contains(strNewest, pszPart)) << pszPart;
    for (const char* pszPart : {"[Exact Tuning]", "[Tuning]", "compatibility"})
        EXPECT_FALSE(Contains(strNewest, pszPart)) << pszPart;

    // A range wider than all known versions gives the same text as 0 to 200.
    EXPECT_EQ(WriteText(Dataset, -50, 500), strAll);
    // Ranges that contain none of the versions 0, 100 and 200 write nothing.
    EXPECT_EQ(WriteText(Dataset, 150, 160), "");
    EXPECT_EQ(WriteText(Dataset, 1, 99), "");
}

TEST(WriterTest, EmptyVersionRangeIsRefused)
{
    // An inverted range, and ranges lying wholly above or wholly below the known versions.
    for (const auto& [nLow, nHigh] : {std::pair{200, 100}, std::pair{300, 400}, std::pair{-5, -1}})
    {
        CScaleDataset Dataset;
        std::ostringstream Stream;
        // Refused before anything reaches the stream.
        EXPECT_FALSE(WriteToStream(Dataset, Stream, nLow, nHigh));
        EXPECT_EQ(Dataset.m_Error.GetError(), "Error in version settings - file not written.");
        EXPECT_EQ(Stream.str(), "");
        // Resets the error text, so the equality below checks that nothing else in the dataset
        // changed.
        Dataset.m_Error.SetError();
        EXPECT_EQ(Dataset, CScaleDataset());
    }
}

TEST(WriterTest, ChannelAssignmentBlock)
{
    CScaleDataset Dataset;
    // The default dataset has no channel assignment, so the block and its comment header are left
    // out.
    EXPECT_FALSE(Contains(WriteText(Dataset), "Assignment"));
    Dataset.SetChannelAssignment("1-4,9");
    // The assignment block comes with its own comment header, holds the range text quoted as
    // given, and is followed by the Info block's header.
    EXPECT_TRUE(Contains(WriteText(Dataset),
                         "\n\n;\n; Assignment of scale dataset\n"
                         "; Note: This might be ignored, if this is not part of a MSF-File!\n"
                         "; See the documentation of the software you use for details.\n;\n"
                         "[Assignment]\nMIDIChannel = \"1-4,9\"\n\n\n;\n; Scale informations\n"));
}

TEST(WriterTest, InfoLines)
{
    CScaleDataset Dataset;
    // Quotes and backslashes in values are escaped with a backslash.
    Dataset.m_strName = "Say \"hi\"";
    Dataset.m_strAuthor = "A\\B";
    Dataset.m_strDate = "2024-05-06";
    // The empty keyword is dropped; the two others each get a line of their own.
    Dataset.m_lstKeyword = {"one", "", "two"};
    Dataset.m_lstComposition = {"a|b|c|d|e"};
    // Two bytes, 0x01 then 'A'; the length is given so the string holds exactly those.
    Dataset.m_strComments = std::string("\x01"
                                        "A",
                                        2);
    // The control byte is written as \x with three hex digits, so the following 'A' stays a plain
    // letter.
    EXPECT_TRUE(Contains(WriteText(Dataset), "[Info]\nName = \"Say \\\"hi\\\"\"\n"
                                             "Author = \"A\\\\B\"\nDate = \"2024-05-06\"\n"
                                             "Keyword = \"one\"\nKeyword = \"two\"\n"
                                             "Composition = \"a|b|c|d|e\"\n"
                                             "Comments = \"\\x001A\"\n\n\n"));
}

TEST(WriterTest, FormulaLines)
{
    CScaleDataset Dataset;
    // Formula for note 1 that parses from its text.
    CTuningFormula Formula;
    Formula.m_nNote = 1;
    ASSERT_TRUE(Formula.Parse("#=0 %100."));
    Dataset.AddFormula(Formula);
    // A default-constructed formula for note 2.
    CTuningFormula Identity;
    Identity.m_nNote = 2;
    Dataset.AddFormula(Identity);
    // The equal-temperament grid is set after the first two formulas and before the last two.
    Dataset.InitEqualTemperament(60, 261.6255653005986);
    Dataset.AddFormula(Formula);
    Dataset.AddFormula(Identity);
    // Only the InitEqual line, with the base at 10 significant digits, and a single Note 1 line
    // are written: the formula for note 2 and the second Note 1 do not appear.
    EXPECT_TRUE(Contains(WriteText(Dataset), "[Functional Tuning]\nInitEqual = (60, 261.6255653)\n"
                                             "Note 1 = \"#=0 %100.\"\n\n\n"));
}

TEST(WriterTest, KeyboardMapping)
{
    CScaleDataset Dataset;
    Dataset.m_nLoopSize = 12;
    // Entry 50 lies beyond the loop of 12 keys, so it is not looked at and no Mapping section
    // appears.
    Dataset.m_vnKeyMap[50] = 7;
    EXPECT_FALSE(Contains(WriteText(Dataset), "[Mapping]"));

    // A change inside the loop makes the section appear, and only that entry is listed.
    Dataset.m_vnKeyMap[1] = 2;
    EXPECT_TRUE(
        Contains(WriteText(Dataset),
                 "\n\n;\n; Keyboard mapping: Keyboard note number -> scale note number\n;\n"
                 "[Mapping]\nLoopSize = 12\nKeyboard 1 = 2\n\n\n;\n; End of tuning file\n"));

    // Default loop size 0: all 128 entries are looked at.
    CScaleDataset Plain;
    Plain.m_vnKeyMap[5] = 7;
    const std::string strText = WriteText(Plain);
    // Key 5 playing note 7 is written both as a mapping line and folded into the frequency tables
    // below.
    EXPECT_TRUE(Contains(strText, "[Mapping]\nLoopSize = 0\nKeyboard 5 = 7\n\n\n"));
    // In the Exact Tuning table note 5 has 700 cents, note 7's value in the default 100-cent grid.
    EXPECT_TRUE(Contains(strText, "\nBaseFreq = 8.175798916\nNote 0 = 0\nNote 1 = 100\n"
                                  "Note 2 = 200\nNote 3 = 300\nNote 4 = 400\nNote 5 = 700\n"
                                  "Note 6 = 600\n"));
    // The version 0 table shows the same fold.
    EXPECT_TRUE(Contains(strText, "[Tuning]\nNote 0 = 0\nNote 1 = 100\nNote 2 = 200\n"
                                  "Note 3 = 300\nNote 4 = 400\nNote 5 = 700\nNote 6 = 600\n"));

    // Loop sizes of 128 and more, 0 and negative ones look at all 128 entries.
    for (int nLoop : {0, -3, 128, 1000})
    {
        CScaleDataset Looped;
        Looped.m_nLoopSize = nLoop;
        // Entry 100 lies beyond any small loop, yet is written for each of these sizes.
        Looped.m_vnKeyMap[100] = 3;
        EXPECT_TRUE(Contains(WriteText(Looped),
                             "LoopSize = " + std::to_string(nLoop) + "\nKeyboard 100 = 3\n"))
            << nLoop;
    }
}

TEST(WriterTest, MapEntriesOutsideTheNotesAreClampedForTheFrequencies)
{
    CScaleDataset Dataset;
    // Entries beyond note 127, below 0, and the smallest int.
    Dataset.m_vnKeyMap[5] = 1000;
    Dataset.m_vnKeyMap[6] = -7;
    Dataset.m_vnKeyMap[7] = std::numeric_limits<int>::min();
    const std::string strText = WriteText(Dataset);
    // The mapping lines keep the raw values.
    EXPECT_TRUE(
        Contains(strText, "Keyboard 5 = 1000\nKeyboard 6 = -7\nKeyboard 7 = -2147483648\n"));
    // For the frequencies they are clamped: 1000 plays note 127 (12700 cents), and every negative
    // entry plays note 0.
    EXPECT_TRUE(Contains(strText, "Note 5 = 12700\nNote 6 = 0\nNote 7 = 0\n"));
}

TEST(WriterTest, NumberRounding)
{
    CScaleDataset Dataset;
    // Each frequency's cents lie at or just above the target, found by FrequencyWithCents.
    Dataset.m_vdFreq[1] = FrequencyWithCents(99.99999999999, NOTE0_FREQ);
    Dataset.m_vdFreq[2] = FrequencyWithCents(150.5, NOTE0_FREQ);
    Dataset.m_vdFreq[3] = FrequencyWithCents(150.49, NOTE0_FREQ);
    Dataset.m_vdFreq[4] = FrequencyWithCents(-150.5, NOTE0_FREQ);
    // Versions 0 to 100: both the Exact Tuning table and the whole-cent Tuning table.
    const std::string strText = WriteText(Dataset, 0, 100);
    // At 10 significant digits 99.99999999999 prints as 100, while 150.5 and 150.49 print as they
    // are.
    EXPECT_TRUE(Contains(strText, "\nNote 1 = 100\nNote 2 = 150.5\nNote 3 = 150.49\n"));
    // Whole cents: 150.5 and a hair becomes 151, 150.49 becomes 150, and -150.5 and a hair above
    // becomes -150.
    EXPECT_TRUE(Contains(strText, "[Tuning]\nNote 0 = 0\nNote 1 = 100\nNote 2 = 151\n"
                                  "Note 3 = 150\nNote 4 = -150\n"));
}

TEST(WriterTest, LineWriters)
{
    // Runs one line writer on a fresh stream and returns what it wrote.
    const auto Written = [](const std::function<void(std::ostream&)>& fnWrite)
    {
        std::ostringstream Stream;
        fnWrite(Stream);
        return Stream.str();
    };
    EXPECT_EQ(Written([](std::ostream& S) { WriteSection(S, SECTION_INFO); }), "[Info]\n");
    EXPECT_EQ(Written([](std::ostream& S) { WriteSection(S, SECTION_DATASET); }), "[_DataSet_]\n");
    // Section numbers outside the known ones, here 0 and 11, write nothing.
    EXPECT_EQ(Written([](std::ostream& S) { WriteSection(S, 0); }), "");
    EXPECT_EQ(Written([](std::ostream& S) { WriteSection(S, 11); }), "");
    EXPECT_EQ(Written([](std::ostream& S) { WriteStringKey(S, KEY_NAME, "x"); }), "Name = \"x\"\n");
    EXPECT_EQ(Written([](std::ostream& S) { WriteStringKey(S, KEY_NOTE, "*2", 5); }),
              "Note 5 = \"*2\"\n");
    // An empty value writes no line at all.
    EXPECT_EQ(Written([](std::ostream& S) { WriteStringKey(S, KEY_NAME, ""); }), "");
    // Key numbers outside the known ones write nothing, whatever the value.
    EXPECT_EQ(Written([](std::ostream& S) { WriteStringKey(S, 0, "x"); }), "");
    EXPECT_EQ(Written([](std::ostream& S) { WriteStringKey(S, 27, "x"); }), "");
    EXPECT_EQ(Written(
                  [](std::ostream& S) {
                      // Empty list entries are skipped, as with the keywords of a dataset.
                      WriteStringListKey(S, KEY_KEYWORD, {"a", "", "b"});
                  }),
              "Keyword = \"a\"\nKeyword = \"b\"\n");
    EXPECT_EQ(Written([](std::ostream& S) { WriteStringListKey(S, 30, {"a"}); }), "");
    // The index is written after keys that take one; LoopSize ignores the 7.
    EXPECT_EQ(Written([](std::ostream& S) { WriteIntegerKey(S, KEY_KEYBOARD, -3, 7); }),
              "Keyboard 7 = -3\n");
    EXPECT_EQ(Written([](std::ostream& S) { WriteIntegerKey(S, KEY_LOOP_SIZE, 12, 7); }),
              "LoopSize = 12\n");
    EXPECT_EQ(Written([](std::ostream& S) { WriteIntegerKey(S, -1, 12); }), "");
    EXPECT_EQ(Written([](std::ostream& S) { WriteFloatKey(S, 40, 1.0); }), "");

    struct
    {
        double dValue;
        const char* pszText;
    } const FLOATS[] = {{440.0, "440"},     {NOTE0_FREQ, "8.175798916"},
                        {0.5, "0.5"},       {1e-8, "1e-008"},
                        {1e10, "1e+010"},   {-0.0, "0"},
                        {1e-13, "0"},       {-9.9e-9, "0"},
                        {-1e-8, "-1e-008"}, {123456789012.0, "1.23456789e+011"}};
    for (const auto& Case : FLOATS)
        EXPECT_EQ(Written([&](std::ostream& S) { WriteFloatKey(S, KEY_BASE_FREQ, Case.dValue); }),
                  std::string("BaseFreq = ") + Case.pszText + "\n");

    EXPECT_EQ(MakeSectionHead("Info"), "[Info]");
    EXPECT_EQ(MakeSectionHead(""), "[]");
    // Quote and backslash get a backslash, '?' is escaped too, and bytes 0x01 and 0xff become \x
    // with three hex digits.
    EXPECT_EQ(QuoteString(std::string("a\"b\\c\x01?\xff", 8)), "\"a\\\"b\\\\c\\x001\\?\\x0ff\"");
    EXPECT_EQ(QuoteString(""), "\"\"");
}

TEST(WriterTest, WriterKeepsTheFormatDeclarationFixed)
{
    CScaleDataset Dataset;
    // Whatever format fields the dataset carries, the writer puts its own fixed declaration into
    // the text.
    Dataset.m_strFormat = "Other";
    Dataset.m_nFormatVersion = 100;
    Dataset.m_strFormatSpecs = "elsewhere";
    const std::string strText = WriteText(Dataset);
    EXPECT_TRUE(Contains(strText, std::string("[Scale Begin]\nFormat = \"Orvelia-TUN\"\n"
                                              "FormatVersion = 200\nFormatSpecs = \"") +
                                      FORMAT_SPECS_ADDRESS + "\"\n"));
    EXPECT_TRUE(Contains(strText, std::string("\n") + SPECS_ADDRESS_COMMENT + "\n"));
}

TEST(WriterTest, StreamFailureIsReported)
{
    CScaleDataset Dataset;
    std::ostringstream Stream;
    // A stream already in a bad state must make the write fail with the file-writing error.
    Stream.setstate(std::ios::badbit);
    EXPECT_FALSE(WriteToStream(Dataset, Stream, 0, 200));
    EXPECT_EQ(Dataset.m_Error.GetError(), ERROR_WRITING_FILE);
}

TEST(WriterTest, PrecisionStaysOnTheStream)
{
    CScaleDataset Dataset;
    std::ostringstream Stream;
    ASSERT_TRUE(WriteToStream(Dataset, Stream, 0, 200));
    // After a write the stream's precision is 10, the digits the float lines use.
    EXPECT_EQ(Stream.precision(), 10);
}

// Datasets whose text would not read back: refused with a message naming the
// cause, nothing written, the dataset unchanged apart from its error text.
TEST(WriterTest, RefusesWhatWouldNotReadBack)
{
    const double dInf = std::numeric_limits<double>::infinity();
    // A default dataset with one frequency replaced.
    const auto WithFrequency = [](int nNote, double dFreq)
    {
        CScaleDataset Dataset;
        Dataset.m_vdFreq[static_cast<std::size_t>(nNote)] = dFreq;
        return Dataset;
    };
    // A default dataset with the given formulas, all for one note, added in order.
    const auto WithFormulas = [](std::initializer_list<const char*> lstTexts, int nNote)
    {
        CScaleDataset Dataset;
        for (const char* pszText : lstTexts)
        {
            CTuningFormula Formula;
            Formula.m_nNote = nNote;
            EXPECT_TRUE(Formula.Parse(pszText)) << pszText;
            Dataset.AddFormula(Formula);
        }
        return Dataset;
    };
    CScaleDataset BadOperand;
    {
        CTuningFormula Formula;
        Formula.m_nNote = 60;
        // An operand naming absolute note 200, beyond the 128 notes.
        Formula.m_Param1 = CFormulaParam(PARAM_ABS_NOTE, 200, 0.0);
        BadOperand.m_lstFormulas.push_back(Formula);
    }
    CScaleDataset BadNote;
    {
        CTuningFormula Formula;
        // A formula for note 128, one past the last note.
        Formula.m_nNote = 128;
        Formula.m_dMul = 2.0;
        BadNote.m_lstFormulas.push_back(Formula);
    }
    CScaleDataset NanBase;
    NanBase.m_dBaseFreq = std::nan("");
    CScaleDataset InfiniteBase;
    InfiniteBase.m_dBaseFreq = std::numeric_limits<double>::infinity();
    CScaleDataset BadDate;
    BadDate.m_strDate = "31.12.2020";
    CScaleDataset BadComposition;
    BadComposition.m_lstComposition = {"a|b|c|d|e", "a|b"};
    CScaleDataset BadChannels;
    BadChannels.m_lstChannelRanges.push_back(CChannelRange(0, 0));
    CScaleDataset ShortTable;
    // A table of 100 frequencies instead of one for every note.
    ShortTable.m_vdFreq.resize(100);

    // Datasets holding a NaN never compare equal, not even to themselves.
    struct
    {
        const char* pszCase;
        CScaleDataset Dataset;
        const char* pszError;
        // False where a NaN makes the dataset unequal even to its own copy.
        bool bComparable = true;
    } CASES[] = {
        {"zero", WithFrequency(5, 0.0), "Frequency of note 5"},
        {"negative", WithFrequency(6, -440.0), "Frequency of note 6"},
        {"infinite", WithFrequency(7, dInf), "Frequency of note 7"},
        {"not a number", WithFrequency(8, std::nan("")), "Frequency of note 8", false},
        {"'*0'", WithFormulas({"*0"}, 9), "Frequency of note 9"},
        {"'/0'", WithFormulas({"/0"}, 10), "Frequency of note 10"},
        {"'!1e308' '*10'", WithFormulas({"!1e308", "*10"}, 69), "Frequency of note 69"},
        {"operand", BadOperand, "Formula for note 60"},
        {"formula note", BadNote, "Formula for note 128"},
        {"nan base", NanBase, "Base frequency", false},
        {"infinite base", InfiniteBase, "Base frequency"},
        {"date", BadDate, "Date"},
        {"composition", BadComposition, "Composition"},
        {"channels", BadChannels, "MIDI channel assignment"},
        {"short table", ShortTable, "Scale data incomplete"},
    };
    for (auto& Case : CASES)
    {
        // Kept to check that the refused write changed nothing but the error.
        const CScaleDataset Before = Case.Dataset;
        std::ostringstream Stream;
        EXPECT_FALSE(WriteToStream(Case.Dataset, Stream, 0, 200)) << Case.pszCase;
        const std::string strError = Case.Dataset.m_Error.GetError();
        // The message starts with the cause named in the case.
        EXPECT_EQ(strError.rfind(Case.pszError, 0), 0u) << Case.pszCase << ": " << strError;
        EXPECT_TRUE(strError.ends_with(" - file not written.")) << strError;
        EXPECT_EQ(Stream.str(), "") << Case.pszCase;
        // Puts the earlier error back, so the comparison covers everything else.
        Case.Dataset.m_Error = Before.m_Error;
        if (Case.bComparable)
        {
            EXPECT_TRUE(Case.Dataset == Before) << Case.pszCase;
        }
    }
    // The restore above left the first case's error empty again, as it was before the write.
    EXPECT_EQ(CASES[0].Dataset.m_Error.GetError(), "");
    CScaleDataset Zero = WithFrequency(5, 0.0);
    std::ostringstream Stream;
    EXPECT_FALSE(WriteToStream(Zero, Stream, 0, 200));
    // The whole message for a bad frequency, note number included.
    EXPECT_EQ(Zero.m_Error.GetError(), "Frequency of note 5 cannot be written - file not written.");
}

// Datasets that the reader accepts although their equal-temperament grid is
// odd. Each is written with all three generations, and each generation alone
// reads back to the frequencies that the keys play.
TEST(WriterTest, WritesEveryDatasetTheReaderAccepts)
{
    const struct
    {
        const char* pszCase;
        std::string strFunctional;
        const char* pszInitEqual; // the InitEqual line written
        const char* pszExactBase; // the BaseFreq line written
    } Cases[] = {
        // A grid below 1e-8 Hz, rescaled to standard pitch: the grid's note 0
        // would be written as BaseFreq = 0.
        {"tiny grid, rescaled", "InitEqual = (0, 1e-9)\nNote 69 = \"!440\"\n",
         "InitEqual = (0, 1e-009)", "BaseFreq = 8.175798916"},
        {"tiny grid", "InitEqual = (0, 9e-9)\n", "InitEqual = (0, 9e-009)",
         "BaseFreq = 8.175798916"},
        // A grid of 0 Hz or below, every note set by a formula.
        {"zero grid", "InitEqual = (0, 0)\nNote 0 = \"#440 ~128\"\n", "InitEqual = (0, 0)",
         "BaseFreq = 8.175798916"},
        // 10 digits would make the difference 0 Hz: the base keeps all its digits.
        {"cancelling", "InitEqual = (69, 440.00000000001)\nNote 5 = \"#=69 +-440\"\n",
         "InitEqual = (69, 440.00000000001)", "BaseFreq = 8.175798916"},
        // 10 digits would round the largest double to infinity.
        {"largest base", "InitEqual = (127, 1.7976931348623157e308)\n",
         "InitEqual = (127, 1.7976931348623157e+308)", "BaseFreq = 1.171695528e+305"},
    };
    for (const auto& Case : Cases)
    {
        // A minimal file with only the version 200 functional section.
        const std::string strText = "[Scale Begin]\nFormatVersion = 200\n[Functional Tuning]\n" +
                                    Case.strFunctional + "[Scale End]\n";
        CScaleDataset Dataset;
        // The reader must accept each odd grid first, or the case tests nothing.
        ASSERT_EQ(ReadText(strText, Dataset), 1)
            << Case.pszCase << ": " << Dataset.m_Error.GetError();
        std::ostringstream Stream;
        ASSERT_TRUE(WriteToStream(Dataset, Stream, 0, 200))
            << Case.pszCase << ": " << Dataset.m_Error.GetError();
        const std::string strWritten = Stream.str();
        // The InitEqual line keeps as many digits as its base needs to read back, beyond the usual
        // 10.
        EXPECT_TRUE(Contains(strWritten, std::string("\n") + Case.pszInitEqual + "\n"))
            << Case.pszCase << "\n"
            << strWritten;
        EXPECT_TRUE(Contains(strWritten, std::string("\n") + Case.pszExactBase + "\n"))
            << Case.pszCase;

        CScaleDataset ReadBack;
        ASSERT_EQ(ReadText(strWritten, ReadBack), 1)
            << Case.pszCase << ": " << ReadBack.m_Error.GetError();
        // Read back through the newest generation, every frequency is the same double.
        EXPECT_EQ(ReadBack.m_vdFreq, Dataset.m_vdFreq) << Case.pszCase;

        // What software that knows only the older sections reads.
        for (int nHigh : {100, 0})
        {
            std::ostringstream Older;
            ASSERT_TRUE(WriteToStream(Dataset, Older, 0, nHigh))
                << Case.pszCase << ": " << Dataset.m_Error.GetError();
            ASSERT_EQ(ReadText(Older.str(), ReadBack), 1)
                << Case.pszCase << ": " << ReadBack.m_Error.GetError();
            // The version 0 table holds whole cents, so up to half a cent off; the compatibility
            // table is held within 1e-4 cents.
            const double dBound = nHigh == 0 ? 0.5 : 1e-4; // cents
            for (int n = 0; n < NOTE_COUNT; ++n)
            {
                const std::size_t i = static_cast<std::size_t>(n);
                EXPECT_LE(std::fabs(FreqToCents(ReadBack.m_vdFreq[i], Dataset.m_vdFreq[i])), dBound)
                    << Case.pszCase << ", versions up to " << nHigh << ", note " << n;
            }
        }
    }
}

TEST(WriterTest, WritesWhatReadsBackEvenAtTheEdges)
{
    // A bad frequency on the way is fine when the formulas end well.
    CScaleDataset Dataset;
    // '*0' alone would leave note 5 at zero Hz, a frequency the writer refuses; '#=4' after it
    // brings the note back.
    for (const char* pszText : {"*0", "#=4"})
    {
        CTuningFormula Formula;
        Formula.m_nNote = 5;
        ASSERT_TRUE(Formula.Parse(pszText));
        Dataset.AddFormula(Formula);
    }
    std::string strText = WriteText(Dataset);
    CScaleDataset ReadBack;
    ASSERT_EQ(ReadText(strText, ReadBack), 1) << ReadBack.m_Error.GetError();
    // The text reads back to exactly the same frequencies.
    EXPECT_EQ(ReadBack.m_vdFreq, Dataset.m_vdFreq);

    // Tiny and huge frequencies that are still numbers.
    CScaleDataset Tiny;
    // The grid's note 0 at 1e-8 Hz, the smallest magnitude the float lines still write as a
    // number.
    Tiny.InitEqualTemperament(0, 1e-8);
    CScaleDataset Huge;
    // Note 127 at 1e300 Hz.
    Huge.InitEqualTemperament(127, 1e300);
    for (CScaleDataset* pDataset : {&Tiny, &Huge})
    {
        strText = WriteText(*pDataset);
        ASSERT_EQ(ReadText(strText, ReadBack), 1) << ReadBack.m_Error.GetError();
        // Each note reads back within a ratio of 1e-9 of the written frequency.
        for (int n = 0; n < NOTE_COUNT; ++n)
            EXPECT_NEAR(ReadBack.m_vdFreq[static_cast<std::size_t>(n)] /
                            pDataset->m_vdFreq[static_cast<std::size_t>(n)],
                        1.0, 1e-9);
    }
}
} // namespace
} // namespace quenbar
