#pragma once
// Gives a scale another name and channel assignment; holds only the other
// name and channels, never a copy of the scale.

#include <cstdint>
#include <list>
#include <string>

#include "document/CDocumentCommand.h"
#include "scale/Scale.h"

namespace quenbar
{
class CEditScaleCommand : public CDocumentCommand
{
public:
    CEditScaleCommand(const CScaleDocument& Document, int nIndex, std::string strName,
                      std::list<CChannelRange> lstChannelRanges);

    void Apply(CScaleDocument& Document) override;
    void Revert(CScaleDocument& Document) override;

private:
    void Exchange(CScaleDocument& Document);

    int m_nIndex = 0;
    std::string m_strName;
    std::list<CChannelRange> m_lstChannelRanges;
    std::uint64_t m_nStamp = 0;
};
} // namespace quenbar
