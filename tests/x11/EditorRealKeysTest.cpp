// The editor's windows under a real X server, keys typed through XTEST as a
// keyboard types them: the main window's keys work wherever its focus is,
// every add gives the list the focus back, Shift+F10 opens the context menu,
// degrees are typed into "Change scale" one after the other as into a
// spreadsheet, and a change typed there stays with the scale it was typed for.

#include <gtest/gtest.h>

#include <X11/keysym.h>

#include <initializer_list>
#include <list>
#include <vector>

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <QUndoStack>

#include "CEditorFixture.h"
#include "XcbTestMain.h"
#include "app/assembly/EditorAssembly.h"
#include "app/newscale/CNewScaleDialog.h"
#include "app/newscale/CScaleMakerMenu.h"
#include "app/scaleviews/CScalePlot.h"
#include "app/scalewindow/CChangeScaleDialog.h"
#include "app/scalewindow/CDegreeEditor.h"
#include "app/scalewindow/CScaleWindow.h"
#include "app/scalewindow/CWholeScaleChanges.h"
#include "makescale/CScaleRecipe.h"

namespace quenbar::test
{
namespace
{
constexpr int WAIT_MS = 10000;

class EditorRealKeysTest : public CEditorFixture
{
protected:
    void SetUp() override
    {
        CEditorFixture::SetUp();
        m_pServer = TestXServer();
        ASSERT_NE(m_pServer, nullptr) << "no X server for this test: " << XServerError();
        SetScales({"A", "B", "C", "D"}, 1);
        m_pDialog->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(m_pDialog.get()));
        Focus(m_pDialog.get());
    }

    void TearDown() override
    {
        for (unsigned long nKeysym : {XK_Control_L, XK_Shift_L})
            if (m_pServer != nullptr)
                m_pServer->ReleaseKey(nKeysym);
        CEditorFixture::TearDown();
    }

    /// Gives a window the keyboard, as xdotool's windowfocus does.
    void Focus(QWidget* pWindow)
    {
        m_pServer->FocusWindow(pWindow->winId());
        pWindow->activateWindow();
        ASSERT_TRUE(QTest::qWaitFor([&] { return pWindow->isActiveWindow(); }, WAIT_MS));
    }

    /// Presses and lets go of a key with the modifier keys held.
    void Type(unsigned long nKeysym, std::initializer_list<unsigned long> lstModifiers = {})
    {
        for (unsigned long nModifier : lstModifiers)
            ASSERT_TRUE(m_pServer->PressKey(nModifier));
        ASSERT_TRUE(m_pServer->PressKey(nKeysym));
        ASSERT_TRUE(m_pServer->ReleaseKey(nKeysym));
        for (unsigned long nModifier : lstModifiers)
            ASSERT_TRUE(m_pServer->ReleaseKey(nModifier));
        RunEventLoop(60);
    }

    /// Types a text of digits, dots and slashes, then Return.
    void TypeLine(const char* pszText)
    {
        for (const char* p = pszText; *p != '\0'; ++p)
        {
            unsigned long nKeysym = static_cast<unsigned char>(*p);
            if (*p == '.')
                nKeysym = XK_period;
            else if (*p == '/')
                nKeysym = XK_slash;
            Type(nKeysym);
        }
        Type(XK_Return);
    }

    CXServer* m_pServer = nullptr;
};

// After "Add scale" the focus was left on its button, where F3, Ctrl+Z and
// the others did nothing until the list was clicked.
TEST_F(EditorRealKeysTest, WindowKeysWorkAfterAddScaleWhereverTheFocusIs)
{
    m_Prompts.AnswerFile(WriteFile(QStringLiteral("e.tun"), TuningFileText("E")));
    m_Prompts.CancelText();
    m_Prompts.CancelText();
    m_pDialog->m_pAddButton->setFocus();
    Type(XK_a, {XK_Alt_L});
    ASSERT_TRUE(QTest::qWaitFor([&] { return List()->count() == 5; }, WAIT_MS));
    EXPECT_EQ(Selected(), 4) << "Add scale selects the new last line";
    EXPECT_TRUE(QTest::qWaitFor([&] { return List()->hasFocus(); }, WAIT_MS))
        << "the list has the focus after the add";

    // The keys of the window, from a button that has the focus.
    m_pDialog->m_pSaveButton->setFocus();
    Type(XK_z, {XK_Control_L});
    EXPECT_TRUE(QTest::qWaitFor([&] { return List()->count() == 4; }, WAIT_MS))
        << "Ctrl+Z on a button";
    m_pDialog->m_pExportButton->setFocus();
    Type(XK_y, {XK_Control_L});
    EXPECT_TRUE(QTest::qWaitFor([&] { return List()->count() == 5; }, WAIT_MS))
        << "Ctrl+Y on a button";
    m_pDialog->m_pOpenButton->setFocus();
    Type(XK_F3);
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            return FindScaleWindow(*m_pDialog) != nullptr &&
                   FindScaleWindow(*m_pDialog)->isVisible();
        },
        WAIT_MS))
        << "F3 on a button";
    FindScaleWindow(*m_pDialog)->hide();
    Focus(m_pDialog.get());
    m_pDialog->m_pEditButton->setFocus();
    Type(XK_n, {XK_Control_L});
    ASSERT_TRUE(QTest::qWaitFor(
        [&]
        {
            return m_pDialog->m_pMakerMenu->NewScaleDialog() != nullptr &&
                   m_pDialog->m_pMakerMenu->NewScaleDialog()->isVisible();
        },
        WAIT_MS))
        << "Ctrl+N on a button";
    m_pDialog->m_pMakerMenu->NewScaleDialog()->reject();
}

