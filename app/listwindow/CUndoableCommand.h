#pragma once
// A document command on Qt's undo stack: redo applies it to the document,
// undo reverts it, and the view is told which line to show afterwards.

#include <functional>
#include <memory>

#include <QUndoCommand>

#include "document/CDocumentCommand.h"

namespace quenbar
{
class CScaleDocument;

class CUndoableCommand : public QUndoCommand
{
public:
    /// fnShow gets the line to select (-1: keep the selection) after every
    /// redo and undo; Document and fnShow must outlive the command.
    CUndoableCommand(CScaleDocument& Document, std::unique_ptr<CDocumentCommand> pCommand,
                     std::function<void(int)> fnShow);

    void redo() override;
    void undo() override;

private:
    CScaleDocument& m_Document;
    std::unique_ptr<CDocumentCommand> m_pCommand;
    std::function<void(int)> m_fnShow;
};
} // namespace quenbar
