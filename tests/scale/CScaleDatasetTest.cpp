/*
 * Checks the scale dataset's contract through its public members: the defaults of a new dataset,
 * the static section and key name tables, Reset, copying, assignment, equality and SwapDatasets.
 * FillEveryMember moves each listed member off its default, so that a later comparison notices any
 * member that Reset, a copy or a swap skipped. The globals below read the tables during static
 * initialisation, before main and so before any test runs. The startup test then shows whether the
 * tables were ready at that point. The error texts expected here show that SetError stores its
 * message with a "Line N: " prefix.
 */
#include <gtest/gtest.h>

#include "scale/CScaleDataset.h"
#include "scale/TuningMath.h"
#include "tunfile/FormatRules.h"

namespace quenbar
{
namespace
{
// A dataset built while this file's statics are initialised: the tables must be
// filled for it whatever order the source files are initialised in.
const CScaleDataset g_StartupDataset;
// These sizes are captured at static initialisation, and the startup test compares them with 11
// and 27. A smaller count would mean this file's globals were built before the tables were filled.
const std::size_t g_nSectionCountAtStartup = CScaleDataset::SectionNames().size();
const std::size_t g_nKeyCountAtStartup = CScaleDataset::KeyNames().size();

// Changes every member away from its default.
void FillEveryMember(CScaleDataset& Dataset)
{
    Dataset.m_Error.SetError("Syntax error", 3);
    Dataset.m_nLine = 42;
    for (std::string* pstr :
         {&Dataset.m_strName, &Dataset.m_strID, &Dataset.m_strFilename, &Dataset.m_strAuthor,
          &Dataset.m_strLocation, &Dataset.m_strContact, &Dataset.m_strEditor,
          &Dataset.m_strEditorSpecs, &Dataset.m_strDescription, &Dataset.m_strHistory,
          &Dataset.m_strGeography, &Dataset.m_strInstrument, &Dataset.m_strComments,
          &Dataset.m_strFormat, &Dataset.m_strFormatSpecs, &Dataset.m_strDate})
        *pstr = "changed";
    Dataset.m_lstKeyword = {"a", "b"};
    Dataset.m_lstComposition = {"x|y|z|1999|"};
    // The second line begins with blanks, so a copy or comparison that trimmed the lines would
    // show up.
    Dataset.m_lstEditorSpecifics = {"Other.Layout = 1", "  raw \xE9 line"};
    Dataset.m_nFormatVersion = 200;
    Dataset.m_lstChannelRanges = {CChannelRange(1, 4)};
    Dataset.m_nBaseNote = 60;
    Dataset.m_dBaseFreq = 261.0;
    // The frequency table has 50 entries and the key map below has 200, not 128, so the size
    // checks after Reset show that Reset rebuilds both tables to full size rather than refilling
    // them in place.
    Dataset.m_vdFreq.assign(50, 1.0);
    CTuningFormula Formula;
    Formula.m_dCents = 100.0;
    Dataset.m_lstFormulas = {Formula};
    Dataset.m_vnKeyMap.assign(200, 3);
    Dataset.m_nLoopSize = 12;
}

TEST(CScaleDatasetTest, ConstructionGivesTheDefaults)
{
    const CScaleDataset Dataset;
    EXPECT_EQ(Dataset.m_Error.GetError(), "");
    EXPECT_EQ(Dataset.m_nLine, -1);
    for (const std::string* pstr :
         {&Dataset.m_strName, &Dataset.m_strID, &Dataset.m_strFilename, &Dataset.m_strAuthor,
          &Dataset.m_strLocation, &Dataset.m_strContact, &Dataset.m_strEditor,
          &Dataset.m_strEditorSpecs, &Dataset.m_strDescription, &Dataset.m_strHistory,
          &Dataset.m_strGeography, &Dataset.m_strInstrument, &Dataset.m_strComments,
          &Dataset.m_strFormat, &Dataset.m_strFormatSpecs, &Dataset.m_strDate})
        EXPECT_EQ(*pstr, "");
    EXPECT_TRUE(Dataset.m_lstKeyword.empty());
    EXPECT_TRUE(Dataset.m_lstComposition.empty());
    EXPECT_TRUE(Dataset.m_lstEditorSpecifics.empty());
    EXPECT_TRUE(Dataset.m_lstChannelRanges.empty());
    EXPECT_TRUE(Dataset.m_lstFormulas.empty());
    EXPECT_EQ(Dataset.m_nFormatVersion, 0);
    EXPECT_EQ(Dataset.m_nBaseNote, 69);
    EXPECT_EQ(Dataset.m_dBaseFreq, 440.0);
    // ASSERT rather than EXPECT, because the next check reads entry 69, which must exist.
    ASSERT_EQ(Dataset.m_vdFreq.size(), 128u);
    EXPECT_EQ(Dataset.m_vdFreq[69], 440.0);
    ASSERT_EQ(Dataset.m_vnKeyMap.size(), 128u);
    for (int k = 0; k < NOTE_COUNT; ++k)
        EXPECT_EQ(Dataset.m_vnKeyMap[static_cast<std::size_t>(k)], k);
    EXPECT_EQ(Dataset.m_nLoopSize, 0);
}

TEST(CScaleDatasetTest, TablesHoldTheFormatVocabulary)
{
    // Order matters: the SECTION_ and KEY_ constants index these vectors, as the last two checks
    // show, and index 0 holds an empty name.
    const std::vector<std::string> vstrSections = {
        "",         "Scale Begin",  "Scale End",         "Info",    "Editor Specifics",
        "Tuning",   "Exact Tuning", "Functional Tuning", "Mapping", "Assignment",
        "_DataSet_"};
    const std::vector<std::string> vstrKeys = {"",
                                               "Format",
                                               "FormatVersion",
                                               "FormatSpecs",
                                               "Name",
                                               "ID",
                                               "Filename",
                                               "Author",
                                               "Location",
                                               "Contact",
                                               "Date",
                                               "Editor",
                                               "EditorSpecs",
                                               "Description",
                                               "Keyword",
                                               "History",
                                               "Geography",
                                               "Instrument",
                                               "Composition",
                                               "Comments",
                                               "Note",
                                               "BaseFreq",
                                               "InitEqual",
                                               "LoopSize",
                                               "Keyboard",
                                               "MIDIChannel",
                                               "AllData"};
    EXPECT_EQ(CScaleDataset::SectionNames(), vstrSections);
    EXPECT_EQ(CScaleDataset::KeyNames(), vstrKeys);
    // These tie the length of each table to its enum count, so a name added without its constant,
    // or a constant added without its name, fails here.
    EXPECT_EQ(CScaleDataset::SectionNames().size(), static_cast<std::size_t>(SECTION_COUNT));
    EXPECT_EQ(CScaleDataset::KeyNames().size(), static_cast<std::size_t>(KEY_COUNT));
    EXPECT_EQ(CScaleDataset::SectionNames()[SECTION_FUNCTIONAL_TUNING], "Functional Tuning");
    EXPECT_EQ(CScaleDataset::KeyNames()[KEY_MIDI_CHANNEL], "MIDIChannel");
}

TEST(CScaleDatasetTest, TablesAreFilledForDatasetsBuiltDuringStartup)
{
    // 11 and 27 are the lengths of the two name lists in the previous test.
    EXPECT_EQ(g_nSectionCountAtStartup, 11u);
    EXPECT_EQ(g_nKeyCountAtStartup, 27u);
    EXPECT_EQ(g_StartupDataset.m_vdFreq.size(), 128u);
    EXPECT_EQ(g_StartupDataset.m_vdFreq[69], 440.0);
}

TEST(CScaleDatasetTest, MoreDatasetsLeaveTheTablesAsTheyAre)
{
    const std::vector<std::string> vstrSections = CScaleDataset::SectionNames();
    const std::vector<std::string> vstrKeys = CScaleDataset::KeyNames();
    {
        // Construction, copy construction and copy assignment all run in a nested scope, so the
        // destructors also run before the tables are compared with the snapshot.
        CScaleDataset a;
        CScaleDataset b(a);
        b = a;
    }
    EXPECT_EQ(CScaleDataset::SectionNames(), vstrSections);
    EXPECT_EQ(CScaleDataset::KeyNames(), vstrKeys);
}

TEST(CScaleDatasetTest, ResetRestoresEverythingButTheLineNumber)
{
    CScaleDataset Dataset;
    FillEveryMember(Dataset);
    Dataset.Reset();
    // Fresh gets the same line, so the comparison holds whether or not == looks at m_nLine. The
    // separate check below shows that Reset kept it.
    CScaleDataset Fresh;
    Fresh.m_nLine = 42;
    EXPECT_TRUE(Dataset == Fresh);
    EXPECT_EQ(Dataset.m_nLine, 42);
    EXPECT_EQ(Dataset.m_vdFreq.size(), 128u);
    EXPECT_EQ(Dataset.m_vnKeyMap.size(), 128u);
}

TEST(CScaleDatasetTest, CopyIsIndependentAndCarriesErrorAndLine)
{
    CScaleDataset Source;
    FillEveryMember(Source);
    CScaleDataset Copy(Source);
    EXPECT_TRUE(Copy == Source);
    EXPECT_EQ(Copy.m_Error.GetError(), "Line 3: Syntax error");
    EXPECT_EQ(Copy.m_nLine, 42);

    // Each container is changed in the copy only. The source must still have 2 keywords, its first
    // editor line and 1.0 at note 0, which shows that it keeps its own storage.
    Copy.m_lstKeyword.push_back("c");
    Copy.m_lstEditorSpecifics.front() = "edited";
    Copy.m_vdFreq[0] = 99.0;
    EXPECT_EQ(Source.m_lstKeyword.size(), 2u);
    EXPECT_EQ(Source.m_lstEditorSpecifics.front(), "Other.Layout = 1");
    EXPECT_EQ(Source.m_vdFreq[0], 1.0);

    CScaleDataset Assigned;
    Assigned = Source;
    EXPECT_TRUE(Assigned == Source);
}

TEST(CScaleDatasetTest, EditorSpecificsTakePartInEquality)
{
    CScaleDataset a;
    CScaleDataset b;
    a.m_lstEditorSpecifics = {"x = 1"};
    EXPECT_FALSE(a == b);
    // Only a trailing blank differs, so equality must compare editor lines as raw text without
    // trimming.
    b.m_lstEditorSpecifics = {"x = 1 "};
    EXPECT_FALSE(a == b) << "a trailing blank is part of the line";
    b.m_lstEditorSpecifics = {"x = 1"};
    EXPECT_TRUE(a == b);
}

TEST(CScaleDatasetTest, SwapExchangesEveryMember)
{
    CScaleDataset a;
    FillEveryMember(a);
    CScaleDataset b;
    b.m_strName = "other";
    b.m_nLine = 7;
    b.m_Error.SetError("Format not supported.", 7);
    // These snapshots are copies taken before the swap; the copy test shows that copies compare
    // equal, so they stand for the old states.
    const CScaleDataset OldA(a);
    const CScaleDataset OldB(b);

    CScaleDataset::SwapDatasets(a, b);
    EXPECT_TRUE(a == OldB);
    EXPECT_TRUE(b == OldA);
    // Line and error are checked directly, so the swap of both is shown whatever == compares.
    EXPECT_EQ(a.m_nLine, 7);
    EXPECT_EQ(a.m_Error.GetError(), "Line 7: Format not supported.");
    EXPECT_EQ(b.m_nLine, 42);
}
} // namespace
} // namespace quenbar
