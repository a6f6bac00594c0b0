// The list window shows the document through a model that follows each change
// with the narrowest signals: in a list of 100 scales an edit announces its
// one row, an addition or removal its rows, a move its row, and only a change
// of the whole list resets. Undo announces the opposite. The list's lines,
// its selection and the session's selected scale agree after every step.

#include <functional>
#include <list>
#include <string>
#include <vector>

#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>

#include "CEditorFixture.h"
#include "app/common/CEditorSession.h"
#include "app/common/CScaleListModel.h"
#include "document/CAddScalesCommand.h"
#include "document/CReplaceScaleCommand.h"

namespace quenbar::test
{
namespace
{
constexpr int SCALE_COUNT = 100;
constexpr int SELECTED = 50;

// Every signal of a model that tells a view about changed rows, read as
// "dataChanged 50-50", "rowsInserted 100-101", "rowsMoved 50-50 before 49",
// "modelReset" in the order of this list of spies.
class CModelSignals
{
public:
    // One spy per signal. Take reports them grouped by signal in this order, not in the order they
    // were emitted.
    explicit CModelSignals(QAbstractItemModel& Model)
        : m_DataChanged(&Model, &QAbstractItemModel::dataChanged),
          m_RowsInserted(&Model, &QAbstractItemModel::rowsInserted),
          m_RowsRemoved(&Model, &QAbstractItemModel::rowsRemoved),
          m_RowsMoved(&Model, &QAbstractItemModel::rowsMoved),
          m_Reset(&Model, &QAbstractItemModel::modelReset),
          m_LayoutChanged(&Model, &QAbstractItemModel::layoutChanged)
    {
    }

    /// What was heard since the last call.
    QStringList Take()
    {
        QStringList lstHeard;
        for (const QList<QVariant>& lstArgs : m_DataChanged)
            lstHeard.append(QStringLiteral("dataChanged %1-%2")
                                .arg(lstArgs[0].toModelIndex().row())
                                .arg(lstArgs[1].toModelIndex().row()));
        AppendRows(lstHeard, QStringLiteral("rowsInserted"), m_RowsInserted);
        AppendRows(lstHeard, QStringLiteral("rowsRemoved"), m_RowsRemoved);
        // rowsMoved carries (parent, start, end, destination parent, destination row), hence
        // arguments 1, 2 and 4.
        for (const QList<QVariant>& lstArgs : m_RowsMoved)
            lstHeard.append(QStringLiteral("rowsMoved %1-%2 before %3")
                                .arg(lstArgs[1].toInt())
                                .arg(lstArgs[2].toInt())
                                .arg(lstArgs[4].toInt()));
        for (int i = 0; i < m_Reset.size(); ++i)
            lstHeard.append(QStringLiteral("modelReset"));
        for (int i = 0; i < m_LayoutChanged.size(); ++i)
            lstHeard.append(QStringLiteral("layoutChanged"));
        // Clearing the spies means the next Take reports only what came after this one.
        for (QSignalSpy* pSpy : {&m_DataChanged, &m_RowsInserted, &m_RowsRemoved, &m_RowsMoved,
                                 &m_Reset, &m_LayoutChanged})
            pSpy->clear();
        return lstHeard;
    }

private:
    static void AppendRows(QStringList& lstHeard, const QString& strName, const QSignalSpy& Spy)
    {
        // rowsInserted and rowsRemoved carry (parent, first, last); arguments 1 and 2 are the row
        // range.
        for (const QList<QVariant>& lstArgs : Spy)
            lstHeard.append(QStringLiteral("%1 %2-%3")
                                .arg(strName)
                                .arg(lstArgs[1].toInt())
                                .arg(lstArgs[2].toInt()));
    }

    QSignalSpy m_DataChanged;
    QSignalSpy m_RowsInserted;
    QSignalSpy m_RowsRemoved;
    QSignalSpy m_RowsMoved;
    QSignalSpy m_Reset;
    QSignalSpy m_LayoutChanged;
};

class ListModelTest : public CEditorFixture
{
protected:
    void SetUp() override
    {
        CEditorFixture::SetUp();
        // Names "Scale 0" to "Scale 99", so each line can be told apart.
        std::list<CScaleDataset> lstDatasets(SCALE_COUNT);
        int i = 0;
        for (CScaleDataset& Dataset : lstDatasets)
            Dataset.m_strName = "Scale " + std::to_string(i++);
        SetDatasets(std::move(lstDatasets), SELECTED);
        m_pDialog->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(m_pDialog.get()));
        List()->setFocus();
    }

