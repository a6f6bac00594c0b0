#pragma once
// Puts scales into the list at one place, in their order: the scales of added
// files, a new scale, the copies laid across channels.

#include <string>

#include "document/CDocumentCommand.h"
#include "document/CScaleEntries.h"

namespace quenbar
{
class CAddScalesCommand : public CDocumentCommand
{
public:
    /// Inserts the datasets before line nIndex (the list's length appends).
    /// With bSelectAdded the view selects the last one added, else it keeps
    /// the line it had selected (as opening a file into the list does).
    CAddScalesCommand(int nIndex, std::list<CScaleDataset> lstDatasets, std::string strText,
                      bool bSelectAdded = true);

    void Apply(CScaleDocument& Document) override;
    void Revert(CScaleDocument& Document) override;

private:
    int m_nIndex = 0;
    int m_nCount = 0;
    /// The scales while they are out of the list.
    CScaleEntries m_Entries;
};
} // namespace quenbar
