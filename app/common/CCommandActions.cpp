/*
 * Creates each editor command as a QAction child of this object, with its text, object name and
 * keys; Undo and Redo come from the undo stack. The "Send to MIDI port" submenu has no parent and
 * is deleted by hand. UpdateEnabled switches the commands that need a selection, MenuBarPlan
 * arranges the actions into menus, and All collects every action for settings shared by all of
 * them.
 */
#include "app/common/CCommandActions.h"

#include <QAction>
#include <QKeySequence>
#include <QMenu>
#include <QUndoStack>

#include "app/common/AppResources.h"

namespace quenbar
{
CCommandActions::CCommandActions(QUndoStack& UndoStack, QObject* pParent) : QObject(pParent)
{
    // Each action made through Make is a child of this object, so it is destroyed with it and
    // found by All.
    m_pOpenList = Make(tr("&Open MSF-file…"), "openListAction");
    m_pAddScale = Make(tr("&Add scale…"), "addScaleAction");
    m_pSaveList = Make(tr("&Save MSF-file…"), "saveListAction");
    m_pExportScale = Make(tr("&Export scale…"), "exportScaleAction");
    m_pSavePicture = Make(tr("Sa&ve picture…"), "savePictureAction");
    m_pCloseScaleWindow = Make(tr("&Close window"), "closeScaleWindowAction");
    m_pCloseScaleWindow->setShortcut(QKeySequence(Qt::Key_Escape));
    m_pCloseScaleWindow->setIconText(tr("Close the Scale window"));
    m_pExit = Make(tr("E&xit"), "exitAction");

    // The stack keeps this action's text and enabled state in step with what can be undone, so
    // UpdateEnabled never touches Undo or Redo.
    m_pUndo = UndoStack.createUndoAction(this, tr("&Undo"));
    m_pUndo->setObjectName(QStringLiteral("undoAction"));
    m_pUndo->setIconText(tr("Undo the last change"));
    // setShortcuts replaces any keys the stack's action came with.
    m_pUndo->setShortcuts({QKeySequence(Qt::CTRL | Qt::Key_Z)});
    m_pRedo = UndoStack.createRedoAction(this, tr("&Redo"));
    m_pRedo->setObjectName(QStringLiteral("redoAction"));
    m_pRedo->setIconText(tr("Redo the change undone last"));
    m_pRedo->setShortcuts(
        {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y)});
    m_pEditScale = Make(tr("&Edit name and channels…"), "editScaleAction");
    m_pMoveUp = Make(tr("Move u&p"), "moveUpAction");
    m_pMoveUp->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Up));
    m_pMoveDown = Make(tr("Move &down"), "moveDownAction");
    m_pMoveDown->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Down));
    m_pRemove = Make(tr("Re&move"), "removeScaleAction");
    m_pRemove->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Delete));

    m_pNewScale = Make(tr("&New scale…"), "newScaleAction");
    m_pNewScale->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_N));
    m_pShowScale = Make(tr("Show &scale…"), "showScaleAction");
    m_pShowScale->setShortcut(QKeySequence(Qt::Key_F3));
    m_pChangeScale = Make(tr("C&hange scale…"), "changeScaleAction");
    m_pLayAcross = Make(tr("&Lay across channels…"), "layAcrossChannelsAction");
    m_pLayAcross->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_L));
    m_pPlayScale = Make(tr("&Play scale"), "playScaleAction");

    // A menu of no window: each menu it is put into shows it.
    m_pSendToPortMenu = new QMenu(tr("Send to &MIDI port"));
    m_pSendToPortMenu->setObjectName(QStringLiteral("midiPortMenu"));
    m_pSendToPortMenu->menuAction()->setObjectName(QStringLiteral("sendToPortAction"));
    m_pExportMidi = Make(tr("E&xport MIDI tuning…"), "exportMidiTuningAction");
    m_pRetune = Make(tr("Re&tune MIDI through…"), "retuneAction");

    m_pShowKeys = Make(tr("&Keys…"), "showKeysAction");
    m_pShowKeys->setShortcut(QKeySequence(Qt::Key_F1));
    m_pAbout = Make(LoadResourceString(IDS_ABOUTBOX), "aboutAction");
    // The action's data carries the window-menu command id, 0x0010.
    m_pAbout->setData(IDM_ABOUTBOX);

    // The keys work wherever the focus is in a window that shows the action.
    for (QAction* pAction : All())
        pAction->setShortcutContext(Qt::WindowShortcut);
    // Starts as an empty list with nothing selected, so every command that needs a selection
    // begins disabled.
    UpdateEnabled(-1, 0);
}

CCommandActions::~CCommandActions()
{
    delete m_pSendToPortMenu;
}

QAction* CCommandActions::Make(const QString& strText, const char* pszName)
{
    auto* pAction = new QAction(strText, this);
    pAction->setObjectName(QLatin1String(pszName));
    return pAction;
}

void CCommandActions::UpdateEnabled(int nSelected, int nCount)
{
    const bool bSelected = nSelected >= 0 && nSelected < nCount;
    // Actions missing from this list and from the two moves below keep their enabled state.
    for (QAction* pAction : {m_pExportScale, m_pSavePicture, m_pEditScale, m_pRemove,
                             m_pChangeScale, m_pLayAcross, m_pPlayScale})
        pAction->setEnabled(bSelected);
    m_pMoveUp->setEnabled(bSelected && nSelected > 0);
    m_pMoveDown->setEnabled(bSelected && nSelected + 1 < nCount);
}

QList<CCommandActions::CMenuPlan> CCommandActions::MenuBarPlan() const
{
    return {
        {tr("&File"),
         {m_pOpenList, m_pAddScale, m_pSaveList, m_pExportScale, nullptr, m_pSavePicture, nullptr,
          m_pCloseScaleWindow, m_pExit}},
        {tr("&Edit"), {m_pUndo, m_pRedo, nullptr, m_pEditScale, m_pMoveUp, m_pMoveDown, m_pRemove}},
        {tr("&Scale"),
         {m_pNewScale, m_pLayAcross, nullptr, m_pShowScale, m_pChangeScale, m_pPlayScale}},
        {tr("M&IDI"), {m_pSendToPortMenu->menuAction(), m_pExportMidi, m_pRetune}},
        {tr("He&lp"), {m_pShowKeys, nullptr, m_pAbout}},
    };
}

QList<QAction*> CCommandActions::All() const
{
    // Every action made here, whether or not a menu shows it.
    QList<QAction*> lstAll = findChildren<QAction*>(Qt::FindDirectChildrenOnly);
    lstAll.append(m_pSendToPortMenu->menuAction());
    return lstAll;
}
} // namespace quenbar
