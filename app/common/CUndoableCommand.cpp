/*
 * Owns a document command on Qt's undo stack. Redo and undo both hand it to the session's Run,
 * with false and true, and its text labels the stack entry.
 */
#include "app/common/CUndoableCommand.h"

#include <QString>

#include "app/common/CEditorSession.h"

namespace quenbar
{
CUndoableCommand::CUndoableCommand(CEditorSession& Session,
                                   std::unique_ptr<CDocumentCommand> pCommand)
    : m_Session(Session), m_pCommand(std::move(pCommand))
{
    setText(QString::fromStdString(m_pCommand->GetText()));
}

void CUndoableCommand::redo()
{
    m_Session.Run(*m_pCommand, false);
}

void CUndoableCommand::undo()
{
    m_Session.Run(*m_pCommand, true);
}
} // namespace quenbar
