// The Analysis page of the Scale window under a real X server with key repeat
// on: Alt+A opens it, Alt+R leads to the interval matrix, Shift and the
// arrows select cells and Ctrl+C copies them as tab-separated text; holding
// Down in the list runs through many scales, one analysis after another, and
// the page ends on the scale the list ends on.

#include <gtest/gtest.h>

#include <X11/keysym.h>

#include <initializer_list>
#include <list>
#include <memory>
#include <string>

#include <QClipboard>
#include <QGuiApplication>
#include <QTabWidget>
#include <QTest>

#include "XcbTestMain.h"
#include "analysis/AnalysedScale.h"
#include "analysis/CIntervalMatrix.h"
#include "app/assembly/EditorAssembly.h"
#include "app/common/CNoSettingsScope.h"
#include "app/common/CQtUserPrompts.h"
#include "app/listwindow/CMainDialog.h"
#include "app/listwindow/CScaleListBox.h"
#include "app/scalewindow/CAnalysisPanel.h"
#include "app/scalewindow/CScaleWindow.h"
#include "app/scalewindow/CTextTableView.h"
#include "document/CReplaceListCommand.h"
#include "makescale/CScaleRecipe.h"

namespace quenbar::test
{
namespace
{
// Upper bound in milliseconds for every wait on the windows or the analysis.
constexpr int WAIT_MS = 30000;
// Long enough for many of the server's repeats after its delay.
constexpr int HOLD_MS = 2000;
// Number of scales in the list: one just scale and the equal divisions after it.
constexpr int SCALE_COUNT = 60;

// Builds a dataset from a recipe; a recipe that fails is reported, and its dataset returned
// anyway.
CScaleDataset Made(EGenerator eGenerator, int nSteps, const std::string& strIntervals,
                   const std::string& strName)
{
    CScaleRecipe Recipe;
    Recipe.m_eGenerator = eGenerator;
    Recipe.m_nSteps = nSteps;
    Recipe.m_strIntervals = strIntervals;
    Recipe.m_strName = strName;
    CMadeScale Scale = Recipe.Make();
    EXPECT_TRUE(Scale.m_bOk) << Scale.m_strError;
    return Scale.m_Dataset;
}

class AnalysisRealKeysTest : public ::testing::Test
{
protected:
    // Just major first, then equal divisions of 5, 6, ... steps; the Scale
    // window open on the first, with the keyboard's focus.
    void SetUp() override
    {
        // Each fixture fails at once, naming the reason, when no X server is found.
        m_pServer = TestXServer();
        ASSERT_NE(m_pServer, nullptr) << "no X server for this test: " << XServerError();
        // Without auto-repeat on the Down key, the holding test would measure nothing.
        ASSERT_TRUE(m_pServer->RepeatsKey(XK_Down)) << "the X server does not repeat held keys";
        std::list<CScaleDataset> lstDatasets;
        lstDatasets.push_back(
            Made(EGenerator::INTERVALS, 0, "9/8 5/4 4/3 3/2 5/3 15/8 2/1", "Just major"));
        // Equal divisions from 5 steps upward until 60 scales are in the list, so the scale at
        // index n from 1 on has n + 4 steps.
        for (int nSteps = 5; lstDatasets.size() < SCALE_COUNT; ++nSteps)
            lstDatasets.push_back(
                Made(EGenerator::EQUAL, nSteps, "", std::to_string(nSteps) + " equal"));
        m_pDialog = AssembleEditor(m_Prompts);
        // Replaces the whole list in one command; marking it saved means closing the dialog later
        // raises no save prompt.
        CReplaceListCommand Replace(std::move(lstDatasets), "Set up");
        m_pDialog->Document().Apply(Replace);
        m_pDialog->Document().MarkSaved();
        // Selects row 0, so the Scale window opens on just major.
        m_pDialog->RefreshList(0);
        m_pDialog->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(m_pDialog.get()));
        m_pDialog->OnShowScale();
        m_pWindow = FindScaleWindow(*m_pDialog);
        ASSERT_NE(m_pWindow, nullptr);
        m_pPanel = m_pWindow->findChild<CAnalysisPanel*>();
        ASSERT_NE(m_pPanel, nullptr);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(m_pWindow));
        ASSERT_TRUE(Focus(m_pWindow));
    }

    void TearDown() override
    {
        // Releases every key a test might still hold, so a failed test leaves no key pressed on
        // the server.
        for (unsigned long nKeysym : {XK_Down, XK_Shift_L, XK_Control_L, XK_Alt_L})
            if (m_pServer != nullptr)
                m_pServer->ReleaseKey(nKeysym);
        m_pDialog.reset();
    }

    bool Focus(QWidget* pWindow) { return FocusWindow(pWindow, WAIT_MS); }

