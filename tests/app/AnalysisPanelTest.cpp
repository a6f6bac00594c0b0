// The page "Analysis" of the Scale window as a musician reads it: the
// interval matrix, modes and lattice of the scale selected in the list,
// following the selection and the list's undo, the scale compared with
// another of the list, and every table copied as tab-separated text.

#include <string>

#include <QAction>
#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTest>
#include <QUndoStack>

#include "CEditorFixture.h"
#include "analysis/AnalysedScale.h"
#include "analysis/CIntervalMatrix.h"
#include "analysis/CScaleLattice.h"
#include "app/assembly/EditorAssembly.h"
#include "app/scalewindow/CAnalysisPanel.h"
#include "app/scalewindow/CLatticeView.h"
#include "app/scalewindow/CScaleWindow.h"
#include "app/scalewindow/CTextTableView.h"
#include "makescale/CScaleRecipe.h"

namespace quenbar::test
{
namespace
{
// Upper bound in milliseconds for each wait on the panel; qWaitFor returns false when it runs out,
// so a panel that never settles fails its assertion instead of hanging the run.
constexpr int WAIT_MS = 20000;

// A recipe that fails is reported as a non-fatal failure with its error text, and whatever dataset
// it left is still returned, so the test carries on.
CScaleDataset Made(const CScaleRecipe& Recipe)
{
    CMadeScale Scale = Recipe.Make();
    EXPECT_TRUE(Scale.m_bOk) << Scale.m_strError;
    return Scale.m_Dataset;
}

CScaleDataset Equal(int nSteps, const char* pszName)
{
    CScaleRecipe Recipe;
    Recipe.m_eGenerator = EGenerator::EQUAL;
    Recipe.m_nSteps = nSteps;
    Recipe.m_strName = pszName;
    return Made(Recipe);
}

// The ratios are read from one space-separated string, the last being the period: the 2/1 of just
// major later appears as degree 7 at 1200 cents in the comparison.
CScaleDataset Intervals(const std::string& strIntervals, const char* pszName)
{
    CScaleRecipe Recipe;
    Recipe.m_eGenerator = EGenerator::INTERVALS;
    Recipe.m_strIntervals = strIntervals;
    Recipe.m_strName = pszName;
    return Made(Recipe);
}

// Quarter-comma meantone from F to B: the diatonic scale on C.
CScaleDataset Meantone()
{
    CScaleRecipe Recipe;
    Recipe.m_eGenerator = EGenerator::RANK2;
    // The generator is given as text in cents; it reappears as degree 4 of this scale in the
    // comparison test, where 12-equal's 400 cents minus it gives -296.578.
    Recipe.m_strGenerator = "696.578";
    Recipe.m_nUp = 5;
    Recipe.m_nDown = 1;
    Recipe.m_strName = "Meantone diatonic";
    return Made(Recipe);
}

// Every test starts from the same three scales with Just major shown; the helpers compare what the
// page shows with analyses built directly from the window's current dataset, so they stay right as
// the selection moves.
class AnalysisPanelTest : public CEditorFixture
{
protected:
    // 12-equal, 5-limit just major (selected), meantone diatonic; the Scale
    // window open on its Analysis page.
    void SetUp() override
    {
        CEditorFixture::SetUp();
        std::list<CScaleDataset> lstDatasets;
        lstDatasets.push_back(Equal(12, "Twelve"));
        lstDatasets.push_back(Intervals("9/8 5/4 4/3 3/2 5/3 15/8 2/1", "Just major"));
        lstDatasets.push_back(Meantone());
        // Index 1 selects Just major, so the page opens on it; Down then reaches the meantone
        // scale and Home reaches Twelve.
        SetDatasets(std::move(lstDatasets), 1);
        m_pDialog->show();
        // Opens the Scale window for the selected scale; it is looked up afterwards and must exist
        // for any test to run.
        m_pDialog->OnShowScale();
        m_pWindow = FindScaleWindow(*m_pDialog);
        ASSERT_NE(m_pWindow, nullptr);
        m_pPanel = m_pWindow->findChild<CAnalysisPanel*>();
        ASSERT_NE(m_pPanel, nullptr);
        ASSERT_EQ(m_pWindow->m_pTabs->indexOf(m_pPanel), 1) << "Analysis is the second page";
        // The page analyses only once it is shown, as the hidden-page test relies on, so it is
        // brought to the front and set-up waits until it is no longer busy.
        m_pWindow->m_pTabs->setCurrentWidget(m_pPanel);
        ASSERT_TRUE(WaitUntilShown());
    }

