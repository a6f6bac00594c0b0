/*
 * Tests a dataset's channel ranges for one MIDI channel; ScaleForChannel runs this check on each
 * scale in turn.
 */
#include "scale/ChannelRule.h"

namespace quenbar
{
bool AssignsChannel(const CScaleDataset& Dataset, int nChannel)
{
    for (const CChannelRange& Range : Dataset.m_lstChannelRanges)
    {
        // Both ends count: a range 12-16 holds channels 12 and 16.
        if (Range.m_nFirst <= nChannel && nChannel <= Range.m_nLast)
            return true;
    }
    // Also reached with no ranges at all, so an unassigned dataset names no channel.
    return false;
}
} // namespace quenbar