    void Chord(std::initializer_list<unsigned long> lstKeysyms)
    {
        // Fails the current test when the server does not take the chord.
        ASSERT_TRUE(PressChord(lstKeysyms));
    }

    bool WaitUntilShown() const
    {
        // True once the analysis panel has finished its work within WAIT_MS.
        return QTest::qWaitFor([this] { return !m_pPanel->IsBusy(); }, WAIT_MS);
    }

    CNoSettingsScope m_NoSettings;
    CQtUserPrompts m_Prompts;
    CXServer* m_pServer = nullptr;
    std::unique_ptr<CMainDialog> m_pDialog;
    CScaleWindow* m_pWindow = nullptr;
    CAnalysisPanel* m_pPanel = nullptr;
};

TEST_F(AnalysisRealKeysTest, AltLettersLeadToTheMatrixAndCtrlCCopiesTheSelectedCells)
{
    Chord({XK_Alt_L, XK_a});
    ASSERT_EQ(m_pWindow->m_pTabs->currentWidget(), m_pPanel) << "Alt+A opens the Analysis page";
    ASSERT_TRUE(WaitUntilShown());
    CTextTableView* pMatrix = m_pPanel->m_pMatrix;
    Chord({XK_Alt_L, XK_r});
    ASSERT_TRUE(QTest::qWaitFor([&] { return pMatrix->hasFocus(); }, WAIT_MS))
        << "Alt+R leads to the interval matrix";

    // From degree 1 up two degrees (32/27), two cells by two.
    Chord({XK_Control_L, XK_Home});
    // Down and Right from the top-left corner reach the cell of degree 1 and the next degree.
    Chord({XK_Down});
    Chord({XK_Right});
    Chord({XK_Shift_L, XK_Right});
    // Shift with Right and Down widens the selection to two cells by two.
    Chord({XK_Shift_L, XK_Down});
    QClipboard* pClipboard = QGuiApplication::clipboard();
    // Cleared, so the wait below can only succeed on the new copy.
    pClipboard->clear();
    Chord({XK_Control_L, XK_c});
    EXPECT_TRUE(QTest::qWaitFor(
        [&]
        {
            return pClipboard->text() == QStringLiteral("294.135 (32/27)\t498.045 (4/3)\n"
                                                        "315.641 (6/5)\t498.045 (4/3)\n");
        },
        WAIT_MS))
        << pClipboard->text().toStdString();

    // Ctrl+A selects the whole matrix, which must copy as the text of a matrix built straight from
    // the dataset.
    Chord({XK_Control_L, XK_a});
    Chord({XK_Control_L, XK_c});
    const std::string strWhole =
        CIntervalMatrix::Make(AnalysedScale(*m_pWindow->Dataset())).ToText();
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return pClipboard->text().toStdString() == strWhole; }, WAIT_MS))
        << pClipboard->text().toStdString();
}

TEST_F(AnalysisRealKeysTest, HoldingDownInTheListEndsOnTheScaleTheListEndsOn)
{
    Chord({XK_Alt_L, XK_a});
    ASSERT_EQ(m_pWindow->m_pTabs->currentWidget(), m_pPanel);
    ASSERT_TRUE(WaitUntilShown());
    // The list lives in the main dialog, so the keyboard's focus must move there before Alt+L.
    ASSERT_TRUE(Focus(m_pDialog.get()));
    Chord({XK_Alt_L, XK_l});
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_pDialog->m_list->hasFocus(); }, WAIT_MS));

    // Held for HOLD_MS, so that the server's own repeats, not the test, move the selection.
    ASSERT_TRUE(m_pServer->PressKey(XK_Down));
    RunEventLoop(HOLD_MS);
    ASSERT_TRUE(m_pServer->ReleaseKey(XK_Down));
    // Lets the last repeated events reach the list.
    RunEventLoop(100);
    const int nSelected = m_pDialog->m_list->GetCurSel();
    // Ten rows at least, else the repeats were too few to show that analyses following one another
    // end right.
    EXPECT_GE(nSelected, 10) << "the server repeated Down too few times for this test to mean "
                                "anything";
    ASSERT_TRUE(WaitUntilShown());
    ASSERT_NE(m_pWindow->Dataset(), nullptr);
    EXPECT_EQ(m_pWindow->Dataset()->m_strName,
              m_pDialog->Document().GetDataset(nSelected)->m_strName);
    EXPECT_EQ(m_pPanel->m_pMatrix->ToText().toStdString(),
              CIntervalMatrix::Make(AnalysedScale(*m_pWindow->Dataset())).ToText());
    // The scale at index n from 1 on has n + 4 equal steps, and the matrix has one row per step.
    EXPECT_EQ(m_pPanel->m_pMatrix->RowCount(), nSelected + 4)
        << "the scale of " << nSelected + 4 << " equal steps";
}
} // namespace
} // namespace quenbar::test
