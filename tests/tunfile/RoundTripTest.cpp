// Round trips: a dataset written and read back keeps its texts, lists,
// channels, keyboard map and frequencies (to the 10 digits of the base
// frequency), alone and inside a multiple-scale file.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "TuningTestText.h"
#include "scale/CScaleDataset.h"
#include "scale/TuningMath.h"
#include "tunfile/CLineReader.h"
#include "tunfile/CScaleCollection.h"

namespace quenbar
{
namespace
{
using testing::Lines;
using testing::ReadText;
using testing::WriteText;

// Parses the text into a formula for note nNote. ASSERT_TRUE only returns from this helper, so a
// bad formula is reported and left out, and the calling lambda still builds and returns its
// dataset.
void AddFormula(CScaleDataset& Dataset, int nNote, const char* pszText)
{
    CTuningFormula Formula;
    Formula.m_nNote = nNote;
    ASSERT_TRUE(Formula.Parse(pszText)) << pszText;
    Dataset.AddFormula(Formula);
}

// Uses EXPECT rather than ASSERT because ASSERT cannot be used in a function that returns a value.
// A failed read is reported, but the partly filled dataset is still returned.
CScaleDataset FromText(const std::string& strText)
{
    CScaleDataset Dataset;
    EXPECT_EQ(ReadText(strText, Dataset), 1) << Dataset.m_Error.GetError();
    return Dataset;
}

// One named recipe for a dataset. fnMake builds a fresh dataset on each call, so each test and
// each write starts from its own object.
struct SCase
{
    const char* pszName;
    std::function<CScaleDataset()> fnMake;
};

// Names the case in test output instead of its bytes.
void PrintTo(const SCase& Case, std::ostream* pOut)
{
    *pOut << Case.pszName;
}

// Built once, on the first call, and shared by the parameterized suite and the multiple-scale
// test. MultipleScaleFileReadsBack expects exactly this many datasets back, in this order.
const std::vector<SCase>& Cases()
{
    static const std::vector<SCase> CASES = {
        {"Default", [] { return CScaleDataset(); }},
        {"AllTexts",
         []
         {
             CScaleDataset Dataset;
             Dataset.m_strName = "Werckmeister \"III\"";
             Dataset.m_strID = "id-42";
             Dataset.m_strFilename = "C:\\tunings\\w3.tun";
             // The length of 8 keeps the embedded null byte. Built from the bare literal, the
             // string would end at "nul".
             Dataset.m_strAuthor = std::string("nul\0byte", 8);
             Dataset.m_strLocation = "tab\there\nnew line\rreturn";
             Dataset.m_strContact = "who@where?";
             Dataset.m_strDate = "1691-01-01";
             Dataset.m_strEditor = "Quenbar";
             Dataset.m_strEditorSpecs = "\x01\x1f\x7f\x80\xfe\xff";
             Dataset.m_strDescription = "  leading and trailing blanks  ";
             // Has an empty keyword and a duplicate. ExpectSameDataset drops the empty one but
             // keeps the duplicate, so both copies of "baroque" must come back.
             Dataset.m_lstKeyword = {"baroque", "", "well-tempered", "baroque"};
             Dataset.m_strHistory = "'quoted' = sign";
             Dataset.m_strGeography = "; not a comment";
             Dataset.m_strInstrument = "[not a head]";
             Dataset.m_lstComposition = {"J.S. Bach|WTC|Prelude|1722|", "||||", ""};
             Dataset.m_strComments = "trailing backslash\\";
             return Dataset;
         }},
        {"Channels",
         []
         {
             CScaleDataset Dataset;
             Dataset.SetChannelAssignment("1-4,9,12-16,3,65535");
             return Dataset;
         }},
        {"Formulas",
         []
         {
             CScaleDataset Dataset;
             Dataset.InitEqualTemperament(60, 261.6255653005986);
             AddFormula(Dataset, 61, "#=60 *16 /15");
             AddFormula(Dataset, 62, "#>-2 %203.91");
             AddFormula(Dataset, 64, "#=60 *5 /4 +0.1");
             AddFormula(Dataset, 65, "#=60 *4 /3 +=1");
             AddFormula(Dataset, 67, "#>-7 *1.5 ~5");
             AddFormula(Dataset, 72, "#>-12 *2 ~999");
             AddFormula(Dataset, 59, "#>12 /2 ~-999");
             AddFormula(Dataset, 69, "!432");
             AddFormula(Dataset, 70, "#0.1 *4400");
             return Dataset;
         }},
        {"BaseOutsideTheNotes",
         []
         {
             CScaleDataset Dataset;
             // The base note lies far outside the note range and has a very small frequency, while
             // the formula targets the last note.
             Dataset.InitEqualTemperament(-300, 0.001);
             AddFormula(Dataset, 127, "#>-1 %-5");
             return Dataset;
         }},
        {"Tiny",
         []
         {
             CScaleDataset Dataset;
             // The extremes of frequency, here and in "Huge", only pass because frequencies are
             // compared as ratios, not as differences.
             Dataset.InitEqualTemperament(0, 2e-8);
             AddFormula(Dataset, 5, "#=0 %-1");
             return Dataset;
         }},
        {"Huge",
         []
         {
             CScaleDataset Dataset;
             Dataset.InitEqualTemperament(127, 1e300);
             AddFormula(Dataset, 126, "#=127 /3");
             return Dataset;
         }},
        {"FromTuning",
         [] {
             return FromText(Lines({"[Tuning]", "Note 0 = 5", "Note 69 = 6950"}));
         }},
        {"FromExactTuning",
         []
         {
             return FromText(Lines({"[Exact Tuning]", "BaseFreq = 261.6255653005986", "Note 0 = 0",
                                    "Note 1 = 111.73", "Note 2 = 203.91", "Note 3 = 1200"}));
         }},
        {"LoopedMap",
         []
         {
             CScaleDataset Dataset;
             // Only entries 0 to 11 of the map lie within the loop, so these are the only ones
             // compared exactly after a read.
             Dataset.m_nLoopSize = 12;
             Dataset.m_vnKeyMap[0] = -3;
             Dataset.m_vnKeyMap[1] = 2;
             Dataset.m_vnKeyMap[11] = 20;
             return Dataset;
         }},
        {"MapOutsideTheNotes",
         []
         {
             CScaleDataset Dataset;
             // Map targets above the note range and below zero, with the loop size left as
             // constructed.
             Dataset.m_vnKeyMap[5] = 1000;
             Dataset.m_vnKeyMap[6] = -7;
             Dataset.m_vnKeyMap[127] = 0;
             return Dataset;
         }},
        {"MapWithHugeLoop",
         []
         {
             CScaleDataset Dataset;
             Dataset.m_nLoopSize = 2147483647;
             Dataset.m_vnKeyMap[64] = 2147483647;
             // Written as -2147483647 - 1 because the literal 2147483648 does not fit in an int.
             // Negating it would give a wider type, not INT_MIN.
             Dataset.m_vnKeyMap[65] = -2147483647 - 1;
             return Dataset;
         }},
        {"Everything",
         []
         {
             CScaleDataset Dataset;
             Dataset.m_strName = "everything";
             Dataset.m_lstKeyword = {"k"};
             Dataset.SetChannelAssignment("2");
             Dataset.InitEqualTemperament(57, 220);
             AddFormula(Dataset, 58, "#>-1 *1.0594");
             Dataset.m_nLoopSize = 7;
             Dataset.m_vnKeyMap[3] = 4;
             return Dataset;
         }},
    };
    return CASES;
}

// The scale note each keyboard note plays, which is what a map means.
std::vector<int> EffectiveMap(const CScaleDataset& Dataset)
{
    // Compares maps by what each key plays rather than by their raw arrays, so maps that differ
    // only in unused entries are judged equal.
    std::vector<int> vnNotes;
    for (int k = 0; k < NOTE_COUNT; ++k)
        vnNotes.push_back(Dataset.MapKeyboardNote(k));
    return vnNotes;
}

void ExpectSameFrequencies(const std::vector<double>& vdGot, const std::vector<double>& vdWant,
                           double dTolerance)
{
    // Stops here on a size mismatch, so the loop below never indexes past the shorter vector.
    ASSERT_EQ(vdGot.size(), vdWant.size());
    for (std::size_t n = 0; n < vdWant.size(); ++n)
        EXPECT_NEAR(vdGot[n] / vdWant[n], 1.0, dTolerance) << "note " << n;
}

void ExpectSameDataset(const CScaleDataset& Got, const CScaleDataset& Want)
{
    EXPECT_EQ(Got.m_strName, Want.m_strName);
    EXPECT_EQ(Got.m_strID, Want.m_strID);
    EXPECT_EQ(Got.m_strFilename, Want.m_strFilename);
    EXPECT_EQ(Got.m_strAuthor, Want.m_strAuthor);
    EXPECT_EQ(Got.m_strLocation, Want.m_strLocation);
    EXPECT_EQ(Got.m_strContact, Want.m_strContact);
    EXPECT_EQ(Got.m_strDate, Want.m_strDate);
    EXPECT_EQ(Got.m_strEditor, Want.m_strEditor);
    EXPECT_EQ(Got.m_strEditorSpecs, Want.m_strEditorSpecs);
    EXPECT_EQ(Got.m_strDescription, Want.m_strDescription);
    EXPECT_EQ(Got.m_strHistory, Want.m_strHistory);
    EXPECT_EQ(Got.m_strGeography, Want.m_strGeography);
    EXPECT_EQ(Got.m_strInstrument, Want.m_strInstrument);
    EXPECT_EQ(Got.m_strComments, Want.m_strComments);

    // Empty keywords and compositions are never written.
    std::list<std::string> lstKeywords = Want.m_lstKeyword;
    // remove drops every empty entry but no duplicates, matching what the writer is expected to
    // keep.
    lstKeywords.remove("");
    std::list<std::string> lstCompositions = Want.m_lstComposition;
    lstCompositions.remove("");
    EXPECT_EQ(Got.m_lstKeyword, lstKeywords);
    EXPECT_EQ(Got.m_lstComposition, lstCompositions);
    EXPECT_EQ(Got.m_lstChannelRanges, Want.m_lstChannelRanges);

    // The map is written up to its loop; entries beyond it play no part.
    EXPECT_EQ(EffectiveMap(Got), EffectiveMap(Want));
    // When the wanted map sends every key to itself, the loop size and raw entries are not
    // checked, since they need not come back as set.
    const bool bIdentity = EffectiveMap(Want) == EffectiveMap(CScaleDataset());
    if (!bIdentity)
    {
        EXPECT_EQ(Got.m_nLoopSize, Want.m_nLoopSize);
        // With a loop size from 1 to NOTE_COUNT-1, only that many entries are compared. For
        // example, 12 compares entries 0 to 11. Any other size, such as 0 or 2147483647, compares
        // all NOTE_COUNT entries.
        const int nUsed =
            Want.m_nLoopSize >= 1 && Want.m_nLoopSize < NOTE_COUNT ? Want.m_nLoopSize : NOTE_COUNT;
        for (int k = 0; k < nUsed; ++k)
            EXPECT_EQ(Got.m_vnKeyMap[static_cast<std::size_t>(k)],
                      Want.m_vnKeyMap[static_cast<std::size_t>(k)])
                << k;
    }

    // InitEqual's base frequency is written with 10 digits; the formulas exactly.
    EXPECT_EQ(Got.m_nBaseNote, Want.m_nBaseNote);
    EXPECT_NEAR(Got.m_dBaseFreq / Want.m_dBaseFreq, 1.0, 1e-9);
    ExpectSameFrequencies(Got.m_vdFreq, Want.m_vdFreq, 1e-9);
}

class CRoundTripTest : public ::testing::TestWithParam<SCase>
{
};

TEST_P(CRoundTripTest, TuningFileReadsBack)
{
    CScaleDataset Original = GetParam().fnMake();
    const std::string strText = WriteText(Original);
    CScaleDataset ReadBack;
    // Prints the written text on failure, so the line the reader rejected can be seen.
    ASSERT_EQ(ReadText(strText, ReadBack), 1) << ReadBack.m_Error.GetError() << "\n" << strText;
    ExpectSameDataset(ReadBack, Original);

    // Written again, the text is the same: nothing drifts from save to save.
    CScaleDataset Again;
    ASSERT_EQ(ReadText(WriteText(ReadBack), Again), 1);
    // Compares the second write with the third, so any loss in the first round trip shows up as
    // drift between saves.
    EXPECT_EQ(WriteText(Again), WriteText(ReadBack));
}

TEST_P(CRoundTripTest, OlderGenerationsHoldTheMappedFrequencies)
{
    CScaleDataset Original = GetParam().fnMake();
    // The frequency each key actually plays through the map. Files with these two argument pairs
    // read back with an identity map, so the mapped frequencies must sit directly on the keys.
    std::vector<double> vdMapped;
    for (int k = 0; k < NOTE_COUNT; ++k)
        vdMapped.push_back(
            Original.m_vdFreq[static_cast<std::size_t>(Original.MapKeyboardNote(k))]);

    // Cents with 10 significant digits: 5e-6 of 10000 cents is 3e-9 of a frequency.
    CScaleDataset Exact;
    ASSERT_EQ(ReadText(WriteText(Original, 100, 100), Exact), 1) << Exact.m_Error.GetError();
    ExpectSameFrequencies(Exact.m_vdFreq, vdMapped, 1e-8);
    // The map is read back as the default identity map: the keyboard mapping has been folded into
    // the frequencies themselves.
    EXPECT_EQ(EffectiveMap(Exact), EffectiveMap(CScaleDataset()));
    EXPECT_EQ(Exact.m_strName, Original.m_strName);

    // Whole cents: within half a cent.
    CScaleDataset Whole;
    ASSERT_EQ(ReadText(WriteText(Original, 0, 0), Whole), 1) << Whole.m_Error.GetError();
    // 2^(0.5/1200) - 1 is about 2.9e-4, the ratio for half a cent. The extra 1e-12 lets a value
    // rounded at exactly half a cent pass despite floating-point error.
    ExpectSameFrequencies(Whole.m_vdFreq, vdMapped, std::pow(2.0, 0.5 / 1200.0) - 1.0 + 1e-12);
    // The name is read back empty with these arguments, unlike the pair above, where it is kept.
    EXPECT_TRUE(Whole.m_strName.empty());
}

// Test names come from pszName, so every case name must be unique and made only of letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Datasets, CRoundTripTest, ::testing::ValuesIn(Cases()),
                         [](const ::testing::TestParamInfo<SCase>& Info)
                         { return std::string(Info.param.pszName); });

TEST(RoundTripTest, MultipleScaleFileReadsBack)
{
    CScaleCollection Saved;
    for (const SCase& Case : Cases())
        Saved.m_lstDatasets.push_back(Case.fnMake());
    std::ostringstream Output;
    ASSERT_TRUE(Saved.WriteToStream(Output, 0, 200)) << Saved.m_Error.GetError();

    CScaleCollection Opened;
    std::istringstream Input(Output.str());
    CLineReader Reader;
    // One dataset per case is expected. The ASSERT guarantees the walk below never runs past the
    // end of Opened.
    ASSERT_EQ(Opened.ReadFromStream(Input, Reader), static_cast<int>(Cases().size()))
        << Opened.m_Error.GetError();
    // Pairs datasets by position, which relies on the reader keeping the order in which they were
    // written.
    auto itOpened = Opened.m_lstDatasets.begin();
    for (const CScaleDataset& Original : Saved.m_lstDatasets)
    {
        SCOPED_TRACE(Original.m_strName);
        ExpectSameDataset(*itOpened++, Original);
    }
}
} // namespace
} // namespace quenbar
