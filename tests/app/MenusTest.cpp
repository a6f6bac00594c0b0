// Every command of the program is one action: the Scale window's menu bar
// holds each of them once with its keys, the main window's context menu shows
// the same actions, and Help lists every key.

#include <map>
#include <set>

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QStyleOptionMenuItem>
#include <QTableWidget>
#include <QTest>

#include "CEditorFixture.h"
#include "MnemonicOf.h"
#include "app/assembly/EditorAssembly.h"
#include "app/common/CCommandActions.h"
#include "app/common/CKeysBox.h"
#include "app/scalewindow/CScaleWindow.h"

namespace quenbar::test
{
namespace
{
// What a menu writes on an entry's line: its text, a tab and its keys.
class CMenuLines : public QMenu
{
public:
    static QString LineOf(const QMenu* pMenu, const QAction* pAction)
    {
        // The menu's own protected option maker, called through a pointer to
        // QMenu's member: the menu is a plain QMenu, so it may not be cast to
        // this class.
        void (QMenu::*pfnInit)(QStyleOptionMenuItem*, const QAction*) const =
            &CMenuLines::initStyleOption;
        QStyleOptionMenuItem Option;
        (pMenu->*pfnInit)(&Option, pAction);
        return Option.text;
    }
};

// Each entry has an underlined letter, and no two share one.
::testing::AssertionResult LettersUnique(const QList<QAction*>& lstActions)
{
    std::map<QChar, QString> mapSeen;
    for (const QAction* pAction : lstActions)
    {
        if (pAction->isSeparator())
            continue;
        const QChar chLetter = MnemonicOf(pAction->text());
        if (chLetter.isNull())
            return ::testing::AssertionFailure()
                   << '"' << pAction->text().toStdString() << "\" has no Alt letter";
        const auto [itSeen, bNew] = mapSeen.emplace(chLetter, pAction->text());
        if (!bNew)
            return ::testing::AssertionFailure()
                   << '"' << itSeen->second.toStdString() << "\" and \""
                   << pAction->text().toStdString() << "\" share Alt+"
                   << QString(chLetter).toStdString();
    }
    return ::testing::AssertionSuccess();
}

class MenusTest : public CEditorFixture
{
protected:
    void SetUp() override
    {
        CEditorFixture::SetUp();
        SetScales({"A", "B", "C"}, 1);
        m_pDialog->OnShowScale();
        ASSERT_NE(FindScaleWindow(*m_pDialog), nullptr);
        m_pBar = FindScaleWindow(*m_pDialog)->m_pMenuBar;
        ASSERT_NE(m_pBar, nullptr);
    }

    CCommandActions& Commands() const { return *m_pDialog->m_pActions; }

    /// Every menu of the bar and the menus under them, with the entries they hold.
    std::map<QMenu*, QList<QAction*>> Menus() const
    {
        std::map<QMenu*, QList<QAction*>> mapMenus;
        for (QAction* pTitle : m_pBar->actions())
        {
            if (pTitle->menu() != nullptr)
                mapMenus[pTitle->menu()] = pTitle->menu()->actions();
        }
        return mapMenus;
    }

