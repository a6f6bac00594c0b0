/*
 * Inserts a list of scales at one line, and on revert takes the same count back out. The datasets
 * wait in m_Entries whenever they are out of the document.
 */
#include "document/CAddScalesCommand.h"

#include "document/CScaleDocument.h"

namespace quenbar
{
CAddScalesCommand::CAddScalesCommand(int nIndex, std::list<CScaleDataset> lstDatasets,
                                     std::string strText, bool bSelectAdded)
    : CDocumentCommand(std::move(strText)), m_nIndex(nIndex),
      m_nCount(static_cast<int>(lstDatasets.size()))
{
    m_Entries.m_lstDatasets = std::move(lstDatasets);
    SetSelections(bSelectAdded ? m_nIndex + m_nCount - 1 : -1, m_nIndex - 1);
}

void CAddScalesCommand::Apply(CScaleDocument& Document)
{
    Document.InsertEntries(m_nIndex, std::move(m_Entries));
    m_Entries = {};
}

void CAddScalesCommand::Revert(CScaleDocument& Document)
{
    m_Entries = Document.TakeEntries(m_nIndex, m_nCount);
}
} // namespace quenbar