    // True once the panel has no analysis pending; tests call it after each change that makes the
    // page work again.
    bool WaitUntilShown() const
    {
        return QTest::qWaitFor([this] { return !m_pPanel->IsBusy(); }, WAIT_MS);
    }

    // Changes the list's selection as a user does, by keys in the list.
    void SelectByKey(Qt::Key eKey)
    {
        PressKey(eKey);
        ASSERT_TRUE(WaitUntilShown());
    }

    // The analysis the window's scale has, made apart from the page.
    std::string ExpectedMatrixText() const
    {
        // Built from the dataset the window holds now, not the one set up, so it stays valid after
        // the selection moves or a scale is removed.
        return CIntervalMatrix::Make(AnalysedScale(*m_pWindow->Dataset())).ToText();
    }

    std::string ShownMatrixText() const { return m_pPanel->m_pMatrix->ToText().toStdString(); }

    QString Cell(const CTextTableView* pTable, int nRow, int nColumn) const
    {
        return pTable->CellText(nRow, nColumn);
    }

    CScaleWindow* m_pWindow = nullptr;
    CAnalysisPanel* m_pPanel = nullptr;
};

TEST_F(AnalysisPanelTest, TheMatrixOfJustMajorHoldsItsExactRatios)
{
    const CTextTableView* pMatrix = m_pPanel->m_pMatrix;
    // One row per degree and one column per count of steps from 1 to 6; the column index is the
    // step count minus one.
    ASSERT_EQ(pMatrix->RowCount(), 7);
    ASSERT_EQ(pMatrix->ColumnCount(), 6);
    // Row: the degree the interval starts on; column: how many degrees up.
    struct CCase
    {
        int m_nFrom;
        int m_nSteps;
        const char* m_pszText;
    };
    // Each cell divides two degrees: row 1 up 2 is 4/3 over 9/8 = 32/27; row 6 up 6 passes the
    // period to 5/3 x 2 = 10/3, over 15/8 = 16/9.
    const CCase aCases[] = {
        {0, 1, "203.910 (9/8)"},   {1, 2, "294.135 (32/27)"}, {1, 4, "680.449 (40/27)"},
        {2, 1, "111.731 (16/15)"}, {3, 3, "590.224 (45/32)"}, {6, 4, "609.776 (64/45)"},
        {6, 6, "996.090 (16/9)"},  {5, 3, "519.551 (27/20)"},
    };
    for (const CCase& Case : aCases)
        EXPECT_EQ(Cell(pMatrix, Case.m_nFrom, Case.m_nSteps - 1), QLatin1String(Case.m_pszText))
            << "from degree " << Case.m_nFrom << " up " << Case.m_nSteps;
    // Beyond the sampled cells, the whole shown matrix must equal the text the analysis library
    // makes on its own.
    EXPECT_EQ(ShownMatrixText(), ExpectedMatrixText());
    EXPECT_TRUE(m_pPanel->m_pSummary->text().startsWith(QStringLiteral("Just major: 7 degrees")))
        << m_pPanel->m_pSummary->text().toStdString();
    // The steps of just major are 9/8, 10/9, 16/15, 9/8, 10/9, 9/8, 16/15: three large, two medium
    // and two small.
    EXPECT_TRUE(m_pPanel->m_pModesSummary->text().contains(QStringLiteral("3L 2M 2s")))
        << m_pPanel->m_pModesSummary->text().toStdString();
    // Row 1 is the mode on degree 1, the steps rotated by one: 10/9 16/15 9/8 10/9 9/8 16/15 9/8,
    // read as MsLMLsL.
    EXPECT_EQ(Cell(m_pPanel->m_pModes, 1, 0), QStringLiteral("MsLMLsL")) << "the Dorian mode";
}

TEST_F(AnalysisPanelTest, TheLatticeOfJustMajorPlacesFifthsAcrossAndThirdsUp)
{
    const CLatticeView* pLattice = m_pPanel->m_pLattice;
    EXPECT_EQ(pLattice->PrimesText(), QStringLiteral("Primes 3 and 5"));
    // Copying the lattice is offered for this just scale; the meantone case below finds the button
    // disabled.
    EXPECT_TRUE(m_pPanel->m_pCopyLattice->isEnabled());
    const QPointF Tonic = pLattice->DegreeBox(0).center();
    const QPointF Fifth = pLattice->DegreeBox(4).center();   // 3/2
    const QPointF Third = pLattice->DegreeBox(2).center();   // 5/4
    const QPointF Seventh = pLattice->DegreeBox(6).center(); // 15/8 = 3/2 x 5/4
    const QPointF Fourth = pLattice->DegreeBox(3).center();  // 4/3
    const QPointF Second = pLattice->DegreeBox(1).center();  // 9/8
    for (const QPointF& Point : {Fifth, Third, Seventh, Fourth, Second})
        EXPECT_TRUE(pLattice->rect().contains(Point.toPoint()))
            << "a degree off the picture: " << Point.x() << ", " << Point.y() << " in "
            << pLattice->width() << " x " << pLattice->height() << ", window " << m_pWindow->width()
            << " x " << m_pWindow->height();
    // Horizontal spacing shows factors of 3 and vertical spacing factors of 5: 3/2 lies right of
    // the tonic on its row, 5/4 straight above it, the screen's y growing downwards.
    EXPECT_GT(Fifth.x(), Tonic.x() + 20);
    EXPECT_NEAR(Fifth.y(), Tonic.y(), 1e-6);
    EXPECT_LT(Third.y(), Tonic.y() - 20) << "5/4 stands above 1/1";
    EXPECT_NEAR(Third.x(), Tonic.x(), 1e-6);
    // 15/8 combines both steps, so it shares the fifth's column and the third's row.
    EXPECT_NEAR(Seventh.x(), Fifth.x(), 1e-6);
    EXPECT_NEAR(Seventh.y(), Third.y(), 1e-6);
    // 4/3 is one fifth down, mirroring 3/2 about the tonic; 9/8 is two fifths up (3/2 x 3/2 = 9/4,
    // halved into the octave), so twice as far right.
    EXPECT_NEAR(Fourth.x() - Tonic.x(), Tonic.x() - Fifth.x(), 1e-6);
    EXPECT_NEAR(Second.x() - Tonic.x(), 2 * (Fifth.x() - Tonic.x()), 1e-6);
    // All 21 pairs of the seven degree boxes are checked, so no two labels overlap.
    for (int nDegree = 0; nDegree < 7; ++nDegree)
        for (int nOther = nDegree + 1; nOther < 7; ++nOther)
            EXPECT_FALSE(pLattice->DegreeBox(nDegree).intersects(pLattice->DegreeBox(nOther)))
                << "the boxes of degrees " << nDegree << " and " << nOther << " overlap";
}

TEST_F(AnalysisPanelTest, FollowsTheSelectionAndTheListsUndo)
{
    // From Just major, Down moves to the meantone scale, the last of the list.
    SelectByKey(Qt::Key_Down);
    ASSERT_EQ(m_pWindow->Dataset()->m_strName, "Meantone diatonic");
    EXPECT_EQ(ShownMatrixText(), ExpectedMatrixText());
    EXPECT_TRUE(m_pPanel->m_pModesSummary->text().contains(QStringLiteral("LLsLLLs: 5L 2s")))
        << m_pPanel->m_pModesSummary->text().toStdString();
    // For the meantone scale the lattice holds a note instead of a drawing, and copying the
    // lattice is switched off.
    EXPECT_EQ(m_pPanel->m_pLattice->NoteText().isEmpty(), false)
        << "a tempered scale has no lattice to draw";
    EXPECT_FALSE(m_pPanel->m_pCopyLattice->isEnabled());

    // Home jumps to the first scale; 12-equal has 12 degrees, so the matrix grows from 7 to 12
    // rows.
    SelectByKey(Qt::Key_Home);
    ASSERT_EQ(m_pWindow->Dataset()->m_strName, "Twelve");
    EXPECT_EQ(m_pPanel->m_pMatrix->RowCount(), 12);
    EXPECT_EQ(ShownMatrixText(), ExpectedMatrixText());
    EXPECT_TRUE(m_pPanel->m_pModesSummary->text().startsWith(QStringLiteral("12 equal steps")))
        << m_pPanel->m_pModesSummary->text().toStdString();

    // The list's undo: removing the scale shown, then taking it back.
    SelectByKey(Qt::Key_Down);
    ASSERT_EQ(m_pWindow->Dataset()->m_strName, "Just major");
    // Ctrl+Delete removes the selected scale through the list, so the removal goes onto the undo
    // stack, unlike the fixture's set-up helpers.
    PressKey(Qt::Key_Delete, Qt::ControlModifier);
    ASSERT_TRUE(WaitUntilShown());
    // Only that the selection has left Just major is required; the page must then show whichever
    // scale is selected.
    ASSERT_NE(m_pWindow->Dataset()->m_strName, "Just major");
    EXPECT_EQ(ShownMatrixText(), ExpectedMatrixText());
    // The comparison choice lists None plus one entry for every scale in the list, the shown one
    // included, so the removal shrinks it from 4 to 3.
    EXPECT_EQ(m_pPanel->m_pCompare->count(), 3) << "None and the two scales left";
    // Undo from the list's menu.
    QAction* pUndo = m_pDialog->m_pUndoAction;
    ASSERT_NE(pUndo, nullptr);
    // Triggering the dialog's undo action is what the menu entry does; the removed scale comes
    // back and the page shows it again.
    pUndo->trigger();
    ASSERT_TRUE(WaitUntilShown());
    ASSERT_EQ(Scales().size(), 3u) << "Ctrl+Z took the removal back";
    ASSERT_EQ(m_pWindow->Dataset()->m_strName, "Just major");
    EXPECT_EQ(Cell(m_pPanel->m_pMatrix, 1, 1), QStringLiteral("294.135 (32/27)"));
    EXPECT_EQ(m_pPanel->m_pCompare->count(), 4);
}

TEST_F(AnalysisPanelTest, WhileAnotherPageShowsItCatchesUpWhenShown)
{
    // With another page in front, a change of selection leaves this page pending: busy, and still
    // holding the previous scale's seven rows until it is shown.
    m_pWindow->m_pTabs->setCurrentIndex(0);
    PressKey(Qt::Key_Home);
    ASSERT_EQ(m_pWindow->Dataset()->m_strName, "Twelve");
    EXPECT_TRUE(m_pPanel->IsBusy()) << "the hidden page waits to be shown";
    EXPECT_EQ(m_pPanel->m_pMatrix->RowCount(), 7) << "the hidden page was analysed";
    m_pWindow->m_pTabs->setCurrentWidget(m_pPanel);
    ASSERT_TRUE(WaitUntilShown());
    EXPECT_EQ(ShownMatrixText(), ExpectedMatrixText());
}

TEST_F(AnalysisPanelTest, ComparesWithAnotherScaleOfTheListDegreeByDegree)
{
    // No scale is chosen for comparison at first, so the table is empty; entry 0 is None and
    // entries 1 to 3 are numbered scales.
    EXPECT_EQ(m_pPanel->m_pComparison->RowCount(), 0);
    ASSERT_EQ(m_pPanel->m_pCompare->count(), 4);
    EXPECT_EQ(m_pPanel->m_pCompare->itemText(1), QStringLiteral("1: Twelve"));
    m_pPanel->m_pCompare->setFocus();
    // The spy is set before the key, so the signal from this choice cannot be missed.
    QSignalSpy Shown(m_pPanel, &CAnalysisPanel::AnalysisShown);
    // Down in a closed combo box chooses the next entry, as a user does.
    QTest::keyClick(m_pPanel->m_pCompare, Qt::Key_Down);
    // Waiting on the signal as well keeps the wait from passing on the idle state from before the
    // new choice was handled.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !Shown.isEmpty() && !m_pPanel->IsBusy(); }, WAIT_MS));
    const CTextTableView* pTable = m_pPanel->m_pComparison;
    // The row count follows the longer scale, Twelve with degrees 0 to 12; Just major ends at
    // degree 7, its period.
    ASSERT_EQ(pTable->RowCount(), 13) << "degrees 0 to 12, the periods included";
    EXPECT_EQ(pTable->model()->headerData(0, Qt::Horizontal).toString(),
              QStringLiteral("Just major"));
    EXPECT_EQ(pTable->model()->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Twelve"));
    struct CCase
    {
        int m_nDegree;
        const char* m_pszFirst;
        const char* m_pszSecond;
        const char* m_pszApart;
    };
    // The third column is the second scale minus the first: 100.000 - 203.910 = -103.910, and at
    // degree 7, 700 - 1200 = -500; where Just major has no degree, its cell and the difference
    // show '-'.
    const CCase aCases[] = {
        {0, "0.000", "0.000", "0.000"},
        {1, "203.910", "100.000", "-103.910"},
        {6, "1088.269", "600.000", "-488.269"},
        {7, "1200.000", "700.000", "-500.000"},
        {8, "-", "800.000", "-"},
        {12, "-", "1200.000", "-"},
    };
    for (const CCase& Case : aCases)
    {
        EXPECT_EQ(pTable->CellText(Case.m_nDegree, 0), QLatin1String(Case.m_pszFirst));
        EXPECT_EQ(pTable->CellText(Case.m_nDegree, 1), QLatin1String(Case.m_pszSecond));
        EXPECT_EQ(pTable->CellText(Case.m_nDegree, 2), QLatin1String(Case.m_pszApart))
            << "degree " << Case.m_nDegree;
    }
    // 500.000 is the widest difference among the degrees both scales have, and the summary is
    // expected to name it.
    EXPECT_TRUE(m_pPanel->m_pComparisonSummary->text().contains(QStringLiteral("500.000")))
        << m_pPanel->m_pComparisonSummary->text().toStdString();

    // Another selection keeps the scale compared with.
    SelectByKey(Qt::Key_Down);
    // Moving the selection to the meantone scale keeps Twelve chosen (entry 1), so only the first
    // column changes.
    EXPECT_EQ(m_pPanel->m_pCompare->currentIndex(), 1);
    EXPECT_EQ(pTable->model()->headerData(0, Qt::Horizontal, Qt::ToolTipRole).toString(),
              QStringLiteral("Meantone diatonic"));
    EXPECT_TRUE(pTable->ToText().startsWith(QStringLiteral("Degree\tMeantone diatonic\tTwelve\t")))
        << pTable->ToText().toStdString();
    // Degree 4 of the meantone scale is one generator, 696.578 cents, against 400.000 in 12-equal:
    // 400 - 696.578 = -296.578.
    EXPECT_EQ(pTable->CellText(4, 2), QStringLiteral("-296.578")) << "the meantone fifth";

    // A long name is cut short over its column of numbers, whole in its tip.
    AlterScale(0, [](CScaleDataset& Dataset)
               { Dataset.m_strName = "Twelve equal steps to the octave, tuned to A 440 Hz"; });
    ASSERT_TRUE(WaitUntilShown());
    // The display role gives the heading as drawn, which must end in the elision character, while
    // the tooltip role keeps the full name.
    const QString strShown = pTable->model()->headerData(1, Qt::Horizontal).toString();
    EXPECT_TRUE(strShown.endsWith(QChar(0x2026))) << strShown.toStdString();
    // The column stays narrower than even the first words of the name would need, so the long name
    // did not widen it.
    EXPECT_LT(pTable->horizontalHeader()->sectionSize(1),
              pTable->fontMetrics().horizontalAdvance(
                  QStringLiteral("Twelve equal steps to the octave")));
    EXPECT_EQ(pTable->model()->headerData(1, Qt::Horizontal, Qt::ToolTipRole).toString(),
              QStringLiteral("Twelve equal steps to the octave, tuned to A 440 Hz"));
}

TEST_F(AnalysisPanelTest, TablesCopyAsTabSeparatedText)
{
    QClipboard* pClipboard = QGuiApplication::clipboard();
    ASSERT_NE(pClipboard, nullptr);
    // Clearing first means a copy button that wrote nothing would leave an empty clipboard, not
    // text from an earlier copy.
    pClipboard->clear();
    m_pPanel->m_pCopyMatrix->click();
    EXPECT_EQ(pClipboard->text().toStdString(), ExpectedMatrixText());

    // The lattice copy must match the lattice library's own text for the same dataset.
    m_pPanel->m_pCopyLattice->click();
    EXPECT_EQ(pClipboard->text().toStdString(),
              CScaleLattice::Make(AnalysedScale(*m_pWindow->Dataset())).ToText());

    m_pPanel->m_pCopyModes->click();
    // The first text row is the heading, the second the mode on degree 0, the third the mode on
    // degree 1, whose first interval is its first step, M = 10/9 at 182.404 cents.
    const QStringList lstModeLines = pClipboard->text().split(QLatin1Char('\n'));
    ASSERT_GE(lstModeLines.size(), 3);
    EXPECT_EQ(lstModeLines[0], QStringLiteral("Mode on degree\tPattern\t1\t2\t3\t4\t5\t6\t7"));
    EXPECT_TRUE(lstModeLines[2].startsWith(QStringLiteral("1\tMsLMLsL\t182.404 (10/9)\t")))
        << lstModeLines[2].toStdString();

    // Ctrl+C in the matrix: the cells selected, as a block.
    CTextTableView* pMatrix = m_pPanel->m_pMatrix;
    pMatrix->setFocus();
    // The selection starts at row 1, column 1 and Shift+Right, Shift+Down grow it to a 2 x 2
    // block: degree 1 up 2 and 3 (32/27, 4/3), degree 2 up 2 and 3 (6/5, 4/3).
    pMatrix->setCurrentIndex(pMatrix->model()->index(1, 1));
    QTest::keyClick(pMatrix, Qt::Key_Right, Qt::ShiftModifier);
    QTest::keyClick(pMatrix, Qt::Key_Down, Qt::ShiftModifier);
    QTest::keyClick(pMatrix, Qt::Key_C, Qt::ControlModifier);
    // Each row of the copied block ends in a newline, the last one included.
    EXPECT_EQ(pClipboard->text(), QStringLiteral("294.135 (32/27)\t498.045 (4/3)\n"
                                                 "315.641 (6/5)\t498.045 (4/3)\n"));
    // Ctrl+A, Ctrl+C: the whole table with its headings.
    QTest::keyClick(pMatrix, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(pMatrix, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(pClipboard->text().toStdString(), ExpectedMatrixText());
}

TEST_F(AnalysisPanelTest, TheWindowNeedsNoMoreRoomForThePage)
{
    // The main window places the Scale window beside itself at a size the
    // screen has room for; a page that asks for more would push it off.
    const QSize WithPage = m_pWindow->minimumSizeHint();
    m_pWindow->m_pTabs->removeTab(1);
    const QSize WithoutPage = m_pWindow->minimumSizeHint();
    // The page is put back so the fixture's pointer still names a widget in the window; addTab
    // appends it after the remaining pages.
    m_pWindow->m_pTabs->addTab(m_pPanel, QStringLiteral("&Analysis"));
    EXPECT_EQ(WithPage, WithoutPage)
        << m_pPanel->minimumSizeHint().width() << " x " << m_pPanel->minimumSizeHint().height();
}

TEST_F(AnalysisPanelTest, AScaleOfAThousandDegreesIsNamedNotDrawn)
{
    // Scale 1 is the selected one, so replacing it with 1200-equal puts the large scale straight
    // onto the page.
    AlterScale(1, [](CScaleDataset& Dataset) { Dataset = Equal(1200, "Cents"); });
    ASSERT_TRUE(WaitUntilShown());
    ASSERT_EQ(m_pWindow->Dataset()->m_strName, "Cents");
    // The summary names the 1200 degrees and a limit of at most 128, while the matrix and modes
    // tables stay empty and the lattice holds a note.
    EXPECT_TRUE(m_pPanel->m_pSummary->text().contains(QStringLiteral("1200 degrees")))
        << m_pPanel->m_pSummary->text().toStdString();
    EXPECT_TRUE(m_pPanel->m_pSummary->text().contains(QStringLiteral("at most 128")))
        << m_pPanel->m_pSummary->text().toStdString();
    EXPECT_EQ(m_pPanel->m_pMatrix->RowCount(), 0);
    EXPECT_EQ(m_pPanel->m_pModes->RowCount(), 0);
    EXPECT_FALSE(m_pPanel->m_pLattice->NoteText().isEmpty());
}
} // namespace
} // namespace quenbar::test
