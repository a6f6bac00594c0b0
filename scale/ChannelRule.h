#pragma once
// Which scale of an ordered list tunes a MIDI channel, as a synthesizer that
// reads a multiple-scale file picks it: the first scale whose assignment names
// the channel; failing that, the first scale with no assignment, because such
// a scale serves every channel; failing that, none. The sound engine and the
// MIDI tuning messages both ask this one rule.

#include <cstddef>
#include <optional>

#include "scale/CScaleDataset.h"

namespace quenbar
{
/// True when one of the dataset's channel ranges holds nChannel. A dataset
/// with no ranges names no channel (it serves all of them by the rule below).
bool AssignsChannel(const CScaleDataset& Dataset, int nChannel);

/// The position, in list order, of the scale that tunes nChannel (1-based MIDI
/// channel, 1..65535); std::nullopt when no scale does. Works on any forward
/// range of datasets (the collection's list, a vector of copies).
template <class Datasets>
std::optional<std::size_t> ScaleForChannel(const Datasets& Scales, int nChannel)
{
    std::optional<std::size_t> Unassigned;
    std::size_t nIndex = 0;
    for (const CScaleDataset& Dataset : Scales)
    {
        if (AssignsChannel(Dataset, nChannel))
            return nIndex;
        if (!Unassigned && Dataset.m_lstChannelRanges.empty())
            Unassigned = nIndex;
        ++nIndex;
    }
    return Unassigned;
}
} // namespace quenbar
