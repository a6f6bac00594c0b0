#pragma once
// Puts a changed version of one scale in its place: an edited degree, a
// transposition, a new reference. Holds the other version.

#include <cstdint>
#include <string>

#include "document/CDocumentCommand.h"
#include "scale/Scale.h"

namespace quenbar
{
class CReplaceScaleCommand : public CDocumentCommand
{
public:
    CReplaceScaleCommand(int nIndex, CScaleDataset Dataset, std::string strText);

    void Apply(CScaleDocument& Document) override;
    void Revert(CScaleDocument& Document) override;

private:
    int m_nIndex = 0;
    CScaleDataset m_Dataset;
    std::uint64_t m_nStamp = 0;
};
} // namespace quenbar
