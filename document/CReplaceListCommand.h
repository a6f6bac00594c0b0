#pragma once
// Puts a whole new list in place of the old one, as opening a multiple-scale
// file into a cleared list does; holds the other list.

#include <list>
#include <string>

#include "document/CDocumentCommand.h"
#include "document/CScaleEntries.h"

namespace quenbar
{
class CReplaceListCommand : public CDocumentCommand
{
public:
    CReplaceListCommand(std::list<CScaleDataset> lstDatasets, std::string strText);

    void Apply(CScaleDocument& Document) override;
    void Revert(CScaleDocument& Document) override;

private:
    CScaleEntries m_Other;
};
} // namespace quenbar