    CEditorSession& Session() const { return m_pDialog->Session(); }

    // The list shows the document, and its selection is the session's.
    ::testing::AssertionResult InStep() const
    {
        // Returns the line mismatch as is, so its own message reaches the test output.
        if (::testing::AssertionResult Lines = ListMatchesCollection(); !Lines)
            return Lines;
        if (Selected() != Session().Selected())
            return ::testing::AssertionFailure()
                   << "the list selects " << Selected() << ", the session " << Session().Selected();
        return ::testing::AssertionSuccess();
    }

    void Undo() { PressKey(Qt::Key_Z, Qt::ControlModifier); }

    void AddAt(int nIndex, std::initializer_list<const char*> lstNames)
    {
        std::list<CScaleDataset> lstDatasets;
        for (const char* pszName : lstNames)
            lstDatasets.emplace_back().m_strName = pszName;
        Session().Execute(
            std::make_unique<CAddScalesCommand>(nIndex, std::move(lstDatasets), "Add", true));
    }
};

// One step of the table below, checked first as done and then as undone.
struct SStep
{
    const char* pszStep;
    std::function<void()> fnDo;
    QStringList lstHeard;     ///< what the model says when the step is done
    QStringList lstUndoHeard; ///< and when it is undone
    int nSelected;            ///< the selected line after the step
};

// Each step is done, checked, undone and checked back against lstBefore. The selection is then
// reset to 50 and the spies drained, so every step starts from the same state.
TEST_F(ListModelTest, EachChangeAndItsUndoAnnounceOnlyTheRowsTheyTouch)
{
    const std::vector<SStep> vSteps = {
        {"Edit Scale renames the selected scale",
         [this]
         {
             m_Prompts.AnswerText(QStringLiteral("Renamed"));
             m_Prompts.CancelText();
             m_pDialog->OnEditScale();
         },
         {"dataChanged 50-50"},
         {"dataChanged 50-50"},
         SELECTED},
        {"Edit Scale gives the selected scale channels",
         [this]
         {
             m_Prompts.CancelText();
             m_Prompts.AnswerText(QStringLiteral("3-5"));
             m_pDialog->OnEditScale();
         },
         {"dataChanged 50-50"},
         {"dataChanged 50-50"},
         SELECTED},
        {"a new tuning of the selected scale leaves its line as it was",
         [this]
         {
             // Only a frequency changes. The line shows name and channels, so no signal is
             // expected.
             CScaleDataset Retuned = *Session().SelectedDataset();
             Retuned.m_vdFreq[69] *= 2.0;
             Session().Execute(
                 std::make_unique<CReplaceScaleCommand>(SELECTED, std::move(Retuned), "Retune"));
         },
         {},
         {},
         SELECTED},
        {"Ctrl+Del removes the selected scale",
         [this] { PressKey(Qt::Key_Delete, Qt::ControlModifier); },
         {"rowsRemoved 50-50"},
         {"rowsInserted 50-50"},
         SELECTED},
        {"Ctrl+Up moves the selected scale up",
         [this] { PressKey(Qt::Key_Up, Qt::ControlModifier); },
         {"rowsMoved 50-50 before 49"},
         {"rowsMoved 49-49 before 51"},
         SELECTED - 1},
        {"Ctrl+Down moves the selected scale down",
         [this] { PressKey(Qt::Key_Down, Qt::ControlModifier); },
         {"rowsMoved 50-50 before 52"},
         {"rowsMoved 51-51 before 50"},
         SELECTED + 1},
        {"two scales added at the end",
         [this] {
             // Two rows at the end give 100-101. The selection lands on 101, the last one added.
             AddAt(SCALE_COUNT, {"New 1", "New 2"});
         },
         {"rowsInserted 100-101"},
         {"rowsRemoved 100-101"},
         SCALE_COUNT + 1},
        {"a scale added in the middle",
         [this] { AddAt(10, {"Between"}); },
         {"rowsInserted 10-10"},
         {"rowsRemoved 10-10"},
         10},
    };
    // The spies are created after SetUp, so the reset that filled the list is not counted.
    CModelSignals Signals(Session().ListModel());
    for (const SStep& Step : vSteps)
    {
        SCOPED_TRACE(Step.pszStep);
        const QStringList lstBefore = Lines();
        Step.fnDo();
        EXPECT_EQ(Signals.Take(), Step.lstHeard);
        EXPECT_EQ(Selected(), Step.nSelected);
        EXPECT_TRUE(InStep());
        Undo();
        EXPECT_EQ(Signals.Take(), Step.lstUndoHeard) << "undone";
        EXPECT_EQ(Lines(), lstBefore);
        EXPECT_TRUE(InStep());
        List()->SetCurSel(SELECTED);
        // Drops whatever resetting the selection emitted, so it is not counted against the next
        // step.
        Signals.Take();
    }
}

TEST_F(ListModelTest, OpeningAListInPlaceOfTheOldResetsTheModelOnce)
{
    CModelSignals Signals(Session().ListModel());
    m_Prompts.AnswerFile(
        WriteFile(QStringLiteral("three.msf"), MultipleScaleText({"X", "Y", "Z"})));
    m_Prompts.Answer(EAnswer::Yes);
    m_pDialog->OnOpenMsfFile();
    EXPECT_EQ(Lines(), (QStringList{"ALL\tX", "ALL\tY", "ALL\tZ"}));
    // Replacing the whole list is the one case answered with a reset, and its undo resets once
    // back to 100 lines.
    EXPECT_EQ(Signals.Take(), QStringList{"modelReset"});
    EXPECT_TRUE(InStep());
    Undo();
    EXPECT_EQ(Signals.Take(), QStringList{"modelReset"});
    EXPECT_EQ(List()->count(), SCALE_COUNT);
    EXPECT_TRUE(InStep());
}

TEST_F(ListModelTest, AChangeFromOtherRowsThanTheShownReadsTheWholeListAgain)
{
    // A step that stopped half way leaves the document unlike the rows shown;
    // the next change cannot be taken row by row then.
    CScaleEntries Lost = m_pDialog->Document().TakeEntries(0, 1);
    // The entry leaves the document without the model hearing of it, so the shown rows no longer
    // match.
    ASSERT_EQ(Lost.GetCount(), 1);
    CModelSignals Signals(Session().ListModel());
    PressKey(Qt::Key_Delete, Qt::ControlModifier);
    EXPECT_EQ(Signals.Take(), QStringList{"modelReset"});
    // 100 - 1 taken out directly - 1 deleted = 98 lines after the reset.
    EXPECT_EQ(List()->count(), SCALE_COUNT - 2);
    EXPECT_TRUE(InStep());
}

TEST_F(ListModelTest, AnEditKeepsTheListWhereItWasScrolled)
{
    // The lines run in columns to the right: scroll to the middle, select a
    // line there and rename it.
    QScrollBar* pBar = List()->horizontalScrollBar();
    // The test needs horizontal scrolling, and 100 scales must overflow the visible columns.
    ASSERT_GT(pBar->maximum(), 0) << "100 scales fit the list without scrolling";
    pBar->setValue(pBar->maximum() / 2);
    // The row under the viewport's centre is one that is visible after scrolling.
    const QModelIndex Middle = List()->indexAt(List()->viewport()->rect().center());
    ASSERT_TRUE(Middle.isValid());
    List()->SetCurSel(Middle.row());
    const int nScrolled = pBar->value();

    m_Prompts.AnswerText(QStringLiteral("Renamed"));
    m_Prompts.CancelText();
    m_pDialog->OnEditScale();
    ASSERT_EQ(Scale(Middle.row()).m_strName, "Renamed");
    // The rename must leave the scroll bar where it was before the edit.
    EXPECT_EQ(pBar->value(), nScrolled);
    EXPECT_EQ(Selected(), Middle.row());
}

TEST_F(ListModelTest, ALineChosenInTheListIsTheSessionsAndTheOtherWayRound)
{
    // Checked in both directions: a key moves the session's selection, and Select moves the list's
    // selection and current row.
    PressKey(Qt::Key_Down);
    EXPECT_EQ(Session().Selected(), SELECTED + 1);
    Session().Select(7);
    EXPECT_EQ(Selected(), 7);
    EXPECT_EQ(List()->currentRow(), 7);
    EXPECT_TRUE(InStep());
}
} // namespace
} // namespace quenbar::test
