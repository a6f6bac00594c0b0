/*
 * Puts a document command on Qt's undo stack. Redo and undo forward to the document's Apply and
 * Revert, then pass the command's own selection hint for that direction to the show callback.
 */
#include "app/listwindow/CUndoableCommand.h"

#include <QString>

#include "document/CScaleDocument.h"

namespace quenbar
{
CUndoableCommand::CUndoableCommand(CScaleDocument& Document,
                                   std::unique_ptr<CDocumentCommand> pCommand,
                                   std::function<void(int)> fnShow)
    : m_Document(Document), m_pCommand(std::move(pCommand)), m_fnShow(std::move(fnShow))
{
    // The undo stack shows this text for the entry, taken once from the command.
    setText(QString::fromStdString(m_pCommand->GetText()));
}

void CUndoableCommand::redo()
{
    m_Document.Apply(*m_pCommand);
    m_fnShow(m_pCommand->GetSelectionAfterApply());
}

void CUndoableCommand::undo()
{
    m_Document.Revert(*m_pCommand);
    m_fnShow(m_pCommand->GetSelectionAfterRevert());
}
} // namespace quenbar
