#pragma once
// Every command of the editor as one QAction, made here with its text, its
// keys and the state that enables it. The main window's context menu and the
// Scale window's menu bar show these same actions, so a command reads and
// behaves alike wherever it is chosen; whoever carries a command out connects
// to its action's triggered signal.

#include <QList>
#include <QObject>
#include <QString>

class QAction;
class QMenu;
class QUndoStack;

namespace quenbar
{
class CCommandActions : public QObject
{
    Q_OBJECT

public:
    /// Undo and Redo follow UndoStack, which must outlive the actions.
    CCommandActions(QUndoStack& UndoStack, QObject* pParent);
    ~CCommandActions() override;
    CCommandActions(const CCommandActions&) = delete;
    CCommandActions& operator=(const CCommandActions&) = delete;

    /// Enables what needs a selected scale, and the moves that have room:
    /// nSelected is the selected line (-1 for none) of nCount.
    void UpdateEnabled(int nSelected, int nCount);

    /// One menu of the menu bar: its title and its entries in order, a null
    /// entry for a separator.
    struct CMenuPlan
    {
        QString m_strTitle;
        QList<QAction*> m_lstEntries;
    };
    /// File, Edit, Scale, MIDI and Help, with every command once.
    QList<CMenuPlan> MenuBarPlan() const;
    /// Every command made here, the port submenu's own action among them.
    QList<QAction*> All() const;

    // File
    QAction* m_pOpenList = nullptr;
    QAction* m_pAddScale = nullptr;
    QAction* m_pSaveList = nullptr;
    QAction* m_pExportScale = nullptr;
    QAction* m_pSavePicture = nullptr;
    QAction* m_pCloseScaleWindow = nullptr;
    QAction* m_pExit = nullptr;
    // Edit
    QAction* m_pUndo = nullptr;
    QAction* m_pRedo = nullptr;
    QAction* m_pEditScale = nullptr;
    QAction* m_pMoveUp = nullptr;
    QAction* m_pMoveDown = nullptr;
    QAction* m_pRemove = nullptr;
    // Scale
    QAction* m_pNewScale = nullptr;
    QAction* m_pShowScale = nullptr;
    QAction* m_pChangeScale = nullptr;
    QAction* m_pLayAcross = nullptr;
    QAction* m_pPlayScale = nullptr;
    // MIDI: the submenu is filled with the ports each time it opens.
    QMenu* m_pSendToPortMenu = nullptr;
    QAction* m_pExportMidi = nullptr;
    QAction* m_pRetune = nullptr;
    // Help
    QAction* m_pShowKeys = nullptr;
    QAction* m_pAbout = nullptr;

private:
    QAction* Make(const QString& strText, const char* pszName);
};
} // namespace quenbar
