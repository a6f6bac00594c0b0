#include "document/CRemoveScaleCommand.h"

#include "document/CScaleDocument.h"
#include "document/CommandText.h"

namespace quenbar
{
CRemoveScaleCommand::CRemoveScaleCommand(const CScaleDocument& Document, int nIndex)
    : CDocumentCommand(NamedCommandText("Remove", *Document.GetDataset(nIndex))), m_nIndex(nIndex)
{
    // The line that moved up into the gap, or the new last line; the scale
    // itself when it comes back.
    SetSelections(nIndex, nIndex);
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
