// The list of scales: its lines, the selection after a rebuild, and the keys
// that move and remove scales.

#include <QScrollBar>
#include <QTest>

#include "CEditorFixture.h"
#include "app/listwindow/CScaleListDelegate.h"
#include "document/CRemoveScaleCommand.h"

namespace quenbar::test
{
namespace
{
using ScaleListTest = CEditorFixture;

// The lines of five scales named A to E, all assigned to all channels, which is the state the key
// tests start from and often must end in.
const QStringList ABCDE = {"ALL\tA", "ALL\tB", "ALL\tC", "ALL\tD", "ALL\tE"};

::testing::AssertionResult ShowsLine(const std::string& strName, const std::string& strChannels,
                                     const QString& strExpected)
{
    // Builds a dataset from the name and channel text and compares its list line. It returns a
    // failure holding both texts, so EXPECT_TRUE prints what was shown and what was expected.
    CScaleDataset Dataset;
    Dataset.m_strName = strName;
    if (!Dataset.SetChannelAssignment(strChannels))
        return ::testing::AssertionFailure() << "channels '" << strChannels << "' rejected";
    const QString strLine = CMainDialog::MakeListLine(Dataset);
    if (strLine != strExpected)
        return ::testing::AssertionFailure() << "'" << strLine.toStdString() << "' instead of '"
                                             << strExpected.toStdString() << "'";
    return ::testing::AssertionSuccess();
}

// A line is the channel text, or "ALL" when all channels are assigned, then a tab, then the name
// untrimmed; an empty name leaves the line ending in the tab.
TEST(ListLineTest, ChannelsOrAllThenTabThenName)
{
    EXPECT_TRUE(ShowsLine("UNNAMED", "", QStringLiteral("ALL\tUNNAMED")));
    EXPECT_TRUE(ShowsLine("", "", QStringLiteral("ALL\t")));
    EXPECT_TRUE(ShowsLine("", "3", QStringLiteral("3\t")));
    EXPECT_TRUE(ShowsLine("Pythagorean", "1-4,9", QStringLiteral("1-4,9\tPythagorean")));
    EXPECT_TRUE(ShowsLine("  spaced  ", "", QStringLiteral("ALL\t  spaced  ")));
    // Names are bytes: UTF-8 when valid, Windows-1252 otherwise.
    EXPECT_TRUE(ShowsLine("Gr\xc3\xbc\xc3\x9f"
                          "e",
                          "", QStringLiteral("ALL\tGrüße")));
    EXPECT_TRUE(ShowsLine("Gr\xfc\xdf"
                          "e \x80",
                          "", QStringLiteral("ALL\tGrüße €")));
}

// RefreshList keeps the selected index where it still exists, moves it to the last row when the
// list shrinks below it, selects row 0 when nothing is selected, and selects nothing when the list
// is empty.
TEST_F(ScaleListTest, RefreshKeepsTheIndexClampsItAndSelectsTheFirstWhenNone)
{
    SetScales({"A", "B", "C", "D", "E"}, 3);
    m_pDialog->RefreshList();
    EXPECT_EQ(Selected(), 3);

    // The list shrinks under the selection.
    CRemoveScaleCommand RemoveE(m_pDialog->Document(), 4);
    // The three removals go straight through the document; the RefreshList after them rebuilds the
    // lines and has to correct the selection from 3 to 1.
    m_pDialog->Document().Apply(RemoveE);
    CRemoveScaleCommand RemoveD(m_pDialog->Document(), 3);
    m_pDialog->Document().Apply(RemoveD);
    CRemoveScaleCommand RemoveC(m_pDialog->Document(), 2);
    m_pDialog->Document().Apply(RemoveC);
    m_pDialog->RefreshList();
    EXPECT_EQ(Lines(), (QStringList{"ALL\tA", "ALL\tB"}));
    EXPECT_EQ(Selected(), 1);

    List()->SetCurSel(-1);
    ASSERT_EQ(Selected(), -1);
    m_pDialog->RefreshList();
    EXPECT_EQ(Selected(), 0);

    // With no datasets there is no row to select, so the selection must come back as -1.
    SetDatasets({}, 0);
    m_pDialog->RefreshList();
    EXPECT_EQ(List()->count(), 0);
    EXPECT_EQ(Selected(), -1);
}

// With no selection there is no dataset; otherwise row i gives dataset i, checked through the
// names 'A' + i.
TEST_F(ScaleListTest, SelectedDatasetIsTheOneOfTheSelectedLine)
{
    SetScales({"A", "B", "C", "D"}, -1);
    EXPECT_EQ(m_pDialog->GetSelectedDataset(), nullptr);
    for (int i = 0; i < 4; ++i)
    {
        List()->SetCurSel(i);
        const CScaleDataset* pDataset = m_pDialog->GetSelectedDataset();
        ASSERT_NE(pDataset, nullptr);
        EXPECT_EQ(pDataset->m_strName, std::string(1, static_cast<char>('A' + i)));
    }
}

// Ctrl+Up and Ctrl+Down swap the selected scale with its neighbour, and the selection follows the
// moved scale. Ctrl+Del removes it at once, without any prompt, and selects the scale that moves
// up into its row.
TEST_F(ScaleListTest, CtrlUpDownAndDelMoveAndRemoveTheSelectedScale)
{
    SetScales({"A", "B", "C", "D", "E"}, 2);
    PressKey(Qt::Key_Up, Qt::ControlModifier);
    EXPECT_EQ(Names(), (QStringList{"A", "C", "B", "D", "E"}));
    EXPECT_EQ(Selected(), 1);
    EXPECT_EQ(List()->currentRow(), 1);
    EXPECT_TRUE(ListMatchesCollection());

    PressKey(Qt::Key_Down, Qt::ControlModifier);
    EXPECT_EQ(Names(), (QStringList{"A", "B", "C", "D", "E"}));
    EXPECT_EQ(Selected(), 2);

    PressKey(Qt::Key_Down, Qt::ControlModifier);
    EXPECT_EQ(Names(), (QStringList{"A", "B", "D", "C", "E"}));
    EXPECT_EQ(Selected(), 3);

    PressKey(Qt::Key_Delete, Qt::ControlModifier);
    EXPECT_EQ(Names(), (QStringList{"A", "B", "D", "E"}));
    // After D was removed at index 3, E is the scale now at that index and takes the selection.
    EXPECT_EQ(Selected(), 3);
    EXPECT_EQ(m_pDialog->GetSelectedDataset()->m_strName, "E");
    EXPECT_TRUE(ListMatchesCollection());
    EXPECT_TRUE(m_Prompts.m_vCalls.empty());
}

// A move must carry the whole dataset, channels and author included, not just the line text.
TEST_F(ScaleListTest, MovesCarryTheWholeDataset)
{
    SetScales({"A", "B", "C", "D"}, 1);
    AlterScale(1,
               [](CScaleDataset& Dataset)
               {
                   ASSERT_TRUE(Dataset.SetChannelAssignment("5-7"));
                   Dataset.m_strAuthor = "someone";
               });
    const auto& lstDatasets = Scales();
    // Taken as a copy before the moves, so the later comparison is with the dataset as it was.
    const CScaleDataset Moved = *std::next(lstDatasets.begin());
    PressKey(Qt::Key_Down, Qt::ControlModifier);
    PressKey(Qt::Key_Down, Qt::ControlModifier);
    EXPECT_EQ(Lines(), (QStringList{"ALL\tA", "ALL\tC", "ALL\tD", "5-7\tB"}));
    EXPECT_TRUE(lstDatasets.back() == Moved);
}

// Ctrl+Shift+Up acts as Ctrl+Up.
TEST_F(ScaleListTest, ShiftDoesNotMatterWithCtrl)
{
    SetScales({"A", "B", "C", "D"}, 2);
    PressKey(Qt::Key_Up, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(Names(), (QStringList{"A", "C", "B", "D"}));
    EXPECT_EQ(Selected(), 1);
}

// Ctrl+Up on the first row and Ctrl+Down on the last leave both the order and the selection as
// they were.
TEST_F(ScaleListTest, CtrlUpOnFirstAndCtrlDownOnLastChangeNothing)
{
    SetScales({"A", "B", "C", "D"}, 0);
    PressKey(Qt::Key_Up, Qt::ControlModifier);
    EXPECT_EQ(Names(), (QStringList{"A", "B", "C", "D"}));
    EXPECT_EQ(Selected(), 0);

    List()->SetCurSel(3);
    PressKey(Qt::Key_Down, Qt::ControlModifier);
    EXPECT_EQ(Names(), (QStringList{"A", "B", "C", "D"}));
    EXPECT_EQ(Selected(), 3);
}

// Removing the last row selects the new last row, index 2. Removing the only row leaves no row, no
// selection and no dataset.
TEST_F(ScaleListTest, CtrlDelOnTheLastLineSelectsTheNewLastAndOnTheOnlyLineEmptiesTheList)
{
    SetScales({"A", "B", "C", "D"}, 3);
    PressKey(Qt::Key_Delete, Qt::ControlModifier);
    EXPECT_EQ(Names(), (QStringList{"A", "B", "C"}));
    EXPECT_EQ(Selected(), 2);

    SetScales({"A"}, 0);
    PressKey(Qt::Key_Delete, Qt::ControlModifier);
    EXPECT_EQ(List()->count(), 0);
    EXPECT_EQ(Selected(), -1);
    EXPECT_TRUE(Scales().empty());

    // With nothing selected, Edit and Export do nothing and show nothing.
    m_pDialog->OnEditScale();
    m_pDialog->OnExportScale();
    EXPECT_TRUE(m_Prompts.m_vCalls.empty());
}

// Without Ctrl, Up, Down, Home and End only move the selection, and Delete changes nothing.
TEST_F(ScaleListTest, KeysWithoutCtrlBehaveAsInAPlainList)
{
    SetScales({"A", "B", "C", "D", "E"}, 2);
    PressKey(Qt::Key_Up);
    EXPECT_EQ(Selected(), 1);
    PressKey(Qt::Key_Down);
    PressKey(Qt::Key_Down);
    EXPECT_EQ(Selected(), 3);
    PressKey(Qt::Key_Delete);
    PressKey(Qt::Key_Home);
    EXPECT_EQ(Selected(), 0);
    PressKey(Qt::Key_End);
    EXPECT_EQ(Selected(), 4);
    EXPECT_EQ(Lines(), ABCDE);
    EXPECT_TRUE(m_Prompts.m_vCalls.empty());
}

TEST_F(ScaleListTest, CtrlKeysWithoutSelectionMoveNothing)
{
    SetScales({"A", "B", "C", "D", "E"}, -1);
    // NoUpdate puts the caret on row 2 without selecting it, so the Ctrl keys find no selected
    // scale.
    List()->setCurrentRow(2, QItemSelectionModel::NoUpdate);
    ASSERT_EQ(Selected(), -1);
    PressKey(Qt::Key_Delete, Qt::ControlModifier);
    EXPECT_EQ(Lines(), ABCDE);
    EXPECT_EQ(Selected(), -1);
    PressKey(Qt::Key_Down, Qt::ControlModifier);
    EXPECT_EQ(Lines(), ABCDE);
    // The list's own action moved the caret and, as in a single-selection
    // list box, the selection with it.
    EXPECT_EQ(Selected(), 3);
}

// Ctrl+Home selects the first row, and Ctrl+Space does not clear the selection, as it might in a
// list that allows several selected rows.
TEST_F(ScaleListTest, OtherCtrlNavigationKeysSelectAsTheyMove)
{
    SetScales({"A", "B", "C", "D", "E"}, 2);
    PressKey(Qt::Key_Home, Qt::ControlModifier);
    EXPECT_EQ(Selected(), 0);
    PressKey(Qt::Key_Space, Qt::ControlModifier);
    EXPECT_EQ(Selected(), 0);
    EXPECT_EQ(Lines(), ABCDE);
}

// Shows the dialog and waits until it is exposed, so item rectangles and mouse clicks fall on
// laid-out rows.
class ScaleListMouseTest : public CEditorFixture
{
protected:
    void SetUp() override
    {
        CEditorFixture::SetUp();
        SetScales({"A", "B", "C", "D", "E"}, 2);
        m_pDialog->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(m_pDialog.get()));
    }
    // The centre of a row's rectangle, in viewport coordinates, as the click functions expect.
    QPoint CentreOf(int nRow) const { return List()->visualItemRect(List()->item(nRow)).center(); }
};

TEST_F(ScaleListMouseTest, CtrlClickNeverLeavesTheListWithoutSelection)
{
    QTest::mouseClick(List()->viewport(), Qt::LeftButton, Qt::ControlModifier, CentreOf(2));
    EXPECT_EQ(Selected(), 2);
    QTest::mouseClick(List()->viewport(), Qt::LeftButton, Qt::ControlModifier, CentreOf(3));
    EXPECT_EQ(Selected(), 3);
    EXPECT_EQ(List()->selectedItems().size(), 1);
    // A second Ctrl-click on the selected row keeps it selected rather than clearing the
    // selection.
    QTest::mouseClick(List()->viewport(), Qt::LeftButton, Qt::ControlModifier, CentreOf(3));
    EXPECT_EQ(Selected(), 3);
}

TEST_F(ScaleListMouseTest, ClickIntoTheEmptyAreaKeepsTheSelection)
{
    // A point 3 pixels inside the viewport's bottom-right corner, asserted to hit no row.
    const QPoint Empty = List()->viewport()->rect().bottomRight() - QPoint(3, 3);
    ASSERT_FALSE(List()->indexAt(Empty).isValid());
    QTest::mouseClick(List()->viewport(), Qt::LeftButton, Qt::NoModifier, Empty);
    EXPECT_EQ(Selected(), 2);
    QTest::mouseClick(List()->viewport(), Qt::LeftButton, Qt::ControlModifier, Empty);
    EXPECT_EQ(Selected(), 2);
}

// Neither a click nor a double-click opens an edit box; both only select.
TEST_F(ScaleListMouseTest, ClicksAndDoubleClicksOnlySelect)
{
    QTest::mouseClick(List()->viewport(), Qt::LeftButton, Qt::NoModifier, CentreOf(1));
    EXPECT_EQ(Selected(), 1);
    QTest::mouseDClick(List()->viewport(), Qt::LeftButton, Qt::NoModifier, CentreOf(4));
    EXPECT_EQ(Selected(), 4);
    EXPECT_TRUE(m_Prompts.m_vCalls.empty());
    EXPECT_EQ(Lines(), ABCDE);
}

// Sixty unnamed datasets are enough to need more than one column.
TEST_F(ScaleListTest, LinesFlowDownThenIntoTheNextColumn)
{
    SetDatasets(std::list<CScaleDataset>(60));
    m_pDialog->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(m_pDialog.get()));
    const QRect First = List()->visualItemRect(List()->item(0));
    const QRect Second = List()->visualItemRect(List()->item(1));
    EXPECT_EQ(Second.left(), First.left());
    EXPECT_EQ(Second.top(), First.bottom() + 1);
    // Counts the rows that share the first row's left edge, which gives the number of rows in one
    // column.
    int nPerColumn = 1;
    while (nPerColumn < 60 &&
           List()->visualItemRect(List()->item(nPerColumn)).left() == First.left())
        ++nPerColumn;
    ASSERT_LT(nPerColumn, 60) << "one column only";
    const QRect NextColumn = List()->visualItemRect(List()->item(nPerColumn));
    EXPECT_EQ(NextColumn.top(), First.top());
    EXPECT_EQ(NextColumn.left(), First.right() + 1);
    // Two whole columns side by side in the list.
    EXPECT_LE(2 * First.width(), List()->viewport()->width());
    // The viewport fits two whole columns but not three, and no vertical scroll bar range is
    // needed.
    EXPECT_GT(3 * First.width(), List()->viewport()->width());
    EXPECT_EQ(List()->verticalScrollBar()->maximum(), 0);
}

// Each piece after a tab starts at the next multiple of the tab width beyond the end of the piece
// before. An end that falls exactly on a stop still moves on a full step, so "\tName" puts "Name"
// at 40, not at 0.
TEST(ListTabStopsTest, EachTabGoesToTheNextRegularStop)
{
    const QFont Font;
    const QFontMetrics Metrics(Font);
    const int nTab = 40;
    EXPECT_EQ(CScaleListDelegate::PieceOffsets(QStringLiteral("Name"), Metrics, nTab),
              (QList<int>{0}));
    EXPECT_EQ(CScaleListDelegate::PieceOffsets(QStringLiteral("\tName"), Metrics, nTab),
              (QList<int>{0, nTab}));
    const QString strShort = QStringLiteral("ALL");
    ASSERT_LT(Metrics.horizontalAdvance(strShort), nTab);
    EXPECT_EQ(CScaleListDelegate::PieceOffsets(strShort + QStringLiteral("\tName"), Metrics, nTab),
              (QList<int>{0, nTab}));
    const QString strLong = QStringLiteral("1-4,9,12-16,20-30");
    const int nLong = Metrics.horizontalAdvance(strLong);
    // For a text 95 pixels wide and a tab of 40: 95 / 40 = 2, plus 1 gives 3, so the stop is 120.
    // If "A" is 8 wide, (120 + 8) / 40 * 40 + 40 = 160.
    const int nStop = (nLong / nTab + 1) * nTab;
    ASSERT_GT(nStop, nTab);
    EXPECT_EQ(CScaleListDelegate::PieceOffsets(strLong + QStringLiteral("\tA\tB"), Metrics, nTab),
              (QList<int>{0, nStop,
                          (nStop + Metrics.horizontalAdvance(QStringLiteral("A"))) / nTab * nTab +
                              nTab}));
}
} // namespace
} // namespace quenbar::test
