#pragma once
// The editor's one seam between its windows and the list of scales: it owns
// the document, the undo stack, the selected scale and every command's
// action, and carries out the changes. Every window and menu takes the
// session and listens to it; none hands another a function or a copy.
//
// A change of the document reaches the listeners once, through ListChanged,
// after the list model has taken it in and the selection has moved to where
// the change leaves it; a line chosen by the user comes through
// SelectionChanged.

#include <memory>

#include <QObject>

#include "document/CScaleDocument.h"

class QUndoStack;

namespace quenbar
{
class CCommandActions;
class CDocumentCommand;
class CScaleListModel;
class IUserPrompts;

class CEditorSession : public QObject
{
    Q_OBJECT

public:
    /// Every box goes through Prompts, which must outlive the session.
    explicit CEditorSession(IUserPrompts& Prompts, QObject* pParent = nullptr);
    ~CEditorSession() override;
    CEditorSession(const CEditorSession&) = delete;
    CEditorSession& operator=(const CEditorSession&) = delete;

    /// The list. Read it freely; change it only through Execute, so that the
    /// change can be undone.
    CScaleDocument& Document() { return m_Document; }
    const CScaleDocument& Document() const { return m_Document; }
    QUndoStack* UndoStack() const { return m_pUndoStack; }
    CCommandActions& Commands() const { return *m_pCommands; }
    IUserPrompts& Prompts() const { return m_Prompts; }
    /// The document's lines as a Qt model, for every view of the list.
    CScaleListModel& ListModel() const { return *m_pListModel; }

    /// The selected line, -1 when none is.
    int Selected() const { return m_nSelected; }
    /// The dataset of the selected line; nullptr when none is selected.
    const CScaleDataset* SelectedDataset() const { return m_Document.GetDataset(m_nSelected); }
    /// Selects line nIndex (-1 or a line beyond the list: none).
    void Select(int nIndex);

    /// Makes the change as one step on the undo stack.
    void Execute(std::unique_ptr<CDocumentCommand> pCommand);
    /// Applies or reverts a command of the stack, selecting the line the
    /// command names for afterwards.
    void Run(CDocumentCommand& Command, bool bRevert);
    /// Takes the list as the one last opened or saved.
    void MarkSaved();

signals:
    /// The document changed (once per change); Selected() is already where
    /// the change leaves it.
    void ListChanged();
    /// Another line was selected without a change of the document.
    void SelectionChanged();

private:
    void OnDocumentChanged();
    void UpdateCommands();

    IUserPrompts& m_Prompts;
    CScaleDocument m_Document;
    QUndoStack* m_pUndoStack = nullptr;
    CCommandActions* m_pCommands = nullptr;
    CScaleListModel* m_pListModel = nullptr;
    int m_nSelected = -1;
    /// The line a command running now names for afterwards; -1 keeps it.
    int m_nSelectAfterChange = -1;
    int m_nObserver = 0;
};
} // namespace quenbar
