#pragma once
// The main window (template 102): a view of the session's scale document,
// with the buttons that open, add, edit, export and save scales, and the
// prompts they need. Every change goes to the session as a command on the
// undo stack; line i of the list always shows dataset i, and the list's
// selected line is the session's selected scale.

#include <exception>
#include <functional>
#include <memory>

#include <QDialog>
#include <QIcon>

#include "document/CScaleDocument.h"

class QAction;
class QContextMenuEvent;
class QDragEnterEvent;
class QDragMoveEvent;
class QDropEvent;
class QLabel;
class QMenu;
class QPushButton;
class QUndoStack;

namespace quenbar
{
class CCommandActions;
class CDialogUnits;
class CDocumentCommand;
class CEditorSession;
class CFileChange;
class CMidiTuningMenu;
class CScaleListBox;
class CScaleMakerMenu;
class IUserPrompts;

class CMainDialog : public QDialog
{
    Q_OBJECT

public:
    /// Shows and changes the session, which it keeps until after its own
    /// windows and menus are gone. AssembleEditor makes the editor around it.
    explicit CMainDialog(std::unique_ptr<CEditorSession> pSession, QWidget* pParent = nullptr);
    ~CMainDialog() override;
    CMainDialog(const CMainDialog&) = delete;
    CMainDialog& operator=(const CMainDialog&) = delete;

    /// Reads the whole list from the document again and selects line
    /// nSelect, or keeps the selected index when it is -1 (the last line when
    /// it is gone, the first when nothing was selected). A change of the
    /// document needs none of this: the list follows it line by line.
    void RefreshList(int nSelect = -1);
    /// The dataset of the selected line; nullptr when no line is selected.
    const CScaleDataset* GetSelectedDataset() const;

    CEditorSession& Session() const { return *m_pSession; }
    /// The list this window shows. Read it freely; change it only through
    /// Execute, so that the change can be undone.
    CScaleDocument& Document() { return m_Document; }
    const CScaleDocument& Document() const { return m_Document; }
    /// Makes the change as one step on the undo stack and shows it.
    void Execute(std::unique_ptr<CDocumentCommand> pCommand);
    /// Takes the list as the one last opened or saved.
    void MarkListSaved();
    QUndoStack* UndoStack() const { return m_pUndoStack; }
    /// Offered every key pressed in the list: Ctrl+Up and Ctrl+Down move the
    /// selected scale, Ctrl+Del removes it, F3 shows the scale window (-2,
    /// handled); -1 leaves the key to the list.
    int OnVKeyToItem(int nKey, CScaleListBox* pListBox, int nCaret);
    /// Window-menu commands: the About entry opens the About box.
    void OnSysCommand(unsigned nID, long long lParam);

    void OnOpenMsfFile();
    void OnAddScale();
    void OnExportScale();
    void OnSaveMsfFile();
    void OnEditScale();
    /// Gives the list the focus, as every command that adds scales does at
    /// its end, so that the list's keys work on what came in.
    void FocusList();
    /// "Show scale": opens the Scale window (or brings it to the front) on
    /// the selected scale.
    void OnShowScale();
    /// Puts a new window beside this one, on the screen.
    void PlaceBeside(QWidget& Window);
    /// Runs a command of another window so that nothing it throws reaches
    /// the event loop: the reason is shown and the list rebuilt.
    void RunGuarded(const std::function<void()>& fnBody);

    /// Takes files from outside (command line, drop) in order: a multiple-scale
    /// file is appended as Open MSF-file does, any other file is added as Add
    /// scale does but without its prompts. A file that cannot be read gets the
    /// command's message and the rest still come in.
    void OpenFiles(const QStringList& lstPaths);
    /// The files the program was started with, taken as OpenFiles takes them;
    /// what they give is the list's starting state, however many they are:
    /// unchanged, with nothing to undo.
    void OpenStartFiles(const QStringList& lstPaths);
    /// Whether the list differs from what it was when it started empty or was
    /// last opened into an empty list or saved.
    bool IsListChanged() const { return m_Document.IsChanged(); }
    /// Escape, Exit, the close box and Alt+F4. A changed list asks first
    /// whether to save it; the window stays on Cancel and on a save that did
    /// not happen.
    void reject() override;

