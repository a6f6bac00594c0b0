// The document's commands one by one: what each does, that reverting it gives
// the list back, and when the list counts as changed.

#include <functional>
#include <list>
#include <memory>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "document/CAddScalesCommand.h"
#include "document/CEditScaleCommand.h"
#include "document/CMoveScaleCommand.h"
#include "document/CRemoveScaleCommand.h"
#include "document/CReplaceListCommand.h"
#include "document/CReplaceScaleCommand.h"
#include "document/CScaleDocument.h"

namespace quenbar
{
namespace
{
// Only the name is set; every other field keeps its default.
CScaleDataset Named(const std::string& strName)
{
    CScaleDataset Dataset;
    Dataset.m_strName = strName;
    return Dataset;
}

std::string Names(const CScaleDocument& Document)
{
    std::string strNames;
    for (const CScaleDataset& Dataset : Document.GetDatasets())
        strNames += (strNames.empty() ? "" : " ") + Dataset.m_strName;
    return strNames;
}

// A document holding scales named A, B, C, D, marked saved.
void Fill(CScaleDocument& Document)
{
    // Index 0 inserts at the front of the empty list. MarkSaved makes A B C D the saved state, so
    // getting back to it reads as unchanged.
    CAddScalesCommand Add(0, {Named("A"), Named("B"), Named("C"), Named("D")}, "Add");
    Document.Apply(Add);
    Document.MarkSaved();
}

// A command case: its test name, a factory given the filled document, the names after applying,
// the command's text, and the selection it asks for.
struct SCommandCase
{
    const char* pszWhat;
    std::function<std::unique_ptr<CDocumentCommand>(const CScaleDocument&)> fnMake;
    const char* pszAfter;
    const char* pszText;
    int nSelectAfterApply;
};

// Names the case in test output instead of its bytes.
void PrintTo(const SCommandCase& Case, std::ostream* pOut)
{
    *pOut << Case.pszWhat;
}

class CommandTest : public ::testing::TestWithParam<SCommandCase>
{
};

TEST_P(CommandTest, AppliesRevertsAndReappliesWithChangedState)
{
    const SCommandCase& Case = GetParam();
    CScaleDocument Document;
    Fill(Document);
    // The command is built from the filled document, which is where Remove, Move and Edit find the
    // names for their texts, such as Remove "C".
    std::unique_ptr<CDocumentCommand> pCommand = Case.fnMake(Document);
    EXPECT_EQ(pCommand->GetText(), Case.pszText);

    Document.Apply(*pCommand);
    EXPECT_EQ(Names(Document), Case.pszAfter);
    EXPECT_TRUE(Document.IsChanged());
    EXPECT_EQ(pCommand->GetSelectionAfterApply(), Case.nSelectAfterApply);

    Document.Revert(*pCommand);
    EXPECT_EQ(Names(Document), "A B C D");
    // Reverting to the saved list clears the changed state.
    EXPECT_FALSE(Document.IsChanged());

    // A command goes back and forth as often as undo and redo ask.
    Document.Apply(*pCommand);
    EXPECT_EQ(Names(Document), Case.pszAfter);
    Document.Revert(*pCommand);
    EXPECT_EQ(Names(Document), "A B C D");
}

// The selection is the line the change ends at: 5, the last of E and F added at 4; 2, where D took
// C's place; the target for a move; and -1 when the whole list is replaced. Moving 0 to 3 takes A
// out and puts it last instead of swapping it with D.
INSTANTIATE_TEST_SUITE_P(
    EachCommand, CommandTest,
    ::testing::Values(SCommandCase{"AddAtEnd",
                                   [](const CScaleDocument& D)
                                   {
                                       return std::make_unique<CAddScalesCommand>(
                                           D.GetCount(), std::list{Named("E"), Named("F")},
                                           "Add 2 scales");
                                   },
                                   "A B C D E F", "Add 2 scales", 5},
                      SCommandCase{"AddInMiddle",
                                   [](const CScaleDocument&) {
                                       return std::make_unique<CAddScalesCommand>(
                                           1, std::list{Named("E")}, "Add \"E\"");
                                   },
                                   "A E B C D", "Add \"E\"", 1},
                      SCommandCase{"RemoveMiddle",
                                   [](const CScaleDocument& D)
                                   { return std::make_unique<CRemoveScaleCommand>(D, 2); },
                                   "A B D", "Remove \"C\"", 2},
                      SCommandCase{"RemoveLast",
                                   [](const CScaleDocument& D)
                                   { return std::make_unique<CRemoveScaleCommand>(D, 3); },
                                   "A B C", "Remove \"D\"", 3},
                      SCommandCase{"MoveUp",
                                   [](const CScaleDocument& D)
                                   { return std::make_unique<CMoveScaleCommand>(D, 2, 1); },
                                   "A C B D", "Move Up \"C\"", 1},
                      SCommandCase{"MoveDown",
                                   [](const CScaleDocument& D)
                                   { return std::make_unique<CMoveScaleCommand>(D, 1, 2); },
                                   "A C B D", "Move Down \"B\"", 2},
                      SCommandCase{"MoveFirstToLast",
                                   [](const CScaleDocument& D)
                                   { return std::make_unique<CMoveScaleCommand>(D, 0, 3); },
                                   "B C D A", "Move Down \"A\"", 3},
                      SCommandCase{"Edit",
                                   [](const CScaleDocument& D) {
                                       // The text names the scale as it was before the edit, "B".
                                       return std::make_unique<CEditScaleCommand>(
                                           D, 1, "Bee", std::list{CChannelRange{}});
                                   },
                                   "A Bee C D", "Edit \"B\"", 1},
                      SCommandCase{"ReplaceScale",
                                   [](const CScaleDocument&) {
                                       // Replacing a scale uses the text given, not one built from
                                       // names.
                                       return std::make_unique<CReplaceScaleCommand>(
                                           3, Named("D2"), "Transpose \"D\"");
                                   },
                                   "A B C D2", "Transpose \"D\"", 3},
                      SCommandCase{"ReplaceList",
                                   [](const CScaleDocument&)
                                   {
                                       return std::make_unique<CReplaceListCommand>(
                                           std::list{Named("X"), Named("Y")}, "Open \"x.msf\"");
                                   },
                                   "X Y", "Open \"x.msf\"", -1}),
    [](const auto& Info) { return std::string(Info.param.pszWhat); });

TEST(ScaleDocumentTest, MovingDownAndBackUpIsNoChange)
{
    CScaleDocument Document;
    Fill(Document);
    // Moving down and back up again applies two commands, yet the document ends up unchanged.
    CMoveScaleCommand Down(Document, 1, 2);
    Document.Apply(Down);
    EXPECT_TRUE(Document.IsChanged());
    CMoveScaleCommand Up(Document, 2, 1);
    Document.Apply(Up);
    EXPECT_EQ(Names(Document), "A B C D");
    // IsChanged is false after two applies, so it does not just count steps since the save.
    EXPECT_FALSE(Document.IsChanged());
}

TEST(ScaleDocumentTest, UndoingPastASaveIsAChange)
{
    CScaleDocument Document;
    Fill(Document);
    // Saving after the removal makes A-less B C D the saved state.
    CRemoveScaleCommand Remove(Document, 0);
    Document.Apply(Remove);
    Document.MarkSaved();
    EXPECT_FALSE(Document.IsChanged());
    Document.Revert(Remove);
    // Reverting moves away from the saved state, so it counts as a change.
    EXPECT_TRUE(Document.IsChanged());
    Document.Apply(Remove);
    // Reapplying the removal returns to the saved state.
    EXPECT_FALSE(Document.IsChanged());
}

TEST(ScaleDocumentTest, EditKeepsEverythingButNameAndChannels)
{
    CScaleDocument Document;
    CScaleDataset Dataset = Named("Meantone");
    Dataset.m_strAuthor = "Someone";
    // Every one of the 128 keys is set to 100 Hz, so a changed frequency would show.
    Dataset.m_vdFreq.assign(128, 100.0);
    ASSERT_TRUE(Dataset.SetChannelAssignment("1-4"));
    CAddScalesCommand Add(0, {Dataset}, "Add");
    Document.Apply(Add);

    // Scratch only turns "5,7" into channel ranges for the edit.
    CScaleDataset Scratch;
    ASSERT_TRUE(Scratch.SetChannelAssignment("5,7"));
    CEditScaleCommand Edit(Document, 0, "Quarter-comma", Scratch.m_lstChannelRanges);
    Document.Apply(Edit);
    const CScaleDataset& Edited = *Document.GetDataset(0);
    EXPECT_EQ(Edited.m_strName, "Quarter-comma");
    EXPECT_EQ(Edited.GetChannelAssignmentText(), "5,7");
    EXPECT_EQ(Edited.m_strAuthor, "Someone");
    EXPECT_EQ(Edited.m_vdFreq, Dataset.m_vdFreq);
    Document.Revert(Edit);
    // Reverting restores the whole dataset, channels and name included.
    EXPECT_EQ(*Document.GetDataset(0), Dataset);
}

TEST(ScaleDocumentTest, ObserversHearEveryApplyAndRevertUntilRemoved)
{
    CScaleDocument Document;
    int nHeard = 0;
    // The returned id is what RemoveObserver takes; the callback gets no arguments.
    const int nId = Document.AddObserver([&] { ++nHeard; });
    CAddScalesCommand Add(0, {Named("A")}, "Add");
    Document.Apply(Add);
    Document.Revert(Add);
    EXPECT_EQ(nHeard, 2);
    Document.RemoveObserver(nId);
    Document.Apply(Add);
    // After removal, the apply is not heard.
    EXPECT_EQ(nHeard, 2);
}

// What each command says it did to the lines, applied and reverted, read in
// the observer as a view reads it.
TEST(ScaleDocumentTest, EachStepSaysWhichLinesItChanged)
{
    using EKind = CDocumentChange::EKind;
    struct SCase
    {
        const char* pszCommand;
        std::function<std::unique_ptr<CDocumentCommand>(const CScaleDocument&)> fnMake;
        CDocumentChange Applied;
        CDocumentChange Reverted;
    };
    // A change gives its kind, first line and line count; a move also gives where the line goes,
    // so 1 down is {MOVED, 1, 1, 2} and its revert {MOVED, 2, 1, 1}. Adding none reports an empty
    // change.
    const std::vector<SCase> vCases = {
        {"add two at 1",
         [](const CScaleDocument&) {
             return std::make_unique<CAddScalesCommand>(1, std::list{Named("X"), Named("Y")},
                                                        "Add");
         },
         {EKind::INSERTED, 1, 2},
         {EKind::REMOVED, 1, 2}},
        {"add none",
         [](const CScaleDocument&)
         { return std::make_unique<CAddScalesCommand>(4, std::list<CScaleDataset>{}, "Add"); },
         {},
         {}},
        {"remove 2",
         [](const CScaleDocument& Document)
         { return std::make_unique<CRemoveScaleCommand>(Document, 2); },
         {EKind::REMOVED, 2, 1},
         {EKind::INSERTED, 2, 1}},
        {"move 1 down",
         [](const CScaleDocument& Document)
         { return std::make_unique<CMoveScaleCommand>(Document, 1, 2); },
         {EKind::MOVED, 1, 1, 2},
         {EKind::MOVED, 2, 1, 1}},
        {"edit 3",
         [](const CScaleDocument& Document) {
             return std::make_unique<CEditScaleCommand>(Document, 3, "Z",
                                                        std::list<CChannelRange>{});
         },
         {EKind::CHANGED, 3, 1},
         {EKind::CHANGED, 3, 1}},
        {"replace 0",
         [](const CScaleDocument&)
         { return std::make_unique<CReplaceScaleCommand>(0, Named("R"), "Replace"); },
         {EKind::CHANGED, 0, 1},
         {EKind::CHANGED, 0, 1}},
        {"replace the list",
         [](const CScaleDocument&)
         { return std::make_unique<CReplaceListCommand>(std::list{Named("Q")}, "Open"); },
         {EKind::ALL, 0, 0},
         {EKind::ALL, 0, 0}},
    };
    for (const SCase& Case : vCases)
    {
        SCOPED_TRACE(Case.pszCommand);
        CScaleDocument Document;
        Fill(Document);
        std::vector<CDocumentChange> vHeard;
        // The observer reads the last change while being notified, so each entry belongs to the
        // step just done.
        Document.AddObserver([&] { vHeard.push_back(Document.GetLastChange()); });
        const std::unique_ptr<CDocumentCommand> pCommand = Case.fnMake(Document);
        Document.Apply(*pCommand);
        Document.Revert(*pCommand);
        // Each apply and each revert notifies once, even the add of no scales.
        ASSERT_EQ(vHeard.size(), 2u);
        EXPECT_TRUE(vHeard[0] == Case.Applied);
        EXPECT_TRUE(vHeard[1] == Case.Reverted);
    }
}

// Two changes in one step cannot be told apart line by line.
TEST(ScaleDocumentTest, AStepOfTwoChangesSaysAnyLineMayHaveChanged)
{
    using EKind = CDocumentChange::EKind;
    CDocumentChange Change;
    // Adding an empty change to an empty one leaves it empty.
    Change.Add({});
    EXPECT_TRUE(Change == CDocumentChange());
    Change.Add({EKind::CHANGED, 2, 1});
    EXPECT_TRUE(Change == CDocumentChange(EKind::CHANGED, 2, 1));
    // An empty change added to a single change leaves it as it was.
    Change.Add({});
    EXPECT_TRUE(Change == CDocumentChange(EKind::CHANGED, 2, 1));
    Change.Add({EKind::REMOVED, 0, 1});
    // A second non-empty change makes the step say all lines.
    EXPECT_EQ(Change.m_eKind, EKind::ALL);
}

TEST(ScaleDocumentTest, CommandTextsShowNamesAsTheListDoes)
{
    CScaleDocument Document;
    // "Ré" in Windows-1252 is shown as in the list, in UTF-8.
    CAddScalesCommand Add(0, {Named("R\xE9")}, "Add");
    Document.Apply(Add);
    CRemoveScaleCommand Remove(Document, 0);
    EXPECT_EQ(Remove.GetText(), "Remove \"R\xC3\xA9\"");
}
} // namespace
} // namespace quenbar