// A scale made by New scale is selected and the list has the focus, so that
// the list's keys work on it at once.
TEST_F(EditorRealKeysTest, ANewScaleIsSelectedWithTheListFocused)
{
    m_pDialog->m_pExportButton->setFocus();
    Type(XK_n, {XK_Control_L});
    CNewScaleDialog* pNew = m_pDialog->m_pMakerMenu->NewScaleDialog();
    ASSERT_NE(pNew, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return pNew->isVisible(); }, WAIT_MS));
    pNew->accept();
    ASSERT_TRUE(QTest::qWaitFor([&] { return List()->count() == 5; }, WAIT_MS));
    EXPECT_EQ(Selected(), 4);
    Focus(m_pDialog.get());
    EXPECT_TRUE(List()->hasFocus());
    // Ctrl+Up moves the new scale, which only the list does.
    Type(XK_Up, {XK_Control_L});
    EXPECT_TRUE(QTest::qWaitFor([&] { return Selected() == 3; }, WAIT_MS));
    EXPECT_EQ(Names(), (QStringList{"A", "B", "C", Names().value(3), "D"}));
}

// The context menu runs an event loop of its own until it closes, so the
// Escape that closes it is typed from a timer inside that loop, once the menu
// is seen; a menu that does not close on it is closed by the test, and fails.
TEST_F(EditorRealKeysTest, ShiftF10OpensTheContextMenuAsTheMenuKeyDoes)
{
    QMenu* pMenu = m_pDialog->m_pSystemMenu;
    for (QWidget* pFocus :
         {static_cast<QWidget*>(List()), static_cast<QWidget*>(m_pDialog->m_pSaveButton)})
    {
        SCOPED_TRACE(pFocus->objectName().toStdString());
        pFocus->setFocus();
        bool bShown = false;
        bool bClosedByTest = false;
        QTimer Watcher;
        Watcher.setInterval(20);
        QElapsedTimer SinceShown;
        QObject::connect(&Watcher, &QTimer::timeout,
                         [&]
                         {
                             if (!pMenu->isVisible())
                                 return;
                             if (!bShown)
                             {
                                 bShown = true;
                                 SinceShown.start();
                                 m_pServer->PressKey(XK_Escape);
                                 m_pServer->ReleaseKey(XK_Escape);
                             }
                             else if (SinceShown.elapsed() > WAIT_MS)
                             {
                                 bClosedByTest = true;
                                 pMenu->close();
                             }
                         });
        Watcher.start();
        Type(XK_F10, {XK_Shift_L});
        EXPECT_TRUE(QTest::qWaitFor([&] { return bShown && !pMenu->isVisible(); }, WAIT_MS))
            << "Shift+F10 opened no menu";
        Watcher.stop();
        if (pMenu->isVisible())
            pMenu->close();
        EXPECT_TRUE(bShown);
        EXPECT_FALSE(bClosedByTest) << "Escape did not close the menu";
        EXPECT_TRUE(m_pDialog->isVisible()) << "Escape closed the menu, not the window";
    }
}

// Degrees typed one after the other: each Enter takes one and goes on to the
// next; one typed below the degree before it is marked, not refused.
TEST_F(EditorRealKeysTest, DegreesAreTypedOneAfterTheOtherAsInASpreadsheet)
{
    CScaleRecipe Recipe;
    Recipe.m_nSteps = 12;
    Recipe.m_strName = "Twelve";
    SetDatasets({Recipe.Make().m_Dataset}, 0);
    m_pDialog->OnShowScale();
    CScaleWindow* pWindow = FindScaleWindow(*m_pDialog);
    ASSERT_NE(pWindow, nullptr);
    auto* pChange = pWindow->findChild<CChangeScaleDialog*>();
    ASSERT_NE(pChange, nullptr);
    pChange->Open();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(pChange));
    Focus(pChange);
    QTableWidget* pTable = pChange->m_pDegrees->m_pTable;
    pTable->setFocus();
    pTable->setCurrentCell(1, CDegreeEditor::COL_INTERVAL);

    for (const char* pszDegree : {"90.0", "9/8", "310.0"})
        TypeLine(pszDegree);
    const auto fnCents = [&](int nRow)
    { return pTable->item(nRow, CDegreeEditor::COL_CENTS)->text(); };
    EXPECT_TRUE(QTest::qWaitFor([&] { return fnCents(3) == QStringLiteral("310.000"); }, WAIT_MS))
        << fnCents(3).toStdString();
    EXPECT_EQ(fnCents(1), QStringLiteral("90.000"));
    EXPECT_EQ(fnCents(2), QStringLiteral("203.910"));
    EXPECT_EQ(fnCents(4), QStringLiteral("400.000")) << "a degree typed in the wrong row";
    EXPECT_EQ(pTable->currentRow(), 4) << "the next degree is the one to type";
    EXPECT_EQ(m_pDialog->UndoStack()->count(), 3);

    // Degree 4 below degree 3: taken and marked.
    TypeLine("250.0");
    ASSERT_TRUE(QTest::qWaitFor([&] { return fnCents(4) == QStringLiteral("250.000"); }, WAIT_MS))
        << fnCents(4).toStdString();
    EXPECT_TRUE(
        pTable->item(4, CDegreeEditor::COL_DEGREE)->text().contains(QStringLiteral("below 3")))
        << pTable->item(4, CDegreeEditor::COL_DEGREE)->text().toStdString();
    EXPECT_FALSE(
        pTable->item(3, CDegreeEditor::COL_DEGREE)->text().contains(QStringLiteral("below")));
    EXPECT_FALSE(
        pTable->item(5, CDegreeEditor::COL_DEGREE)->text().contains(QStringLiteral("below")))
        << "500 cents lie above 250";
    EXPECT_EQ(pTable->currentRow(), 5);
    pChange->hide();
    pWindow->hide();
}

