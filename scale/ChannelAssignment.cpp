// The MIDI channel assignment of a dataset and its text form "1-4,9,12-16".

#include "scale/CScaleDataset.h"
#include "text/TextUtil.h"

namespace quenbar
{
namespace
{
constexpr char CHANNEL_RANGE_ERROR[] =
    "Error in MIDI channel range: syntax error or values exceed the range 1-65535!";
}

std::string CScaleDataset::GetChannelAssignmentText() const
{
    std::string strText;
    for (const CChannelRange& Range : m_lstChannelRanges)
    {
        if (!strText.empty())
            strText += ',';
        strText += Range.ToText();
    }
    return strText;
}

bool CScaleDataset::SetChannelAssignment(std::string strText)
{
    std::list<std::string> lstPieces;
    SplitList(strText, ',', lstPieces, true, true);
    m_lstChannelRanges.clear();
    for (const std::string& strPiece : lstPieces)
    {
        CChannelRange Range;
        if (!Range.Parse(strPiece))
            return m_Error.SetError(CHANNEL_RANGE_ERROR, m_nLine);
        m_lstChannelRanges.push_back(Range);
    }
    // Success leaves the error text alone: the reader relies on its own clearing.
    return true;
}
} // namespace quenbar
