/*
 * Both Apply and Revert exchange the whole list with m_Other through SwapAll, so each call
 * restores the list the one before took out.
 */
#include "document/CReplaceListCommand.h"

#include "document/CScaleDocument.h"

namespace quenbar
{
CReplaceListCommand::CReplaceListCommand(std::list<CScaleDataset> lstDatasets, std::string strText)
    : CDocumentCommand(std::move(strText))
{
    m_Other.m_lstDatasets = std::move(lstDatasets);
}

void CReplaceListCommand::Apply(CScaleDocument& Document)
{
    Document.SwapAll(m_Other);
}

void CReplaceListCommand::Revert(CScaleDocument& Document)
{
    Document.SwapAll(m_Other);
}
} // namespace quenbar