// "Change scale" opens beside the Scale window, not over its table and
// picture, and whole on the 1600x1000 screen; so do the two windows before it.
TEST_F(EditorRealKeysTest, ChangeScaleOpensBesideTheScaleWindow)
{
    Type(XK_F3);
    CScaleWindow* pWindow = FindScaleWindow(*m_pDialog);
    ASSERT_NE(pWindow, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(pWindow));
    auto* pChange = pWindow->findChild<CChangeScaleDialog*>();
    ASSERT_NE(pChange, nullptr);
    pChange->m_pOpenButton->click();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(pChange));
    RunEventLoop(200);
    const QRect Screen(0, 0, 1600, 1000);
    const QRect Scale = pWindow->frameGeometry();
    const QRect Change = pChange->frameGeometry();
    EXPECT_FALSE(Change.intersects(Scale))
        << "Change scale at " << Change.x() << "," << Change.y() << " " << Change.width() << "x"
        << Change.height() << " covers the Scale window at " << Scale.x() << "," << Scale.y() << " "
        << Scale.width() << "x" << Scale.height();
    EXPECT_TRUE(Screen.contains(Change));
    EXPECT_TRUE(Screen.contains(Scale));
    EXPECT_GE(Change.width(), pChange->minimumSizeHint().width());
    pChange->hide();
    pWindow->hide();
}

// A stretch typed for one scale, then the scale above it selected in the list
// with the arrow key: the stretch is neither drawn over that scale nor can it
// be applied to it.
TEST_F(EditorRealKeysTest, AStretchTypedForOneScaleStaysWithIt)
{
    std::list<CScaleDataset> lstScales;
    for (const int nSteps : {12, 19})
    {
        CScaleRecipe Recipe;
        Recipe.m_nSteps = nSteps;
        lstScales.push_back(Recipe.Make().m_Dataset);
    }
    SetDatasets(std::move(lstScales), 1);
    const std::vector<double> vdTwelve = Scale(0).m_vdFreq;
    Type(XK_F3);
    CScaleWindow* pWindow = FindScaleWindow(*m_pDialog);
    ASSERT_NE(pWindow, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(pWindow));
    auto* pChange = pWindow->findChild<CChangeScaleDialog*>();
    ASSERT_NE(pChange, nullptr);
    pChange->Open();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(pChange));
    CWholeScaleChanges* pWhole = pChange->m_pWhole;
    pChange->m_pTabs->setCurrentWidget(pWhole);
    pWhole->m_pChange->setCurrentIndex(CWholeScaleChanges::STRETCH);
    Focus(pChange);
    pWhole->m_pFirst->setFocus();
    for (const unsigned long nKeysym : {XK_1, XK_2, XK_0, XK_3, XK_period, XK_0})
        Type(nKeysym);
    ASSERT_EQ(pWhole->m_pFirst->text(), QStringLiteral("1203.0"));
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return pWindow->m_pPlot->Preview().Rows().size() == 128u; }, WAIT_MS))
        << "the stretch of 19-equal is drawn";

    Focus(m_pDialog.get());
    ASSERT_TRUE(List()->hasFocus());
    Type(XK_Up);
    ASSERT_TRUE(QTest::qWaitFor([&] { return Selected() == 0; }, WAIT_MS));
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return pWindow->Dataset() != nullptr && pWindow->Dataset()->m_vdFreq == vdTwelve; },
        WAIT_MS));
    EXPECT_TRUE(pWindow->m_pPlot->Preview().Rows().empty()) << "the stretch is drawn over 12-equal";
    EXPECT_FALSE(pWhole->m_pApply->isEnabled());
    pWhole->m_pApply->click();
    EXPECT_EQ(Scale(0).m_vdFreq, vdTwelve) << "Apply stretched 12-equal";
    pChange->hide();
    pWindow->hide();
}

} // namespace
} // namespace quenbar::test
