/*
 * Moves one line from m_nFrom to m_nTo, and back through the same MoveEntry with the indices
 * swapped. The text says Up or Down from the order of the indices, and the scale stays selected on
 * whichever line it ends on.
 */
#include "document/CMoveScaleCommand.h"

#include "document/CScaleDocument.h"
#include "document/CommandText.h"

namespace quenbar
{
CMoveScaleCommand::CMoveScaleCommand(const CScaleDocument& Document, int nFrom, int nTo)
    : CDocumentCommand(
          NamedCommandText(nTo < nFrom ? "Move Up" : "Move Down", *Document.GetDataset(nFrom))),
      m_nFrom(nFrom), m_nTo(nTo)
{
    SetSelections(nTo, nFrom);
}

void CMoveScaleCommand::Apply(CScaleDocument& Document)
{
    Document.MoveEntry(m_nFrom, m_nTo);
}

void CMoveScaleCommand::Revert(CScaleDocument& Document)
{
    Document.MoveEntry(m_nTo, m_nFrom);
}
} // namespace quenbar
