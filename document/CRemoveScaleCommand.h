#pragma once
// Takes one scale out of the list; reverting puts the same scale back in its place.

#include "document/CDocumentCommand.h"
#include "document/CScaleEntries.h"

namespace quenbar
{
class CRemoveScaleCommand : public CDocumentCommand
{
public:
    CRemoveScaleCommand(const CScaleDocument& Document, int nIndex);

    void Apply(CScaleDocument& Document) override;
    void Revert(CScaleDocument& Document) override;
    std::string GetText() const override { return m_strText; }
    /// The line that moved up into the gap, or the new last line.
    int GetSelectionAfterApply() const override { return m_nIndex; }
    int GetSelectionAfterRevert() const override { return m_nIndex; }

private:
    int m_nIndex = 0;
    std::string m_strText;
    CScaleEntries m_Removed;
};
} // namespace quenbar
