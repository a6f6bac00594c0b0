/*
 * Apply and Revert both swap the line's dataset and stamp with the version held here through
 * SwapEntry, so each call restores what the one before replaced; the line stays selected either
 * way.
 */
#include "document/CReplaceScaleCommand.h"

#include "document/CScaleDocument.h"

namespace quenbar
{
CReplaceScaleCommand::CReplaceScaleCommand(int nIndex, CScaleDataset Dataset, std::string strText)
    : CDocumentCommand(std::move(strText)), m_nIndex(nIndex), m_Dataset(std::move(Dataset))
{
    SetSelections(nIndex, nIndex);
}

void CReplaceScaleCommand::Apply(CScaleDocument& Document)
{
    Document.SwapEntry(m_nIndex, m_Dataset, m_nStamp);
}

void CReplaceScaleCommand::Revert(CScaleDocument& Document)
{
    Document.SwapEntry(m_nIndex, m_Dataset, m_nStamp);
}
} // namespace quenbar
