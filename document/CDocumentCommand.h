#pragma once
// One change to a scale document that can be applied and reverted any number
// of times in turn. A command holds only what it changes: a move holds two
// indices, a rename the other name, a removal the removed scale.

#include <string>
#include <utility>

namespace quenbar
{
class CScaleDocument;

class CDocumentCommand
{
public:
    /// strText says what the change does, for "Undo <text>": Remove "Meantone"
    /// (UTF-8).
    explicit CDocumentCommand(std::string strText) : m_strText(std::move(strText)) {}
    virtual ~CDocumentCommand() = default;
    CDocumentCommand(const CDocumentCommand&) = delete;
    CDocumentCommand& operator=(const CDocumentCommand&) = delete;

    /// Makes the change; called on a document in the state the command was
    /// made for, or in the state its Revert left.
    virtual void Apply(CScaleDocument& Document) = 0;
    /// Takes the change back; called only right after Apply's state.
    virtual void Revert(CScaleDocument& Document) = 0;
    const std::string& GetText() const { return m_strText; }
    /// The line to select after Apply and after Revert; -1 leaves the selection.
    int GetSelectionAfterApply() const { return m_nSelectAfterApply; }
    int GetSelectionAfterRevert() const { return m_nSelectAfterRevert; }

protected:
    void SetSelections(int nAfterApply, int nAfterRevert)
    {
        m_nSelectAfterApply = nAfterApply;
        m_nSelectAfterRevert = nAfterRevert;
    }

private:
    std::string m_strText;
    int m_nSelectAfterApply = -1;
    int m_nSelectAfterRevert = -1;
};
} // namespace quenbar
