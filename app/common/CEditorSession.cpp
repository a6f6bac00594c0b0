#include "app/common/CEditorSession.h"

#include <QUndoStack>

#include "app/common/CCommandActions.h"
#include "app/common/CScaleListModel.h"
#include "app/common/CUndoableCommand.h"
#include "document/CDocumentCommand.h"

namespace quenbar
{
CEditorSession::CEditorSession(IUserPrompts& Prompts, QObject* pParent)
    : QObject(pParent), m_Prompts(Prompts)
{
    // Depth is bounded by memory alone: commands hold only what they change.
    m_pUndoStack = new QUndoStack(this);
    m_pCommands = new CCommandActions(*m_pUndoStack, this);
    m_pListModel = new CScaleListModel(m_Document, this);
    m_nObserver = m_Document.AddObserver([this] { OnDocumentChanged(); });
}

CEditorSession::~CEditorSession()
{
    m_Document.RemoveObserver(m_nObserver);
}

void CEditorSession::Select(int nIndex)
{
    if (!m_Document.IsValidIndex(nIndex))
        nIndex = -1;
    if (nIndex == m_nSelected)
        return;
    m_nSelected = nIndex;
    UpdateCommands();
    emit SelectionChanged();
}

void CEditorSession::Execute(std::unique_ptr<CDocumentCommand> pCommand)
{
    // The stack applies the command at once, through the same redo() that
    // redoes it later.
    m_pUndoStack->push(new CUndoableCommand(*this, std::move(pCommand)));
}

void CEditorSession::Run(CDocumentCommand& Command, bool bRevert)
{
    m_nSelectAfterChange =
        bRevert ? Command.GetSelectionAfterRevert() : Command.GetSelectionAfterApply();
    if (bRevert)
        m_Document.Revert(Command);
    else
        m_Document.Apply(Command);
    m_nSelectAfterChange = -1;
}

void CEditorSession::MarkSaved()
{
    m_Document.MarkSaved();
    m_pUndoStack->setClean();
}

void CEditorSession::OnDocumentChanged()
{
    // The model first, so that every listener finds the views' rows already
    // those of the document.
    m_pListModel->Follow(m_Document.GetLastChange());
    // The line the change names, else the same index: the line after a
    // removed one, the last when the end went, the first when none was.
    int nIndex = m_nSelectAfterChange >= 0 ? m_nSelectAfterChange : m_nSelected;
    const int nCount = m_Document.GetCount();
    if (nIndex >= nCount)
        nIndex = nCount - 1;
    if (nIndex < 0 && nCount > 0)
        nIndex = 0;
    m_nSelected = nIndex;
    UpdateCommands();
    emit ListChanged();
}

void CEditorSession::UpdateCommands()
{
    m_pCommands->UpdateEnabled(m_nSelected, m_Document.GetCount());
}
} // namespace quenbar
