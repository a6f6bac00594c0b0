#pragma once
// Channel tables from a list of scales, as a synthesizer that reads the saved
// multiple-scale file would tune its channels: each MIDI channel plays the
// scale the channel rule picks (equal temperament when none), the editor's own
// channel plays the scale the window shows. Key k of a scale sounds the
// frequency its keyboard map gives it, as the tuning file writes it.

#include <cstddef>
#include <limits>

#include "scale/CScaleDataset.h"
#include "scale/ChannelRule.h"
#include "scale/KeyFrequency.h"
#include "sound/CChannelTables.h"

namespace quenbar
{
/// Key k's frequency under Dataset, through its keyboard map; not-a-number
/// (silence) for a key that plays nothing.
inline CChannelTables::CNoteTable KeyFrequencies(const CScaleDataset& Dataset)
{
    CChannelTables::CNoteTable Table{};
    for (int nKey = 0; nKey < SYNTH_NOTE_COUNT; ++nKey)
        Table[static_cast<std::size_t>(nKey)] =
            KeyFrequency(Dataset, nKey).value_or(std::numeric_limits<double>::quiet_NaN());
    return Table;
}

/// Tables for every channel; pShown tunes the editor's channel (equal temperament when null).
template <class Datasets>
CChannelTables MakeChannelTables(const Datasets& Scales, const CScaleDataset* pShown)
{
    CChannelTables Tables;
    if (pShown != nullptr)
        Tables.m_vTables[EDITOR_CHANNEL] = KeyFrequencies(*pShown);
    for (int nChannel = 1; nChannel < SYNTH_CHANNEL_COUNT; ++nChannel)
    {
        const auto Index = ScaleForChannel(Scales, nChannel);
        if (!Index)
            continue;
        auto It = Scales.begin();
        std::advance(It, static_cast<std::ptrdiff_t>(*Index));
        Tables.m_vTables[static_cast<std::size_t>(nChannel)] = KeyFrequencies(*It);
    }
    return Tables;
}
} // namespace quenbar
