// Alt+letter must reach one command: within a window, and within a menu, no
// two commands share the underlined letter. (The main window's own buttons
// keep the texts users know, "E&xport scale" and "E&xit" among them.)

#include <map>

#include <QAbstractButton>
#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QTabBar>
#include <QTest>

#include "CEditorFixture.h"
#include "MnemonicOf.h"
#include "app/assembly/EditorAssembly.h"
#include "app/scalewindow/CScaleWindow.h"

namespace quenbar::test
{
namespace
{
::testing::AssertionResult NoLetterTwice(const std::vector<QString>& vTexts)
{
    std::map<QChar, QString> mapSeen;
    for (const QString& strText : vTexts)
    {
        const QChar chLetter = MnemonicOf(strText);
        if (chLetter.isNull())
            continue;
        const auto [itSeen, bNew] = mapSeen.emplace(chLetter, strText);
        if (!bNew)
            return ::testing::AssertionFailure()
                   << '"' << itSeen->second.toStdString() << "\" and \"" << strText.toStdString()
                   << "\" share Alt+" << QString(chLetter).toStdString();
    }
    return ::testing::AssertionSuccess();
}

// The commands a user reaches with Alt in a window: its buttons, the labels
// that lead to a field, the tabs of its pages and its menus.
std::vector<QString> WindowCommands(QWidget* pWindow)
{
    std::vector<QString> vTexts;
    for (QAbstractButton* pButton : pWindow->findChildren<QAbstractButton*>())
    {
        if (pButton->window() == pWindow)
            vTexts.push_back(pButton->text());
    }
    for (QLabel* pLabel : pWindow->findChildren<QLabel*>())
    {
        if (pLabel->window() == pWindow && pLabel->buddy() != nullptr)
            vTexts.push_back(pLabel->text());
    }
    for (QTabBar* pTabs : pWindow->findChildren<QTabBar*>())
    {
        for (int i = 0; pTabs->window() == pWindow && i < pTabs->count(); ++i)
            vTexts.push_back(pTabs->tabText(i));
    }
    // The titles of its menu bar answer Alt too.
    for (QMenuBar* pBar : pWindow->findChildren<QMenuBar*>())
    {
        for (const QAction* pTitle : pBar->actions())
            vTexts.push_back(pTitle->text());
    }
    return vTexts;
}

std::vector<QString> MenuCommands(QMenu* pMenu)
{
    std::vector<QString> vTexts;
    for (QAction* pAction : pMenu->actions())
    {
        if (!pAction->isSeparator())
            vTexts.push_back(pAction->text());
    }
    return vTexts;
}

TEST(MnemonicOfTest, FindsTheLetterAfterASingleAmpersand)
{
    EXPECT_EQ(MnemonicOf(QStringLiteral("&Play scale")), QLatin1Char('p'));
    EXPECT_EQ(MnemonicOf(QStringLiteral("Save &Picture")), QLatin1Char('p'));
    EXPECT_EQ(MnemonicOf(QStringLiteral("Sounds && &Keys")), QLatin1Char('k'));
    EXPECT_TRUE(MnemonicOf(QStringLiteral("Rock && roll")).isNull());
    EXPECT_FALSE(NoLetterTwice({QStringLiteral("&Play"), QStringLiteral("Save &picture")}));
    EXPECT_TRUE(NoLetterTwice({QStringLiteral("&Play"), QStringLiteral("Sa&ve picture")}));
}

using MnemonicsTest = CEditorFixture;

TEST_F(MnemonicsTest, TheMainWindowsContextMenuAndItsSubmenus)
{
    SetScales({"A", "B"}, 0);
    EXPECT_TRUE(NoLetterTwice(MenuCommands(m_pDialog->m_pSystemMenu)));
    for (QAction* pAction : m_pDialog->m_pSystemMenu->actions())
    {
        if (pAction->menu() != nullptr)
        {
            EXPECT_TRUE(NoLetterTwice(MenuCommands(pAction->menu())));
        }
    }
}

TEST_F(MnemonicsTest, TheScaleWindow)
{
    SetScales({"A", "B"}, 0);
    m_pDialog->OnShowScale();
    ASSERT_NE(FindScaleWindow(*m_pDialog), nullptr);
    const std::vector<QString> vCommands = WindowCommands(FindScaleWindow(*m_pDialog));
    EXPECT_GE(vCommands.size(), 10u);
    EXPECT_TRUE(NoLetterTwice(vCommands));
}
} // namespace
} // namespace quenbar::test
