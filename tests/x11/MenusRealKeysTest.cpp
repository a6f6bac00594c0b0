// The Scale window's menu bar under a real X server: Alt and a menu's letter
// open that menu, Escape closes it, and a letter in an open menu runs that
// entry's command.

#include <gtest/gtest.h>

#include <X11/keysym.h>

#include <initializer_list>
#include <list>
#include <memory>

#include <QApplication>
#include <QMenu>
#include <QTest>

#include "XcbTestMain.h"
#include "app/assembly/EditorAssembly.h"
#include "app/common/CKeysBox.h"
#include "app/common/CNoSettingsScope.h"
#include "app/common/CQtUserPrompts.h"
#include "app/listwindow/CMainDialog.h"
#include "app/scalewindow/CScaleWindow.h"
#include "document/CReplaceListCommand.h"

namespace quenbar::test
{
namespace
{
// Each wait below gives the server, Qt's xcb platform and the event loop up to 30 s for one step.
constexpr int WAIT_MS = 30000;

class MenusRealKeysTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_pServer = TestXServer();
        ASSERT_NE(m_pServer, nullptr) << "no X server for this test: " << XServerError();
        // Three empty scales that get only a name; set up through the document's replace command
        // and marked saved, so the list starts as A, B, C with nothing changed.
        std::list<CScaleDataset> lstDatasets(3);
        const char* apszNames[] = {"A", "B", "C"};
        int i = 0;
        for (CScaleDataset& Dataset : lstDatasets)
            Dataset.m_strName = apszNames[i++];
        m_pDialog = AssembleEditor(m_Prompts);
        CReplaceListCommand Replace(std::move(lstDatasets), "Set up");
        m_pDialog->Document().Apply(Replace);
        m_pDialog->Document().MarkSaved();
        m_pDialog->RefreshList(1);
        m_pDialog->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(m_pDialog.get()));
        // The Scale window is what receives the keys, so it is opened for B and given the focus,
        // which no window manager gives on the test's server.
        m_pDialog->OnShowScale();
        m_pWindow = FindScaleWindow(*m_pDialog);
        ASSERT_NE(m_pWindow, nullptr);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(m_pWindow));
        ASSERT_TRUE(Focus(m_pWindow));
    }

    void TearDown() override
    {
        // Alt and Escape are let go on the server even when an assertion stopped a test between
        // press and release, so that no key stays down for the next test.
        for (unsigned long nKeysym : {XK_Alt_L, XK_Escape})
            if (m_pServer != nullptr)
                m_pServer->ReleaseKey(nKeysym);
        m_pDialog.reset();
    }

    bool Focus(QWidget* pWindow) { return FocusWindow(pWindow, WAIT_MS); }

    // A failed ASSERT here ends only this helper; the test goes on and fails.
    void Chord(std::initializer_list<unsigned long> lstKeysyms)
    {
        ASSERT_TRUE(PressChord(lstKeysyms));
    }

    // The title of the menu open now, without its '&'; empty when none is.
    static QString OpenMenuTitle()
    {
        // While a menu is open it is the active popup; any other popup, or none, gives an empty
        // title.
        auto* pMenu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        return pMenu == nullptr ? QString() : pMenu->title().remove(QLatin1Char('&'));
    }

    QStringList Names() const
    {
        QStringList lstNames;
        for (const CScaleDataset& Dataset : m_pDialog->Document().GetDatasets())
            lstNames.append(QString::fromStdString(Dataset.m_strName));
        return lstNames;
    }

    CNoSettingsScope m_NoSettings;
    CQtUserPrompts m_Prompts;
    CXServer* m_pServer = nullptr;
    std::unique_ptr<CMainDialog> m_pDialog;
    CScaleWindow* m_pWindow = nullptr;
};

TEST_F(MenusRealKeysTest, AltAndALetterOpensEachMenu)
{
    // Each letter pressed with Alt and the title its menu must show, compared without the '&' of
    // its mnemonic.
    const struct
    {
        unsigned long nKeysym;
        const char* pszTitle;
    } vMenus[] = {{XK_f, "File"}, {XK_e, "Edit"}, {XK_s, "Scale"}, {XK_i, "MIDI"}, {XK_l, "Help"}};
    for (const auto& Menu : vMenus)
    {
        Chord({XK_Alt_L, Menu.nKeysym});
        EXPECT_TRUE(QTest::qWaitFor([&] { return OpenMenuTitle() == Menu.pszTitle; }, WAIT_MS))
            << Menu.pszTitle << ": " << OpenMenuTitle().toStdString();
        // Escape closes the menu and only the menu: the window stays open.
        Chord({XK_Escape});
        EXPECT_TRUE(QTest::qWaitFor([] { return OpenMenuTitle().isEmpty(); }, WAIT_MS))
            << Menu.pszTitle;
        ASSERT_TRUE(m_pWindow->isVisible()) << Menu.pszTitle;
    }
}

TEST_F(MenusRealKeysTest, ALetterInAnOpenMenuRunsItsCommand)
{
    Chord({XK_Alt_L, XK_e});
    ASSERT_TRUE(QTest::qWaitFor([] { return OpenMenuTitle() == "Edit"; }, WAIT_MS));
    // The selected B moves one line down: A, B, C becomes A, C, B.
    Chord({XK_d});
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            return Names() == QStringList{"A", "C", "B"};
        },
        WAIT_MS))
        << Names().join(',').toStdString();

    Chord({XK_Alt_L, XK_l});
    ASSERT_TRUE(QTest::qWaitFor([] { return OpenMenuTitle() == "Help"; }, WAIT_MS));
    // The box is looked for among the Scale window's children, so one opened elsewhere does not
    // count.
    Chord({XK_k});
    EXPECT_TRUE(QTest::qWaitFor(
        [&]
        {
            const auto* pKeys = m_pWindow->findChild<CKeysBox*>();
            return pKeys != nullptr && pKeys->isVisible();
        },
        WAIT_MS));
}
} // namespace
} // namespace quenbar::test
