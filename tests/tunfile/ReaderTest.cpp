// The tuning file reader: the error table with exact messages and line numbers,
// version compliance, the precedence of the tuning sections, the periodic
// continuation of [Exact Tuning] and the rebuilt formula list.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <istream>
#include <sstream>
#include <stdexcept>
#include <streambuf>
#include <string>

#include "TuningTestText.h"
#include "scale/CScaleDataset.h"
#include "scale/TuningMath.h"
#include "tunfile/CLineReader.h"
#include "tunfile/DatasetFile.h"
#include "tunfile/FormatRules.h"
#include "tunfile/SafeFile.h"

namespace quenbar
{
namespace
{
using testing::Declaration200;
using testing::ExpectFails;
using testing::ExpectFailsAt;
using testing::ExpectReads;
using testing::Lines;
using testing::ReadText;

// Runs the tuning file reader over small texts and checks each outcome exactly. A failed read must
// give the stated message on the stated line, and a successful one must leave a dataset whose
// fields, frequencies and formula list match. Texts are built with Declaration200 and Lines and
// passed to ExpectFailsAt, ExpectFails or ExpectReads. Tests that need more control call
// ReadFromStream with their own CLineReader, so one stream yields dataset after dataset while line
// numbers keep counting from the stream's start. By the expected numbers, lines count from 0, and
// the first line after Declaration200 is number 3.
constexpr char NOT_COMPLIANT[] = "Section not version compliant.";
// The cases below give four and six fields; only five fields separated by '|' fit this shape.
constexpr char COMPOSITION_MISMATCH[] =
    "Composition format mismatch. \"Musician or Band|Album|Title|Year|Misc\" expected!";

// Equal temperament anchored at note 69 = 440 Hz, 12 notes per octave: note 81 gives 440 * 2^1 =
// 880, and note 57 gives 220.
double EqualTempered(int nNote)
{
    // The division is in double because 12.0 is a double, so notes below 69 give fractional
    // negative exponents rather than truncated ones.
    return 440.0 * std::pow(2.0, (nNote - 69) / 12.0);
}

// Each case names the text, the line where the read must stop and the exact message. Cases without
// strDecl begin with [Tuning], [Exact Tuning], [Scale Begin] or an unknown head, so the first
// added line is 0 and the failing line is 1.
TEST(ReaderTest, ErrorTable)
{
    const std::string strDecl = Declaration200();
    // An unnamed struct keeps each case's three parts together, and the array is const so the loop
    // only reads it.
    struct
    {
        std::string strText;
        int nLine;
        // A plain C string, since every expected message here is a literal or one of the constants
        // above.
        const char* pszMessage;
    } const CASES[] = {
        {strDecl + Lines({"[Mapping]"}), 3, "[Scale End] missing at file end or read error."},
        {Lines({"[Tuning]", "[Info]"}), 1, NOT_COMPLIANT},
        {strDecl + Lines({"[Info]", "Name = \"x\"", "no key value line"}), 5, "Syntax error"},
        {strDecl + Lines({"[Info]", "= 5"}), 4, "Syntax error"},
        {strDecl + Lines({"[Info]", "5 = 5"}), 4, "Syntax error"},
        {strDecl + Lines({"[Info]", "Name = unquoted"}), 4,
         "Value type mismatch. String expected!"},
        {strDecl + Lines({"[Info]", "Name = \""}), 4, "Value type mismatch. String expected!"},
        {Lines({"[Exact Tuning]", "Note 3 = 1.5.2"}), 1, "Value type mismatch. Float expected!"},
        {Lines({"[Exact Tuning]", "BaseFreq = 440 Hz"}), 1, "Value type mismatch. Float expected!"},
        {Lines({"[Tuning]", "Note 3 = 300.5"}), 1, "Value type mismatch. Integer expected!"},
        {Lines({"[Scale Begin]", "FormatVersion = 2.0"}), 1,
         "Value type mismatch. Integer expected!"},
        {Lines({"[Scale Begin]", "Format = \"orvelia-tun\""}), 1, "Format not supported."},
        {Lines({"[Scale Begin]", "Format = \"Other\""}), 1, "Format not supported."},
        {strDecl + Lines({"[Info]", "Date = \"2020/01/31\""}), 4,
         "Date format mismatch. YYYY-MM-DD expected!"},
        {strDecl + Lines({"[Info]", "Date = \"\""}), 4,
         "Date format mismatch. YYYY-MM-DD expected!"},
        {strDecl + Lines({"[Info]", "Date = \"2020-1-31\""}), 4,
         "Date format mismatch. YYYY-MM-DD expected!"},
        {strDecl + Lines({"[Info]", "Composition = \"a|b|c|d\""}), 4, COMPOSITION_MISMATCH},
        {strDecl + Lines({"[Info]", "Composition = \"a|b|c|d|e|f\""}), 4, COMPOSITION_MISMATCH},
        {strDecl + Lines({"[Functional Tuning]", "InitEqual = 69, 440"}), 4,
         "Value type mismatch. Function parameter block expected!"},
        {strDecl + Lines({"[Functional Tuning]", "InitEqual = (69 440)"}), 4,
         "Coma after parameter 1 missing!"},
        {strDecl + Lines({"[Functional Tuning]", "InitEqual = (69)"}), 4,
         "Coma after parameter 1 missing!"},
        {strDecl + Lines({"[Functional Tuning]", "InitEqual = (69, 440Hz)"}), 4,
         "No more data expected after parameter 2!"},
        {strDecl + Lines({"[Functional Tuning]", "InitEqual = (69, 440, 3)"}), 4,
         "No more data expected after parameter 2!"},
        {strDecl + Lines({"[Functional Tuning]", "InitEqual = (69, 1e999)"}), 4,
         "No more data expected after parameter 2!"},
        {strDecl + Lines({"[Functional Tuning]", "Note 5 = \"x\""}), 4,
         "Formula syntax error or parameter refers to invalid note index!"},
        {strDecl + Lines({"[Functional Tuning]", "Note 127 = \"#>1\""}), 4,
         "Formula syntax error or parameter refers to invalid note index!"},
        {strDecl + Lines({"[Functional Tuning]", "Note 5 = #=1"}), 4,
         "Value type mismatch. String expected!"},
        {strDecl + Lines({"[Assignment]", "MIDIChannel = \"1-4,x\""}), 4,
         "Error in MIDI channel range: syntax error or values exceed the range 1-65535!"},
        {strDecl + Lines({"[Mapping]", "LoopSize = twelve"}), 4,
         "Value type mismatch. Integer expected!"},
        {strDecl + Lines({"[Mapping]", "Keyboard 3 = 4.0"}), 4,
         "Value type mismatch. Integer expected!"},
        {strDecl + Lines({"[Info]", "[Scale End]"}), 4, "No tuning data found!"},
        {Lines({"[Whatever]", "x"}), 1, "No tuning data found!"},
        {strDecl + Lines({"[_DataSet_]"}), 3, NOT_COMPLIANT},
        {Lines({"[Tuning]", "[Scale End]"}), 1, NOT_COMPLIANT},
        {Lines({"[Scale Begin]", "[Tuning]"}), 1, NOT_COMPLIANT},
    };
    // EXPECT_TRUE rather than ASSERT, so one failing case does not hide the ones after it.
    for (const auto& Case : CASES)
        EXPECT_TRUE(ExpectFailsAt(Case.strText, Case.nLine, Case.pszMessage));
}

TEST(ReaderTest, NoDatasetIsResultZero)
{
    // The empty text still forms one line, number 0, as the line reader gives one empty line for
    // an empty stream.
    EXPECT_TRUE(ExpectFails("", 0, "Line 0: No scale dataset found"));
    // The three lines are numbered 0 to 2, and the failure reports the last of them.
    EXPECT_TRUE(
        ExpectFails(Lines({"; a comment", "", "; another"}), 0, "Line 2: No scale dataset found"));
    // Key lines before any section head do not start a dataset, so two such lines still give no
    // dataset.
    EXPECT_TRUE(
        ExpectFails(Lines({"no head", "Name = \"x\""}), 0, "Line 1: No scale dataset found"));
}

// A text that begins with [Tuning] and ends with the stream is read as version 1.00: it needs no
// [Scale End], and it gets the default format tag, specs, base note and base frequency.
TEST(ReaderTest, TuningAloneIsVersionOne)
{
    EXPECT_TRUE(ExpectReads(Lines({"[Tuning]", "Note 69 = 6900"}),
                            [](const CScaleDataset& Dataset)
                            {
                                // Version 1.00 is stored as 100, as the FormatVersion values 150
                                // and 300 elsewhere are stored.
                                EXPECT_EQ(Dataset.m_nFormatVersion, 100);
                                EXPECT_EQ(Dataset.m_strFormat, FORMAT_TAG);
                                EXPECT_EQ(Dataset.m_strFormatSpecs, FORMAT_SPECS_ADDRESS);
                                EXPECT_EQ(Dataset.m_nBaseNote, 0);
                                EXPECT_EQ(Dataset.m_dBaseFreq, NOTE0_FREQ);
                                // Note 69 at 6900 cents above note 0 is equal temperament, so it
                                // lands on 440 Hz.
                                EXPECT_NEAR(Dataset.m_vdFreq[69], 440.0, 1e-9);
                                // Every note, not only 69, must match equal temperament within a
                                // relative 1e-9, because the one given note agrees with it.
                                for (int n = 0; n < NOTE_COUNT; ++n)
                                    EXPECT_NEAR(Dataset.m_vdFreq[static_cast<std::size_t>(n)],
                                                EqualTempered(n), 1e-9 * EqualTempered(n));
                            }));
}

// Both texts describe the same absolute table, so both must rebuild the same 128 formulas, ordered
// from note 127 down to note 0.
TEST(ReaderTest, AbsoluteTuningsBecomeFormulasFromNote127Down)
{
    // The same lambda checks both the [Tuning] text and the [Exact Tuning] text.
    const auto Check = [](const CScaleDataset& Dataset)
    {
        // One formula for each of the 128 notes, including those the text never named.
        ASSERT_EQ(Dataset.m_lstFormulas.size(), 128u);
        int nExpected = 127;
        for (const CTuningFormula& Formula : Dataset.m_lstFormulas)
        {
            EXPECT_EQ(Formula.m_nNote, nExpected);
            // Every formula takes absolute note 0 as its reference.
            EXPECT_EQ(Formula.m_Param1, CFormulaParam(PARAM_ABS_NOTE, 0, 0.0));
            --nExpected;
        }
        // In the first text, note 0 is at 50 cents and the others keep equal temperament, so note
        // 127 is 12700 cents and comes first. Note 0 is 50 cents and comes last.
        EXPECT_EQ(Dataset.m_lstFormulas.front().ToText(), "#=0 %12700.");
        EXPECT_EQ(Dataset.m_lstFormulas.back().ToText(), "#=0 %50.");

        // Replayed on equal temperament from note 0, they give the same table.
        std::vector<double> vdFreq(NOTE_COUNT);
        // The starting table is equal temperament from the dataset's own base frequency, before
        // any formula is applied.
        for (int n = 0; n < NOTE_COUNT; ++n)
            vdFreq[static_cast<std::size_t>(n)] = std::pow(2.0, n * TWELFTH) * Dataset.m_dBaseFreq;
        // Formulas are applied in list order; the note 0 formula comes last and so sets the
        // reference value only after note 127 and the others have used it.
        for (const CTuningFormula& Formula : Dataset.m_lstFormulas)
            Formula.ApplyTo(vdFreq);
        // An exact comparison of doubles: the formula list must reproduce the stored table bit for
        // bit, not just closely.
        EXPECT_EQ(vdFreq, Dataset.m_vdFreq);
    };
    // [Tuning] gives whole cents, so "50" is enough.
    EXPECT_TRUE(ExpectReads(Lines({"[Tuning]", "Note 0 = 50"}), Check));
    // With BaseFreq 261.5, note 0 at 50 cents and note 127 at 12700 cents, the formulas are
    // relative to note 0 and come out the same as in the [Tuning] text.
    EXPECT_TRUE(ExpectReads(
        Lines({"[Exact Tuning]", "BaseFreq = 261.5", "Note 0 = 50.0", "Note 127 = 12700"}), Check));
}

// A table of cents becomes 128 formulas that share one head, in one block:
// the reason the list exists, so a regression to a node per formula shows here.
TEST(ReaderTest, ATableOfCentsTakesAWordAFormula)
{
    // Note n is given as 100 n + 1 + 0.5 cents, for example note 3 as "301.5", so no note falls on
    // equal temperament.
    std::string strText = "[Exact Tuning]\n";
    for (int n = 0; n < 128; ++n)
        strText += "Note " + std::to_string(n) + " = " + std::to_string(100 * n + 1) + ".5\n";
    std::istringstream Stream(strText);
    CLineReader Reader;
    CScaleDataset Dataset;
    // A result of 1 means one dataset was read; the error text is printed if not.
    ASSERT_EQ(ReadFromStream(Dataset, Stream, Reader), 1) << Dataset.m_Error.GetError();
    ASSERT_EQ(Dataset.m_lstFormulas.size(), 128u);
    // The bound is one 64-bit word shared as a head plus one word for each formula: (1 + 128) * 8
    // = 1032 bytes.
    EXPECT_LE(Dataset.m_lstFormulas.MemoryBytes(), (1 + 128u) * sizeof(std::uint64_t));
    // The first formula is note 127 at 100 * 127 + 1.5 = 12701.5 cents, and the last is note 0 at
    // 1.5.
    EXPECT_EQ(Dataset.m_lstFormulas.front().ToText(), "#=0 %12701.5");
    EXPECT_EQ(Dataset.m_lstFormulas.back().ToText(), "#=0 %1.5");
}

// Each version allows only some sections, and the check uses the version known when a head is
// read.
TEST(ReaderTest, VersionCompliance)
{
    // Without FormatVersion every section but [Scale Begin] is refused.
    EXPECT_TRUE(ExpectFailsAt(Lines({"[Scale Begin]", "Format = \"Orvelia-TUN\"", "[Info]"}), 2,
                              NOT_COMPLIANT));
    // With version 150 the tuning sections of 1.00 are allowed, but [Info] is not.
    const std::string str150 = Lines({"[Scale Begin]", "FormatVersion = 150"});
    EXPECT_TRUE(ExpectReads(str150 + Lines({"[Tuning]", "[Exact Tuning]"})));
    // [Scale Begin] 0, FormatVersion 1, [Tuning] 2, [Info] 3: the refused head is the line
    // reported.
    EXPECT_TRUE(ExpectFailsAt(str150 + Lines({"[Tuning]", "[Info]"}), 3, NOT_COMPLIANT));
    // At version 300 every section of 2.00 is accepted, including [Scale End].
    const std::string str300 = Lines({"[Scale Begin]", "FormatVersion = 300"});
    EXPECT_TRUE(
        ExpectReads(str300 + Lines({"[Info]", "[Editor Specifics]", "[Mapping]", "[Assignment]",
                                    "[Functional Tuning]", "[Scale End]"})));
    // [_DataSet_] is refused even at version 300, on the line right after the declaration.
    EXPECT_TRUE(ExpectFailsAt(str300 + Lines({"[_DataSet_]"}), 2, NOT_COMPLIANT));
    // Unknown sections are always allowed and [Scale Begin] may come again.
    EXPECT_TRUE(ExpectReads(Lines({"[Tuning]", "[Unknown]", "[Scale Begin]", "[ ]"})));
    // The version in force is the one when the head is read.
    EXPECT_TRUE(
        ExpectFailsAt(Lines({"[Scale Begin]", "[Info]", "FormatVersion = 200"}), 1, NOT_COMPLIANT));
}

// Heads and keys match whatever their case; blanks inside the brackets and the missing blank in
// "NOTE69" are accepted as well.
TEST(ReaderTest, SectionAndKeyNamesIgnoreCase)
{
    // "!432" sets note 69 directly to 432 Hz in [Functional Tuning].
    EXPECT_TRUE(ExpectReads(
        Lines({"[SCALE begin]", "format = \"Orvelia-TUN\"", "FORMATVERSION = 200", "[  info  ]",
               "nAmE = \"n\"", "[functional TUNING]", "NOTE69 = \"!432\"", "[scale END]"}),
        [](const CScaleDataset& Dataset)
        {
            // The value keeps its own case; only the key's case is ignored.
            EXPECT_EQ(Dataset.m_strName, "n");
            EXPECT_DOUBLE_EQ(Dataset.m_vdFreq[69], 432.0);
        }));
}

// Lines before the first head, lines in sections that do not read them, unknown keys, note and key
// indexes outside 0..127, keys missing an index, comment lines and text after [Scale End] are all
// passed over without error.
TEST(ReaderTest, LinesThatAreIgnored)
{
    // "Name" before [Scale Begin] and in [Scale Begin] must not set the name; only the [Info] one
    // counts.
    EXPECT_TRUE(ExpectReads(Lines({"garbage before the first head",
                                   "Name = \"not yet\"",
                                   "[Scale Begin]",
                                   "FormatVersion = 200",
                                   "Name = \"wrong section\"",
                                   "[Unknown]",
                                   "garbage",
                                   "[Editor Specifics]",
                                   "anything at all",
                                   "[Info]",
                                   "AllData = whatever",
                                   "Note 5 = \"wrong section\"",
                                   "Unknown = 3",
                                   "Name = \"n\"",
                                   "[Mapping]",
                                   "Keyboard 128 = 3",
                                   "Keyboard -1 = 3",
                                   "Keyboard = 3",
                                   "[Functional Tuning]",
                                   "Note 128 = \"x\"",
                                   "Note = \"x\"",
                                   "; Note 5 = \"x\"",
                                   "[Scale End]",
                                   "after the end"}),
                            [](const CScaleDataset& Dataset)
                            {
                                // Only the [Info] name is kept.
                                EXPECT_EQ(Dataset.m_strName, "n");
                                // No formula survives: "Note 128", "Note =" and the commented line
                                // are all dropped.
                                EXPECT_TRUE(Dataset.m_lstFormulas.empty());
                                // The key map stays the identity, since each Keyboard line had a
                                // bad index or none.
                                for (int k = 0; k < NOTE_COUNT; ++k)
                                    EXPECT_EQ(Dataset.m_vnKeyMap[static_cast<std::size_t>(k)], k);
                            }));
}

// Each [Info] key fills its field; Keyword and Composition build lists, and a later Name replaces
// an earlier one.
TEST(ReaderTest, InfoFieldsAndLists)
{
    EXPECT_TRUE(ExpectReads(
        Declaration200() + Lines({"[Info]",
                                  "Name = \"N\"",
                                  "ID = \"I\"",
                                  "Filename = \"F\"",
                                  "Author = \"A\"",
                                  "Location = \"L\"",
                                  "Contact = \"C\"",
                                  "Date = \"2024-02-31\"",
                                  "Editor = \"E\"",
                                  "EditorSpecs = \"ES\"",
                                  "Description = \"D\"",
                                  "Keyword = \"k1\"",
                                  "Keyword = \"\"",
                                  "Keyword = \"k2\"",
                                  "History = \"H\"",
                                  "Geography = \"G\"",
                                  "Instrument = \"In\"",
                                  "Composition = \"||||\"",
                                  "Composition = \"\"",
                                  "Composition = \"a|b|c|1999|m\"",
                                  "Comments = \"Co\"",
                                  "Name = \"Later\"",
                                  "[Functional Tuning]",
                                  "[Scale End]"}),
        [](const CScaleDataset& Dataset)
        {
            // The second Name wins over "N".
            EXPECT_EQ(Dataset.m_strName, "Later");
            EXPECT_EQ(Dataset.m_strID, "I");
            EXPECT_EQ(Dataset.m_strFilename, "F");
            EXPECT_EQ(Dataset.m_strAuthor, "A");
            EXPECT_EQ(Dataset.m_strLocation, "L");
            EXPECT_EQ(Dataset.m_strContact, "C");
            // Only the YYYY-MM-DD shape is checked, so the 31st of February passes.
            EXPECT_EQ(Dataset.m_strDate, "2024-02-31");
            EXPECT_EQ(Dataset.m_strEditor, "E");
            EXPECT_EQ(Dataset.m_strEditorSpecs, "ES");
            EXPECT_EQ(Dataset.m_strDescription, "D");
            // The empty Keyword is not added to the list.
            EXPECT_EQ(Dataset.m_lstKeyword, (std::list<std::string>{"k1", "k2"}));
            EXPECT_EQ(Dataset.m_strHistory, "H");
            EXPECT_EQ(Dataset.m_strGeography, "G");
            EXPECT_EQ(Dataset.m_strInstrument, "In");
            // "||||" has five empty fields and is kept, while the empty Composition is dropped
            // like the empty keyword.
            EXPECT_EQ(Dataset.m_lstComposition, (std::list<std::string>{"||||", "a|b|c|1999|m"}));
            EXPECT_EQ(Dataset.m_strComments, "Co");
            EXPECT_EQ(Dataset.m_nFormatVersion, 200);
            // A version 2.00 declaration without FormatSpecs leaves it empty, unlike the default a
            // [Tuning] text gets.
            EXPECT_TRUE(Dataset.m_strFormatSpecs.empty());
        }));
}

// Only one tuning section decides the frequencies; lines of a section that does not decide are
// skipped before they are parsed, so their errors are never raised.
TEST(ReaderTest, TuningSectionPrecedence)
{
    // [Exact Tuning] then [Tuning]: the older section is skipped, errors and all.
    EXPECT_TRUE(ExpectReads(Lines({"[Exact Tuning]", "BaseFreq = 440", "[Tuning]",
                                   "Note 0 = not a number", "this is no key line"}),
                            [](const CScaleDataset& Dataset)
                            { EXPECT_DOUBLE_EQ(Dataset.m_vdFreq[0], 440.0); }));
    // [Functional Tuning] then [Exact Tuning], with a malformed line.
    EXPECT_TRUE(ExpectReads(
        Declaration200() + Lines({"[Functional Tuning]", "Note 69 = \"!432\"", "[Exact Tuning]",
                                  "Note 69 = x", "garbage", "[Scale End]"}),
        [](const CScaleDataset& Dataset) { EXPECT_DOUBLE_EQ(Dataset.m_vdFreq[69], 432.0); }));
    // [Tuning] first, [Exact Tuning] later: the newer one decides.
    EXPECT_TRUE(ExpectReads(
        Lines({"[Tuning]", "Note 0 = 1200", "[Exact Tuning]", "BaseFreq = 100"}),
        [](const CScaleDataset& Dataset) { EXPECT_DOUBLE_EQ(Dataset.m_vdFreq[0], 100.0); }));
    // A repeated head of the same section continues it.
    EXPECT_TRUE(ExpectReads(Lines({"[Exact Tuning]", "BaseFreq = 100", "[Unknown]",
                                   "[Exact Tuning]", "Note 127 = 1200"}),
                            [](const CScaleDataset& Dataset)
                            {
                                // BaseFreq 100 from the first head is kept after the unknown
                                // section.
                                EXPECT_DOUBLE_EQ(Dataset.m_vdFreq[0], 100.0);
                                // The second [Exact Tuning] head adds note 127 at 1200 cents: 100
                                // * 2^(1200/1200) = 200.
                                EXPECT_DOUBLE_EQ(Dataset.m_vdFreq[127], 200.0);
                            }));
    // After the deciding section, its lower neighbour is skipped even after a third head.
    EXPECT_TRUE(ExpectReads(Lines({"[Exact Tuning]", "BaseFreq = 100", "[Tuning]", "Note 0 = x",
                                   "[Unknown]", "[Tuning]", "Note 0 = y"})));
}

// In [Exact Tuning], notes above the highest given one are continued by repeating the given
// pattern, shifted by the highest note's cents.
TEST(ReaderTest, ExactTuningContinuesPeriodically)
{
    // Notes 0 to 12 given, note 12 at 1200 cents: the octave pattern repeats.
    std::string strText = Lines({"[Exact Tuning]", "BaseFreq = 100"});
    // The cents each note of the first octave must take; note 12 closes the octave at 1200.
    const double adCents[] = {0, 90, 200, 310, 400, 500, 590, 700, 810, 900, 1000, 1110, 1200};
    // Some values are written with ".0" and some without, so both spellings must read as the same
    // cents.
    const char* const CENTS_TEXTS[] = {"0",   "90.0", "200", "310",  "400",    "500", "590",
                                       "700", "810",  "900", "1000", "1110.0", "1200"};
    // Notes 0 to 12 are given in the file, and the reader must derive notes 13 to 127.
    for (int n = 0; n <= 12; ++n)
        strText += "Note " + std::to_string(n) + " = " + CENTS_TEXTS[n] + "\n";
    EXPECT_TRUE(ExpectReads(
        strText,
        [&](const CScaleDataset& Dataset)
        {
            for (int n = 0; n < NOTE_COUNT; ++n)
            {
                // Note 25, for example, is in octave 25 / 12 = 2 at step 25 % 12 = 1, so 2400 + 90
                // = 2490 cents above 100 Hz.
                const double dCents = 1200.0 * (n / 12) + adCents[n % 12];
                EXPECT_NEAR(Dataset.m_vdFreq[static_cast<std::size_t>(n)],
                            100.0 * std::pow(2.0, dCents / 1200.0),
                            1e-9 * Dataset.m_vdFreq[static_cast<std::size_t>(n)])
                    << n;
            }
            // Note 24 is 2400 cents above 100 Hz: 100 * 2^2 = 400.
            EXPECT_NEAR(Dataset.m_vdFreq[24], 400.0, 1e-9);
            // Note 25 is 90 cents above note 24, which repeats step 1 of the first octave.
            EXPECT_NEAR(Dataset.m_vdFreq[25], 400.0 * std::pow(2.0, 90.0 / 1200.0), 1e-9);
        }));

    // Note 0 alone at 0: H = 0, every note keeps 100 k cents.
    EXPECT_TRUE(ExpectReads(Lines({"[Exact Tuning]", "BaseFreq = 440", "Note 0 = 0"}),
                            [](const CScaleDataset& Dataset)
                            {
                                // With H = 0, the continuation adds nothing, so the result is
                                // equal temperament from 440 Hz.
                                for (int k = 0; k < NOTE_COUNT; ++k)
                                    EXPECT_NEAR(Dataset.m_vdFreq[static_cast<std::size_t>(k)],
                                                440.0 * std::pow(2.0, k / 12.0),
                                                1e-9 *
                                                    Dataset.m_vdFreq[static_cast<std::size_t>(k)]);
                            }));

    // Note 0 alone at 50: the continuation starts at H itself, so note 0 ends
    // at 100 cents and every other note k at 100 k + 50.
    EXPECT_TRUE(
        ExpectReads(Lines({"[Exact Tuning]", "Note 0 = 50"}),
                    [](const CScaleDataset& Dataset)
                    {
                        // NOTE0_FREQ is the base when the text gives no BaseFreq; note 0 is
                        // compared at 100 cents, not at the 50 the file gave.
                        EXPECT_NEAR(Dataset.m_vdFreq[0], CentsToFreq(100.0, NOTE0_FREQ), 1e-12);
                        for (int k = 1; k < NOTE_COUNT; ++k)
                            EXPECT_NEAR(Dataset.m_vdFreq[static_cast<std::size_t>(k)],
                                        CentsToFreq(100.0 * k + 50.0, NOTE0_FREQ),
                                        1e-9 * Dataset.m_vdFreq[static_cast<std::size_t>(k)]);
                    }));

    // Note 127 given: nothing is continued.
    EXPECT_TRUE(ExpectReads(Lines({"[Exact Tuning]", "BaseFreq = 440", "Note 127 = 0"}),
                            [](const CScaleDataset& Dataset)
                            {
                                // Note 127 at 0 cents stays at BaseFreq.
                                EXPECT_DOUBLE_EQ(Dataset.m_vdFreq[127], 440.0);
                                // Notes below 127 keep equal temperament from BaseFreq: note 12 is
                                // 440 * 2^(12/12) = 880.
                                EXPECT_DOUBLE_EQ(Dataset.m_vdFreq[12], 880.0);
                            }));
}

// [Mapping] values are read but take effect only when [Functional Tuning] decides the frequencies.
TEST(ReaderTest, MappingCountsOnlyWithFunctionalTuning)
{
    // LoopSize 12 and key 1 mapped to note 2; used with both tuning sections below.
    const std::string strMapping = Lines({"[Mapping]", "LoopSize = 12", "Keyboard 1 = 2"});
    EXPECT_TRUE(ExpectReads(Declaration200() + strMapping +
                                Lines({"[Exact Tuning]", "Note 1 = 150", "[Scale End]"}),
                            [](const CScaleDataset& Dataset)
                            {
                                // With [Exact Tuning] deciding, the loop size stays 0 and the key
                                // map stays the identity.
                                EXPECT_EQ(Dataset.m_nLoopSize, 0);
                                EXPECT_EQ(Dataset.m_vnKeyMap[1], 1);
                            }));
    EXPECT_TRUE(
        ExpectReads(Declaration200() + strMapping + Lines({"[Functional Tuning]", "[Scale End]"}),
                    [](const CScaleDataset& Dataset)
                    {
                        // With [Functional Tuning], both mapping values are kept.
                        EXPECT_EQ(Dataset.m_nLoopSize, 12);
                        EXPECT_EQ(Dataset.m_vnKeyMap[1], 2);
                    }));
}

// InitEqual sets equal temperament from a base note and frequency, and the formulas after it build
// on that.
TEST(ReaderTest, InitEqualAndFormulas)
{
    const std::string strDecl = Declaration200();
    EXPECT_TRUE(ExpectReads(
        strDecl + Lines({"[Functional Tuning]", "InitEqual = ( 60 , 261.5 )", "[Scale End]"}),
        [](const CScaleDataset& Dataset)
        {
            // Blanks around the parameters and the comma are accepted.
            EXPECT_EQ(Dataset.m_nBaseNote, 60);
            EXPECT_EQ(Dataset.m_dBaseFreq, 261.5);
            EXPECT_EQ(Dataset.m_vdFreq[60], 261.5);
            // Note 72 is an octave above base note 60: 261.5 * 2 = 523.
            EXPECT_DOUBLE_EQ(Dataset.m_vdFreq[72], 523.0);
        }));
    // An empty first parameter is base note 0; base notes outside 0..127 are valid.
    EXPECT_TRUE(
        ExpectReads(strDecl + Lines({"[Functional Tuning]", "InitEqual = (, 100)", "[Scale End]"}),
                    [](const CScaleDataset& Dataset)
                    {
                        // "(, 100)" leaves the first parameter empty, which gives base note 0 with
                        // 100 Hz.
                        EXPECT_EQ(Dataset.m_nBaseNote, 0);
                        EXPECT_EQ(Dataset.m_vdFreq[0], 100.0);
                    }));
    // Base note 129 is outside 0..127 yet valid: note 117 is 12 below it, so 1000 / 2 = 500.
    EXPECT_TRUE(ExpectReads(
        strDecl + Lines({"[Functional Tuning]", "InitEqual = (129, 1000)", "[Scale End]"}),
        [](const CScaleDataset& Dataset) { EXPECT_EQ(Dataset.m_vdFreq[117], 500.0); }));
    // Formulas apply in file order; InitEqual forgets those before it.
    EXPECT_TRUE(ExpectReads(
        strDecl + Lines({"[Functional Tuning]", "Note 60 = \"!100\"", "InitEqual = (69, 440)",
                         "Note 61 = \"#=60 *2\"", "Note 62 = \"#=61 *2\"", "[Scale End]"}),
        [](const CScaleDataset& Dataset)
        {
            // The note 60 formula before InitEqual is dropped, leaving the two after it.
            ASSERT_EQ(Dataset.m_lstFormulas.size(), 2u);
            EXPECT_EQ(Dataset.m_lstFormulas.front().m_nNote, 61);
            // Note 61 is twice equal-tempered note 60 and note 62 is twice note 61, so note 62 is
            // 4 * EqualTempered(60); the note 60 value before InitEqual has no effect.
            EXPECT_DOUBLE_EQ(Dataset.m_vdFreq[62], 4.0 * EqualTempered(60));
        }));
}

// Frequencies are checked once the dataset ends, so the reported line is the end of the dataset:
// [Scale End] for the 2.00 texts and the last line for texts ended by the stream.
TEST(ReaderTest, RefusesNotesWithoutAUsableFrequency)
{
    // With the three-line declaration, [Functional Tuning] is 3 and [Scale End] is 5, or 6 when
    // two formulas come first.
    const std::string strDecl = Declaration200();
    // Every message names one note and ends with this text.
    const std::string strSuffix = " is zero, negative, infinite or not a number!";
    struct
    {
        std::string strText;
        int nLine;
        // InitEqual and BaseFreq failures report note 0.
        int nNote;
    } const CASES[] = {
        {strDecl + Lines({"[Functional Tuning]", "Note 5 = \"*0\"", "[Scale End]"}), 5, 5},
        {strDecl + Lines({"[Functional Tuning]", "Note 7 = \"/0\"", "[Scale End]"}), 5, 7},
        {strDecl + Lines({"[Functional Tuning]", "Note 9 = \"#-3\"", "[Scale End]"}), 5, 9},
        {strDecl + Lines({"[Functional Tuning]", "Note 69 = \"!1e308\"", "Note 69 = \"*10\"",
                          "[Scale End]"}),
         6, 69},
        {strDecl + Lines({"[Functional Tuning]", "InitEqual = (69, 0)", "[Scale End]"}), 5, 0},
        {strDecl + Lines({"[Functional Tuning]", "InitEqual = (69, -440)", "[Scale End]"}), 5, 0},
        {strDecl + Lines({"[Functional Tuning]", "InitEqual = (-2147483648, 440)", "[Scale End]"}),
         5, 0},
        {strDecl + Lines({"[Functional Tuning]", "InitEqual = (99999999999, 440)", "[Scale End]"}),
         5, 0},
        {Lines({"[Tuning]", "Note 3 = 2147483647"}), 1, 3},
        {Lines({"[Tuning]", "Note 4 = -99999999999"}), 1, 4},
        {Lines({"[Exact Tuning]", "Note 127 = 1e300"}), 1, 127},
        {Lines({"[Exact Tuning]", "BaseFreq = 0"}), 1, 0},
        {Lines({"[Exact Tuning]", "BaseFreq = -1"}), 1, 0},
    };
    // The expected message is built from each case's note number and the shared suffix.
    for (const auto& Case : CASES)
        EXPECT_TRUE(ExpectFailsAt(Case.strText, Case.nLine,
                                  "Frequency of note " + std::to_string(Case.nNote) + strSuffix));

    // A frequency that is bad only on the way is no reason to refuse the dataset.
    EXPECT_TRUE(ExpectReads(strDecl + Lines({"[Functional Tuning]", "Note 5 = \"*0\"",
                                             "Note 5 = \"#=4\"", "[Scale End]"})));
}

// A second [Scale Begin] head goes back to that section; it starts no new dataset and does not
// reset the fields read so far.
TEST(ReaderTest, SecondScaleBeginOnlySwitchesBack)
{
    // In [Scale Begin], Name is not a key that section reads, so it is ignored, but FormatSpecs is
    // accepted there.
    EXPECT_TRUE(ExpectReads(
        Declaration200() + Lines({"[Info]", "Name = \"a\"", "[Scale Begin]", "Name = \"b\"",
                                  "FormatSpecs = \"s\"", "[Functional Tuning]", "[Scale End]"}),
        [](const CScaleDataset& Dataset)
        {
            // The name stays the one from [Info].
            EXPECT_EQ(Dataset.m_strName, "a");
            // FormatSpecs is taken from the second [Scale Begin] section.
            EXPECT_EQ(Dataset.m_strFormatSpecs, "s");
        }));
}

// Reading a text first resets the dataset, so no field or error from before remains.
TEST(ReaderTest, ReadStartsFromADefaultDataset)
{
    CScaleDataset Dataset;
    Dataset.m_strName = "old";
    Dataset.m_lstKeyword.push_back("old");
    Dataset.m_nLoopSize = 5;
    Dataset.m_Error.SetError("old error");
    // One bare [Tuning] head is enough for a version 1.00 dataset.
    ASSERT_EQ(ReadText(Lines({"[Tuning]"}), Dataset), 1);
    EXPECT_TRUE(Dataset.m_strName.empty());
    EXPECT_TRUE(Dataset.m_lstKeyword.empty());
    EXPECT_EQ(Dataset.m_nLoopSize, 0);
    // The old error is cleared along with the other fields.
    EXPECT_EQ(Dataset.m_Error.GetError(), "");
}

// One stream and one CLineReader give datasets in turn; each call starts where the last one
// stopped, and the line count runs on.
TEST(ReaderTest, ReadsDatasetAfterDatasetFromOneStream)
{
    const std::string strText =
        Declaration200() +
        Lines({"[Info]", "Name = \"first\"", "[Functional Tuning]", "[Scale End]", "", "; between",
               "[Scale Begin]", "FormatVersion = 200", "[Info]", "Name = \"second\"",
               "[Functional Tuning]", "[Scale End]", "; trailing"});
    std::istringstream Stream(strText);
    CLineReader Reader;
    CScaleDataset Dataset;
    // The same Reader must be passed to every call, since it holds bytes already taken from the
    // stream.
    ASSERT_EQ(ReadFromStream(Dataset, Stream, Reader), 1);
    EXPECT_EQ(Dataset.m_strName, "first");
    // The dataset's line is 6, the [Scale End] line of the first dataset.
    EXPECT_EQ(Dataset.m_nLine, 6);
    // The empty line and the comment between datasets are skipped before the second [Scale Begin].
    ASSERT_EQ(ReadFromStream(Dataset, Stream, Reader), 1);
    EXPECT_EQ(Dataset.m_strName, "second");
    // Only "; trailing" remains, so no dataset is found and 0 is returned.
    EXPECT_EQ(ReadFromStream(Dataset, Stream, Reader), 0);
    EXPECT_EQ(Dataset.m_Error.GetError(), "Line 15: No scale dataset found");
}

// A failure in the second dataset reports its line counted from the start of the stream, not from
// the second dataset's head.
TEST(ReaderTest, ErrorInSecondDatasetCountsLinesFromTheStart)
{
    const std::string strText =
        Declaration200() + Lines({"[Functional Tuning]", "[Scale End]", "[Scale Begin]",
                                  "FormatVersion = 100", "[Tuning]", "[Info]"});
    std::istringstream Stream(strText);
    CLineReader Reader;
    CScaleDataset Dataset;
    ASSERT_EQ(ReadFromStream(Dataset, Stream, Reader), 1);
    // -1 marks a failed read, which is different from 0 for no dataset.
    EXPECT_EQ(ReadFromStream(Dataset, Stream, Reader), -1);
    // Declaration 0 to 2, [Functional Tuning] 3, [Scale End] 4, [Scale Begin] 5, FormatVersion 6,
    // [Tuning] 7, [Info] 8: version 100 refuses [Info].
    EXPECT_EQ(Dataset.m_Error.GetError(), std::string("Line 8: ") + NOT_COMPLIANT);
}

TEST(ReaderTest, LineNumbersOfCrLfAndLoneCrText)
{
    // CR LF: only the line feeds count; lone CR: the carriage returns count.
    EXPECT_TRUE(ExpectFailsAt("[Tuning]\r\n\r\n[Info]\r\n", 2, NOT_COMPLIANT));
    EXPECT_TRUE(ExpectFailsAt("[Tuning]\r\r[Info]\r", 2, NOT_COMPLIANT));
    // Mixed ends: a lone CR after LF-ended lines ends a line without counting it.
    EXPECT_TRUE(ExpectFailsAt("[Tuning]\nNote 1 = 100\rNote 2 = x\n", 1,
                              "Value type mismatch. Integer expected!"));
}

// Hands out the text, then fails as a disk that cannot be read fails.
class CFailingBuffer : public std::streambuf
{
public:
    // The get area covers the whole text, so underflow runs only after every byte has been read.
    explicit CFailingBuffer(std::string strText) : m_strText(std::move(strText))
    {
        // The buffer points into m_strText, so the string must not change size while the stream is
        // in use.
        setg(m_strText.data(), m_strText.data(), m_strText.data() + m_strText.size());
    }

protected:
    // istream operations catch this exception and set badbit; the exception is not rethrown unless
    // the stream is set to throw on badbit.
    int_type underflow() override { throw std::runtime_error("read error"); }

private:
    // Holds the bytes handed out before the failure.
    std::string m_strText;
};

TEST(ReaderTest, ReadErrorIsNoEndOfFile)
{
    // A version 1.00 dataset ends at the end of the stream; a read error must not
    // pass for that end.
    for (const std::string& strText :
         {Lines({"[Tuning]", "Note 1 = 100"}), Declaration200() + Lines({"[Functional Tuning]"}),
          std::string("; only a comment\n")})
    {
        // Each text would be read without error if the stream simply ended: a 1.00 dataset, a 2.00
        // dataset with no [Scale End], and a lone comment.
        CFailingBuffer Buffer(strText);
        std::istream Stream(&Buffer);
        CLineReader Reader;
        CScaleDataset Dataset;
        // All three must return -1; the comment-only text would otherwise give 0 for no dataset.
        EXPECT_EQ(ReadFromStream(Dataset, Stream, Reader), -1) << strText;
        // The error must contain the read error message, whatever else it holds.
        EXPECT_NE(Dataset.m_Error.GetError().find(ERROR_READING_FILE), std::string::npos)
            << Dataset.m_Error.GetError();
    }
}

// None of these paths is a regular file: a folder, two device files, a missing file and an empty
// path.
TEST(ReaderTest, OnlyRegularFilesAreOpened)
{
    namespace fs = std::filesystem;
    // The path is built in the temp folder and is never created.
    const fs::path Missing = fs::temp_directory_path() / "quenbar-no-such-file.tun";
    for (const std::string& strPath : {fs::temp_directory_path().string(), std::string("/dev/null"),
                                       std::string("/dev/zero"), Missing.string(), std::string()})
    {
        CScaleDataset Dataset;
        Dataset.m_strName = "kept";
        // Each path gives 0 and the opening error.
        EXPECT_EQ(ReadFromFile(Dataset, strPath), 0) << strPath;
        EXPECT_EQ(Dataset.m_Error.GetError(), ERROR_OPENING_FILE) << strPath;
        // The name set before is kept, so a file that is never opened does not reset the dataset,
        // unlike the read in ReadStartsFromADefaultDataset.
        EXPECT_EQ(Dataset.m_strName, "kept");
    }
}
} // namespace
} // namespace quenbar
