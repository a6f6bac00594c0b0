#pragma once
// One change to a scale document that can be applied and reverted any number
// of times in turn. A command holds only what it changes: a move holds two
// indices, a rename the other name, a removal the removed scale.

#include <string>

namespace quenbar
{
class CScaleDocument;

class CDocumentCommand
{
public:
    CDocumentCommand() = default;
    virtual ~CDocumentCommand() = default;
    CDocumentCommand(const CDocumentCommand&) = delete;
    CDocumentCommand& operator=(const CDocumentCommand&) = delete;

    /// Makes the change; called on a document in the state the command was
    /// made for, or in the state its Revert left.
    virtual void Apply(CScaleDocument& Document) = 0;
    /// Takes the change back; called only right after Apply's state.
    virtual void Revert(CScaleDocument& Document) = 0;
    /// What the change does, for "Undo <text>": Remove "Meantone" (UTF-8).
    virtual std::string GetText() const = 0;
    /// The line to select after Apply and after Revert; -1 leaves the selection.
    virtual int GetSelectionAfterApply() const { return -1; }
    virtual int GetSelectionAfterRevert() const { return -1; }
};
} // namespace quenbar
