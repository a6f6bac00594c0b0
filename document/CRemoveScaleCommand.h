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

private:
    int m_nIndex = 0;
    CScaleEntries m_Removed;
};
} // namespace quenbar
