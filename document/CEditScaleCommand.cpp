/*
 * Swaps a dataset's name and channel ranges with the ones this command holds, so each Apply or
 * Revert puts the other version into the document. The line's stamp is traded with m_nStamp
 * through ChangeEntry in the same call, so the stamp also flips between two values.
 */
#include "document/CEditScaleCommand.h"

#include "document/CScaleDocument.h"
#include "document/CommandText.h"

namespace quenbar
{
CEditScaleCommand::CEditScaleCommand(const CScaleDocument& Document, int nIndex,
                                     std::string strName, std::list<CChannelRange> lstChannelRanges)
    : CDocumentCommand(NamedCommandText("Edit", *Document.GetDataset(nIndex))), m_nIndex(nIndex),
      m_strName(std::move(strName)), m_lstChannelRanges(std::move(lstChannelRanges))
{
    SetSelections(nIndex, nIndex);
}

void CEditScaleCommand::Apply(CScaleDocument& Document)
{
    Exchange(Document);
}

void CEditScaleCommand::Revert(CScaleDocument& Document)
{
    Exchange(Document);
}

void CEditScaleCommand::Exchange(CScaleDocument& Document)
{
    // Applying and reverting are the same exchange of the two versions.
    CScaleDataset& Dataset = Document.ChangeEntry(m_nIndex, m_nStamp);
    std::swap(Dataset.m_strName, m_strName);
    std::swap(Dataset.m_lstChannelRanges, m_lstChannelRanges);
}
} // namespace quenbar