    QMenuBar* m_pBar = nullptr;
};

TEST_F(MenusTest, TheBarHoldsFileEditScaleMidiAndHelpWithUniqueLetters)
{
    QStringList lstTitles;
    for (const QAction* pTitle : m_pBar->actions())
        lstTitles.append(pTitle->text().remove(QLatin1Char('&')));
    EXPECT_EQ(lstTitles,
              (QStringList{QStringLiteral("File"), QStringLiteral("Edit"), QStringLiteral("Scale"),
                           QStringLiteral("MIDI"), QStringLiteral("Help")}));
    EXPECT_TRUE(LettersUnique(m_pBar->actions()));
    for (const auto& [pMenu, lstEntries] : Menus())
        EXPECT_TRUE(LettersUnique(lstEntries)) << pMenu->title().toStdString();
}

TEST_F(MenusTest, EveryCommandIsInExactlyOneMenu)
{
    std::map<QAction*, int> mapShown;
    for (const auto& [pMenu, lstEntries] : Menus())
    {
        for (QAction* pAction : lstEntries)
            ++mapShown[pAction];
    }
    const QList<QAction*> lstAll = Commands().All();
    EXPECT_GE(lstAll.size(), 20);
    for (QAction* pAction : lstAll)
        EXPECT_EQ(mapShown[pAction], 1) << pAction->objectName().toStdString();
}

TEST_F(MenusTest, EveryEntryWithKeysShowsThem)
{
    // The keys the editor has always had, and those of the Scale window.
    const std::map<QString, QKeySequence> mapKeys = {
        {QStringLiteral("undoAction"), QKeySequence(Qt::CTRL | Qt::Key_Z)},
        {QStringLiteral("redoAction"), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)},
        {QStringLiteral("newScaleAction"), QKeySequence(Qt::CTRL | Qt::Key_N)},
        {QStringLiteral("layAcrossChannelsAction"), QKeySequence(Qt::CTRL | Qt::Key_L)},
        {QStringLiteral("showScaleAction"), QKeySequence(Qt::Key_F3)},
        {QStringLiteral("moveUpAction"), QKeySequence(Qt::CTRL | Qt::Key_Up)},
        {QStringLiteral("moveDownAction"), QKeySequence(Qt::CTRL | Qt::Key_Down)},
        {QStringLiteral("removeScaleAction"), QKeySequence(Qt::CTRL | Qt::Key_Delete)},
        {QStringLiteral("closeScaleWindowAction"), QKeySequence(Qt::Key_Escape)},
        {QStringLiteral("showKeysAction"), QKeySequence(Qt::Key_F1)},
    };
    // The menu bar's menus, and the main window's context menu, which shows
    // the keys of its entries as well.
    std::map<QMenu*, QList<QAction*>> mapMenus = Menus();
    QMenu* pContext = m_pDialog->m_pSystemMenu;
    mapMenus[pContext] = pContext->actions();
    std::map<QMenu*, std::set<QString>> mapSeen;
    for (const auto& [pMenu, lstEntries] : mapMenus)
    {
        for (QAction* pAction : lstEntries)
        {
            if (pAction->isSeparator())
                continue;
            const QString strLine = CMenuLines::LineOf(pMenu, pAction);
            const auto itKeys = mapKeys.find(pAction->objectName());
            if (itKeys == mapKeys.end())
            {
                EXPECT_FALSE(strLine.contains(QLatin1Char('\t'))) << strLine.toStdString();
                continue;
            }
            mapSeen[pMenu].insert(itKeys->first);
            EXPECT_TRUE(strLine.endsWith(QLatin1Char('\t') +
                                         itKeys->second.toString(QKeySequence::NativeText)))
                << strLine.toStdString();
        }
    }
    std::size_t nInBar = 0;
    for (const auto& [pMenu, setSeen] : mapSeen)
        nInBar += pMenu == pContext ? 0 : setSeen.size();
    EXPECT_EQ(nInBar, mapKeys.size());
    // Undo, Redo, New scale, Show scale and Lay across channels.
    EXPECT_EQ(mapSeen[pContext].size(), 5u);
}

TEST_F(MenusTest, TheContextMenuShowsTheSameActions)
{
    const QList<QAction*> lstContext = m_pDialog->m_pSystemMenu->actions();
    const QList<QAction*> lstAll = Commands().All();
    int nEntries = 0;
    for (QAction* pAction : lstContext)
    {
        if (pAction->isSeparator())
            continue;
        ++nEntries;
        EXPECT_TRUE(lstAll.contains(pAction)) << pAction->text().toStdString();
    }
    EXPECT_EQ(nEntries, 9);
    EXPECT_EQ(m_pDialog->m_pUndoAction, Commands().m_pUndo);
    // Its entries are chosen by their letters as well.
    EXPECT_TRUE(LettersUnique(lstContext));
}

TEST_F(MenusTest, CommandsNeedingAScaleFollowTheSelection)
{
    EXPECT_TRUE(Commands().m_pExportScale->isEnabled());
    EXPECT_TRUE(Commands().m_pMoveUp->isEnabled());
    EXPECT_TRUE(Commands().m_pMoveDown->isEnabled());
    List()->SetCurSel(0);
    EXPECT_FALSE(Commands().m_pMoveUp->isEnabled());
    EXPECT_TRUE(Commands().m_pMoveDown->isEnabled());
    List()->SetCurSel(2);
    EXPECT_TRUE(Commands().m_pMoveUp->isEnabled());
    EXPECT_FALSE(Commands().m_pMoveDown->isEnabled());
    SetScales({}, -1);
    for (QAction* pAction :
         {Commands().m_pExportScale, Commands().m_pEditScale, Commands().m_pRemove,
          Commands().m_pChangeScale, Commands().m_pLayAcross, Commands().m_pMoveUp})
        EXPECT_FALSE(pAction->isEnabled()) << pAction->objectName().toStdString();
    EXPECT_TRUE(Commands().m_pNewScale->isEnabled());
    EXPECT_TRUE(Commands().m_pOpenList->isEnabled());
}

TEST_F(MenusTest, MenuCommandsChangeTheListAsTheKeysDo)
{
    // Chosen in the Scale window: the selected scale moves, goes, comes back.
    Commands().m_pMoveDown->trigger();
    EXPECT_EQ(Names(), (QStringList{"A", "C", "B"}));
    EXPECT_EQ(Selected(), 2);
    Commands().m_pMoveUp->trigger();
    Commands().m_pMoveUp->trigger();
    EXPECT_EQ(Names(), (QStringList{"B", "A", "C"}));
    Commands().m_pRemove->trigger();
    EXPECT_EQ(Names(), (QStringList{"A", "C"}));
    Commands().m_pUndo->trigger();
    EXPECT_EQ(Names(), (QStringList{"B", "A", "C"}));
    EXPECT_TRUE(ListMatchesCollection());
}

TEST_F(MenusTest, KeysInTheScaleWindowReachItsCommands)
{
    CScaleWindow* pWindow = FindScaleWindow(*m_pDialog);
    pWindow->activateWindow();
    QApplication::setActiveWindow(pWindow);
    QTest::keyClick(pWindow, Qt::Key_Down, Qt::ControlModifier);
    EXPECT_EQ(Names(), (QStringList{"A", "C", "B"}));
    QTest::keyClick(pWindow, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(Names(), (QStringList{"A", "B", "C"}));
    QTest::keyClick(pWindow, Qt::Key_F1);
    auto* pKeys = pWindow->findChild<CKeysBox*>();
    ASSERT_NE(pKeys, nullptr);
    EXPECT_TRUE(pKeys->isVisible());
}

TEST_F(MenusTest, HelpListsTheKeysOfEveryCommand)
{
    // The table says what a key does, not what it did last.
    Commands().m_pMoveDown->trigger();
    Commands().m_pShowKeys->trigger();
    auto* pKeys = FindScaleWindow(*m_pDialog)->findChild<CKeysBox*>();
    ASSERT_NE(pKeys, nullptr);
    QStringList lstKeys;
    for (int nRow = 0; nRow < pKeys->m_pTable->rowCount(); ++nRow)
        lstKeys.append(pKeys->m_pTable->item(nRow, 0)->text());
    for (const QAction* pAction : Commands().All())
    {
        for (const QKeySequence& Keys : pAction->shortcuts())
        {
            const QString strKeys = Keys.toString(QKeySequence::NativeText);
            EXPECT_TRUE(std::any_of(lstKeys.begin(), lstKeys.end(),
                                    [&](const QString& strRow) {
                                        return strRow.split(QStringLiteral(", ")).contains(strKeys);
                                    }))
                << strKeys.toStdString();
        }
    }
    const qsizetype nUndo = lstKeys.indexOf(QStringLiteral("Ctrl+Z"));
    ASSERT_GE(nUndo, 0);
    EXPECT_EQ(pKeys->m_pTable->item(static_cast<int>(nUndo), 1)->text(),
              QStringLiteral("Undo the last change"));
    // And the keys the windows read themselves.
    for (const char* pszKeys : {"Enter", "Esc", "Shift+F10, Menu", "Z S X D C V G B H N J M"})
        EXPECT_TRUE(lstKeys.contains(QLatin1String(pszKeys))) << pszKeys;
}
} // namespace
} // namespace quenbar::test
