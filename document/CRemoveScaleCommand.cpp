#include "document/CRemoveScaleCommand.h"

#include "document/CScaleDocument.h"
#include "document/CommandText.h"

namespace quenbar
{
CRemoveScaleCommand::CRemoveScaleCommand(const CScaleDocument& Document, int nIndex)
    : m_nIndex(nIndex), m_strText(NamedCommandText("Remove", *Document.GetDataset(nIndex)))
{
}

void CRemoveScaleCommand::Apply(CScaleDocument& Document)
{
    m_Removed = Document.TakeEntries(m_nIndex, 1);
}

void CRemoveScaleCommand::Revert(CScaleDocument& Document)
{
    Document.InsertEntries(m_nIndex, std::move(m_Removed));
    m_Removed = {};
}
} // namespace quenbar