    /// The text of the list line for a dataset: channels or "ALL", a tab, the name.
    static QString MakeListLine(const CScaleDataset& Dataset);

    CScaleListBox* m_list = nullptr;
    QIcon m_hIcon;

    /// Every command of the program, for this window's context menu and the
    /// Scale window's menu bar.
    CCommandActions* m_pActions = nullptr;
    // The window menu as this platform offers it: a context menu.
    QMenu* m_pSystemMenu = nullptr;
    /// Its MIDI entries: send to a port, export a MIDI tuning file.
    CMidiTuningMenu* m_pMidiMenu = nullptr;
    /// Its entries that make scales: "New scale…", "Lay across channels…".
    CScaleMakerMenu* m_pMakerMenu = nullptr;
    QPushButton* m_pOpenButton = nullptr;   ///< 1001
    QPushButton* m_pAddButton = nullptr;    ///< 1006
    QPushButton* m_pEditButton = nullptr;   ///< 1009, the default button
    QPushButton* m_pExportButton = nullptr; ///< 1005
    QPushButton* m_pSaveButton = nullptr;   ///< 1002
    QPushButton* m_pExitButton = nullptr;   ///< 2
    /// "Undo <what>" and "Redo <what>" of the context menu, also Ctrl+Z,
    /// Ctrl+Shift+Z and Ctrl+Y anywhere in the window.
    QAction* m_pUndoAction = nullptr;
    QAction* m_pRedoAction = nullptr;

protected:
    bool OnInitDialog();
    void contextMenuEvent(QContextMenuEvent* pEvent) override;
    void dragEnterEvent(QDragEnterEvent* pEvent) override;
    void dragMoveEvent(QDragMoveEvent* pEvent) override;
    void dropEvent(QDropEvent* pEvent) override;

private:
    /// Runs a command so that nothing it throws reaches the event loop: the
    /// reason is shown behind the command's own failure text and the list is
    /// rebuilt from the collection.
    template <typename FnPrefix, typename FnBody>
    void RunCommand(FnPrefix&& fnPrefix, FnBody&& fnBody);
    void ReportUnexpected(const QString& strPrefix, const std::exception& Error);
    QString ReadingFailedText(const QString& strPath, const std::string& strError) const;
    QString WritingFailedText(const std::string& strError) const;
    /// Appends the scale read from the file, named after the file when it has
    /// no name; false, with the message shown, when it cannot be read.
    bool AppendScaleFile(const QString& strPath);
    /// Reads a multiple-scale file and appends its datasets (in place of the
    /// list when bClear), as one step; a failure is shown after the list is
    /// rebuilt.
    void AppendMsfFile(const QString& strPath, bool bClear);
    /// Makes the change a file read gave and shows its message; true when
    /// the file was read to its end.
    bool TakeFileChange(const QString& strPath, CFileChange Change);
    /// The context menu at the focus widget, as the Menu key opens it.
    void OpenContextMenuAtFocus();
    /// Connects every command's action to what carries it out.
    void ConnectCommands();
    /// The list box at its place in the window, showing the session's list.
    void MakeList(const CDialogUnits& Units, QLabel& Label);
    /// Keeps the list's selected line and the session's selected scale one.
    void FollowSession();
    /// Selects line nSelect, or the session's selected line when it is -1,
    /// kept within the list (the first when none is selected).
    void ShowSelection(int nSelect);
    /// Moves the selected scale nBy lines, when there is room.
    void MoveSelected(int nBy);
    void RemoveSelected();
    /// Writes the list into a file the user chooses; true when it was written.
    bool SaveMsfFile();

    std::unique_ptr<CEditorSession> m_pSession;
    IUserPrompts& m_Prompts;
    CScaleDocument& m_Document;
    QUndoStack* m_pUndoStack = nullptr;
    bool m_bAskingToClose = false;
    // While the list's selection is set to the session's it passes through
    // states that the scale window need not show.
    bool m_bRefreshing = false;
};
} // namespace quenbar
