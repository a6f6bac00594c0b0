#pragma once
// A document command on Qt's undo stack: redo applies it through the session,
// undo reverts it, and the session selects the line the command names.

#include <memory>

#include <QUndoCommand>

#include "document/CDocumentCommand.h"

namespace quenbar
{
class CEditorSession;

class CUndoableCommand : public QUndoCommand
{
public:
    /// Session must outlive the command.
    CUndoableCommand(CEditorSession& Session, std::unique_ptr<CDocumentCommand> pCommand);

    void redo() override;
    void undo() override;

private:
    CEditorSession& m_Session;
    std::unique_ptr<CDocumentCommand> m_pCommand;
};
} // namespace quenbar
