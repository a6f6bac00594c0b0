// Ableton Live scales (.ascl) and tables of keys (.txt) written through the
// front door: every directive as Live reads it, and the 128 keys back through
// the Scala reader.

#include <cmath>
#include <fstream>
#include <regex>
#include <sstream>

#include <gtest/gtest.h>

#include "ScaleFileTestTools.h"
#include "makescale/CScaleRecipe.h"
#include "scala/CKeyboardMapping.h"
#include "scala/ScalaImport.h"
#include "scale/CScaleDataset.h"
#include "scale/KeyFrequency.h"
#include "scale/TuningMath.h"
#include "scalefile/CAbletonScaleExport.h"
#include "scalefile/KeyTableText.h"
#include "scalefile/ScaleFile.h"
#include "text/TextDecoding.h"

namespace quenbar::test
{
namespace
{
// A failed recipe records a test failure with its error text, but the dataset is still returned,
// so the calling case goes on.
CScaleDataset Made(CScaleRecipe Recipe)
{
    const CMadeScale Made = Recipe.Make();
    EXPECT_TRUE(Made.m_bOk) << Made.m_strError;
    return Made.m_Dataset;
}

// Builds a scale from interval text with degree 0 on the given key and frequency. By default that
// is key 60 at the default grid's middle C.
CScaleDataset Intervals(const char* pszIntervals, int nBaseKey = 60, double dBaseFreq = 261.6255653)
{
    CScaleRecipe Recipe;
    Recipe.m_eGenerator = EGenerator::INTERVALS;
    Recipe.m_strIntervals = pszIntervals;
    Recipe.m_nBaseKey = nBaseKey;
    Recipe.m_dBaseFreq = dBaseFreq;
    return Made(Recipe);
}

// An equal division with nSteps per octave, pinned so that nReferenceKey sounds at dReferenceFreq.
CScaleDataset Equal(int nSteps, int nReferenceKey, double dReferenceFreq)
{
    CScaleRecipe Recipe;
    Recipe.m_nSteps = nSteps;
    Recipe.m_nReferenceKey = nReferenceKey;
    Recipe.m_dReferenceFreq = dReferenceFreq;
    return Made(Recipe);
}

// Reads Scala text with the default keyboard mapping, and requires the reader's success code 1.
CScaleDataset Imported(const std::string& strScala)
{
    CScaleDataset Dataset;
    EXPECT_EQ(ImportScalaText(strScala, CKeyboardMapping(), "imported", Dataset), 1)
        << Dataset.m_Error.GetError();
    return Dataset;
}

// Keys that repeat by nothing: every key a degree of its own.
CScaleDataset Scattered()
{
    // Rises 11 Hz per key with a sine wobble of at most 3 Hz, e.g. key 0 at 30 Hz. The steps are
    // uneven but always upward, so no period repeats across the keys.
    CScaleDataset Dataset;
    for (int nKey = 0; nKey < NOTE_COUNT; ++nKey)
        Dataset.m_vdFreq[static_cast<std::size_t>(nKey)] =
            30.0 + 11.0 * nKey + 3.0 * std::sin(nKey * 1.7);
    return Dataset;
}

// What the directives of a text say, checked against the published form.
struct CDirectives
{
    // Values from the REFERENCE_PITCH line, plus counts of names, ranges and sources, and the text
    // of the last range line.
    int m_nReferenceOctave = 0;
    int m_nReferenceIndex = 0;
    double m_dReferenceFreq = 0.0;
    int m_nNames = 0;
    int m_nRanges = 0;
    int m_nSources = 0;
    std::string m_strRange;
};

::testing::AssertionResult ReadDirectives(const std::string& strText, int nDegrees,
                                          CDirectives& Found)
{
    // The octave may be negative. The frequency may carry a fraction.
    const std::regex REFERENCE(R"(! @ABL REFERENCE_PITCH (-?\d+) (\d+) (\d+(\.\d+)?))");
    const std::regex NAMES(R"(! @ABL NOTE_NAMES( "[^"]*")+)");
    const std::regex BY_INDEX(R"(! @ABL NOTE_RANGE_BY_INDEX (-?\d+) (\d+)( (-?\d+) (\d+))?)");
    const std::regex BY_FREQUENCY(
        R"(! @ABL NOTE_RANGE_BY_FREQUENCY (\d+(\.\d+)?)( (\d+(\.\d+)?))?)");
    const std::regex SOURCE(R"(! @ABL SOURCE .+)");
    // Accepts octaves -2 to 8 only.
    const auto Octave = [](const std::string& strOctave)
    {
        const int nOctave = std::stoi(strOctave);
        return nOctave >= -2 && nOctave <= 8;
    };
    int nReferences = 0;
    std::istringstream Stream(strText);
    std::string strLine;
    while (std::getline(Stream, strLine))
    {
        // The written files end lines in CR LF, so the CR is stripped before the regexes see the
        // line.
        if (!strLine.empty() && strLine.back() == '\r')
            strLine.pop_back();
        // A prefix test: only directive lines are checked. The name, the degree count and the
        // pitch lines are skipped.
        if (strLine.rfind("! @ABL", 0) != 0)
            continue;
        std::smatch Match;
        if (std::regex_match(strLine, Match, REFERENCE))
        {
            ++nReferences;
            Found.m_nReferenceOctave = std::stoi(Match[1]);
            Found.m_nReferenceIndex = std::stoi(Match[2]);
            Found.m_dReferenceFreq = std::stod(Match[3]);
            // Rejects a reference whose octave is out of range, whose index is not a degree, or
            // whose frequency is not positive.
            if (!Octave(Match[1]) || Found.m_nReferenceIndex >= nDegrees ||
                !(Found.m_dReferenceFreq > 0.0))
                return ::testing::AssertionFailure() << strLine;
        }
        else if (std::regex_match(strLine, NAMES))
        {
            // Each name has two quotes and the regex forbids quotes inside a name, so halving
            // counts the names: 12 names give 24 quotes, which give 12.
            for (char ch : strLine)
                Found.m_nNames += ch == '"';
            Found.m_nNames /= 2;
            if (Found.m_nNames != nDegrees)
                return ::testing::AssertionFailure() << strLine << ": not " << nDegrees << " names";
        }
        else if (std::regex_match(strLine, Match, BY_INDEX))
        {
            ++Found.m_nRanges;
            Found.m_strRange = strLine;
            // Checks the low end, and the high end only when the optional second pair is present.
            if (!Octave(Match[1]) || std::stoi(Match[2]) >= nDegrees ||
                (Match[3].matched && (!Octave(Match[4]) || std::stoi(Match[5]) >= nDegrees)))
                return ::testing::AssertionFailure() << strLine;
        }
        else if (std::regex_match(strLine, Match, BY_FREQUENCY))
        {
            ++Found.m_nRanges;
            Found.m_strRange = strLine;
            const double dLow = std::stod(Match[1]);
            // A missing high end counts as 21000 Hz. The range must start at 4 Hz or more, rise,
            // and end at 21000 Hz or less.
            const double dHigh = Match[3].matched ? std::stod(Match[4]) : 21000.0;
            if (!(dLow >= 4.0 && dLow < dHigh && dHigh <= 21000.0))
                return ::testing::AssertionFailure() << strLine;
        }
        else if (std::regex_match(strLine, SOURCE))
            ++Found.m_nSources;
        else
            return ::testing::AssertionFailure() << "not a directive of the format: " << strLine;
    }
    // A valid text has exactly one reference and one source line, and at most one range.
    if (nReferences != 1 || Found.m_nRanges > 1 || Found.m_nSources != 1)
        return ::testing::AssertionFailure() << nReferences << " references, " << Found.m_nRanges
                                             << " ranges, " << Found.m_nSources << " sources";
    return ::testing::AssertionSuccess();
}

std::string FileText(const std::string& strPath)
{
    // Binary mode keeps the CR bytes that the checks below look for.
    std::ifstream Stream(strPath, std::ios::binary);
    std::ostringstream Text;
    Text << Stream.rdbuf();
    return Text.str();
}

// One scale to write, the degree count the writer must report, an optional ratio line, whether
// names are expected, and the start of the expected range directive.
struct CAbletonCase
{
    const char* m_pszName;
    CScaleDataset m_Dataset;
    int m_nDegrees;
    /// A degree line the file must hold (an exact ratio kept), or "".
    const char* m_pszPitchLine;
    bool m_bNames;
    const char* m_pszRange;
};

// The index ranges span keys 0 to 127 by key = 60 + (octave - 3) * degrees + index. For 12 steps,
// octave -2 index 0 gives 60 - 60 + 0 = 0 and octave 8 index 7 gives 60 + 60 + 7 = 127; for 127
// degrees, 2 67 gives 0 and 3 67 gives 127.
std::vector<CAbletonCase> AbletonCases()
{
    CScaleDataset Named = Intervals("9/8 5/4 4/3 3/2 5/3 15/8 2/1");
    Named.m_strName = "Just \xE9t\xE9"; // Windows-1252, as an old tuning file has it
    return {
        {"just major", Named, 7, "15/8", false, "NOTE_RANGE_BY_FREQUENCY"},
        {"12-equal, A4 at 432 Hz", Equal(12, 69, 432.0), 12, "", true,
         "NOTE_RANGE_BY_INDEX -2 0 8 7"},
        {"19-equal, A at 440 Hz", Equal(19, 74, 440.0), 19, "", false,
         "NOTE_RANGE_BY_INDEX -1 16 6 10"},
        {"Scala just major", Imported("just\n7\n9/8\n5/4\n4/3\n3/2\n5/3\n15/8\n2/1\n"), 7, "5/3",
         false, "NOTE_RANGE_BY_FREQUENCY"},
        {"meantone on D",
         Intervals("193.156856 5/4 503.421571 696.578428 889.735285 "
                   "1082.892142 2/1",
                   62, 293.0),
         7, "", false, "NOTE_RANGE_BY_FREQUENCY"},
        {"harmonics 8-16 from 100 Hz", Intervals("9/8 5/4 11/8 3/2 13/8 7/4 15/8 2/1", 60, 100.0),
         8, "13/8", false, "NOTE_RANGE_BY_FREQUENCY"},
        {"keys that repeat by nothing", Scattered(), 127, "", false,
         "NOTE_RANGE_BY_INDEX 2 67 3 67"},
        {"fifths on the keys, beyond hearing", Intervals("3/2", 60, 261.6255653), 1, "3/2", false,
         "NOTE_RANGE_BY_FREQUENCY 4.0 21000.0"},
    };
}

TEST(AbletonScaleTest, EveryDirectiveIsValidAndTheKeysComeBackThroughTheScalaReader)
{
    for (const CAbletonCase& Case : AbletonCases())
    {
        SCOPED_TRACE(Case.m_pszName);
        const CScratchDir Dir;
        const std::string strPath = Dir.Path("scale.ascl");
        std::list<CScaleDataset> lstOne{Case.m_Dataset};
        CScaleFileWriteOptions Options;
        // The source path must yield exactly one SOURCE directive.
        Options.m_strSource = "/home/a/scale.tun";
        const CScaleFileWriteResult Written =
            WriteScaleFile(strPath, EScaleFileKind::ASCL, lstOne, Options);
        ASSERT_TRUE(Written.m_bOk) << Written.m_strError;
        EXPECT_TRUE(Written.m_vstrNotes.empty()) << Written.m_vstrNotes.front();
        EXPECT_EQ(Written.m_nDegrees, Case.m_nDegrees);

        const std::string strText = FileText(strPath);
        EXPECT_TRUE(IsValidUtf8(strText));
        CDirectives Found;
        ASSERT_TRUE(ReadDirectives(strText, Case.m_nDegrees, Found)) << strText;
        EXPECT_EQ(Found.m_nNames > 0, Case.m_bNames);
        // The expected directive must start at position 7, just after "! @ABL " (six characters
        // plus a space).
        EXPECT_EQ(Found.m_strRange.find(Case.m_pszRange), 6u + 1u) << Found.m_strRange;
        if (*Case.m_pszPitchLine != '\0')
        {
            // The CR LF on both sides makes the ratio match a whole degree line, so that a longer
            // line containing it does not count.
            EXPECT_NE(strText.find(std::string("\r\n") + Case.m_pszPitchLine + "\r\n"),
                      std::string::npos)
                << strText;
        }

        // Live's octave 3 index 0 is key 60; the reference is the key at the
        // octave and index it names.
        const int nReferenceKey =
            60 + (Found.m_nReferenceOctave - 3) * Case.m_nDegrees + Found.m_nReferenceIndex;
        // The file is read back with a mapping built from the reference it states. Each key must
        // then match the source dataset's key within 1e-6 cents, with silent keys compared as 0
        // Hz.
        CKeyboardMapping Mapping;
        Mapping.m_nReferenceNote = nReferenceKey;
        Mapping.m_dReferenceFreq = Found.m_dReferenceFreq;
        CScaleDataset Back;
        ASSERT_EQ(ImportScalaFile(strPath, Mapping, Back), 1) << Back.m_Error.GetError();
        for (int nKey = 0; nKey < NOTE_COUNT; ++nKey)
        {
            const double dOff = FreqToCents(Back.m_vdFreq[static_cast<std::size_t>(nKey)],
                                            KeyFrequency(Case.m_Dataset, nKey).value_or(0.0));
            EXPECT_LE(std::fabs(dOff), 1e-6) << "key " << nKey;
        }
    }
}

// Build's text is checked directly: the name's bytes come out re-encoded as UTF-8, and the
// embedded newline becomes a space, so the text after it stays on the name line. The degree count,
// a bare comment line and the exact ratios follow.
TEST(AbletonScaleTest, TheNameIsUtf8AndTheDegreesKeepTheirRatios)
{
    CAbletonScaleExport Export;
    CScaleDataset Dataset = Intervals("9/8 5/4 4/3 3/2 5/3 15/8 2/1");
    Dataset.m_strName = "Just \xE9t\xE9\n! not a comment";
    ASSERT_TRUE(Export.Build(Dataset, "just.tun"));
    EXPECT_NE(Export.m_strText.find("\nJust \xC3\xA9t\xC3\xA9 ! not a comment\n7\n!\n9/8\n5/4\n"
                                    "4/3\n3/2\n5/3\n15/8\n2/1\n"),
              std::string::npos)
        << Export.m_strText;
    // Degree 0 is key 60, which is octave 3 index 0, at the base frequency.
    EXPECT_NE(Export.m_strText.find("! @ABL REFERENCE_PITCH 3 0 261.6255653\n"), std::string::npos);
    EXPECT_NE(Export.m_strText.find("! @ABL SOURCE Quenbar, from just.tun\n"), std::string::npos);
}

// With 12 degrees per octave the names run C through B, starting at degree 0.
TEST(AbletonScaleTest, TwelveToTheOctaveNameTheirDegreesFromTheKeyOfDegreeZero)
{
    CAbletonScaleExport Export;
    ASSERT_TRUE(Export.Build(Equal(12, 69, 440.0), "x"));
    EXPECT_NE(Export.m_strText.find(
                  "! @ABL NOTE_NAMES \"C\" \"C#\" \"D\" \"D#\" \"E\" \"F\" \"F#\" \"G\" \"G#\" "
                  "\"A\" \"A#\" \"B\"\n"),
              std::string::npos)
        << Export.m_strText;
}

// Every key of a 432 Hz grid lies the same -31.7667 cents from the 440 Hz grid, because 1200 *
// log2(432 / 440) is the same for each key.
TEST(AbletonScaleTest, KeyTableListsEveryKeyWithNameHzAndCents)
{
    const CScratchDir Dir;
    const std::string strPath = Dir.Path("keys.txt");
    std::list<CScaleDataset> lstOne{Equal(12, 69, 432.0)};
    const CScaleFileWriteResult Written = WriteScaleFile(strPath, EScaleFileKind::TXT, lstOne);
    ASSERT_TRUE(Written.m_bOk) << Written.m_strError;
    const std::string strText = FileText(strPath);
    std::istringstream Stream(strText);
    std::string strLine;
    int nRows = 0;
    while (std::getline(Stream, strLine))
    {
        // Lines starting with '#' are headers. Each data row is key, note name, Hz and cents,
        // ending in CR.
        if (strLine.front() == '#')
            continue;
        ASSERT_EQ(strLine.back(), '\r');
        std::istringstream Fields(strLine);
        int nKey = 0;
        std::string strNote;
        double dHz = 0.0;
        double dCents = 0.0;
        Fields >> nKey >> strNote >> dHz >> dCents;
        EXPECT_EQ(nKey, nRows);
        EXPECT_NEAR(dHz, 432.0 * std::exp2((nKey - 69) / 12.0), 1e-6);
        EXPECT_NEAR(dCents, 1200.0 * std::log2(432.0 / 440.0), 1e-4);
        ++nRows;
    }
    // One row per key, 0 to 127, in order.
    EXPECT_EQ(nRows, 128);
    EXPECT_NE(strText.find("\n69\tA4\t432.000000\t-31.7667\r"), std::string::npos) << strText;
}
} // namespace
} // namespace quenbar::test
