#pragma once
// One scale laid across MIDI channels, for many-key controllers and DAWs that
// reach more than 128 notes by sending on several channels: each channel gets
// a copy of the scale, shifted by its distance from a center channel, or a
// block of the keys of one long keyboard.

#include <list>
#include <optional>
#include <string>
#include <vector>

#include "makescale/CInterval.h"
#include "scale/CScaleDataset.h"

namespace quenbar
{
/// Channels one layout may fill: far more than one MIDI port's 16, few
/// enough that the copies stay small.
inline constexpr int MAX_LAYOUT_CHANNELS = 256;

struct CChannelLayout
{
    /// Channels m_nFirst to m_nLast, each getting one copy.
    int m_nFirst = 1;
    int m_nLast = 16;
    /// The channel that plays the scale as it is; 0 for m_nFirst.
    int m_nCenter = 0;
    /// Channel c is shifted by (c - center) times this interval ...
    std::optional<CInterval> m_Step;
    /// ... or, without m_Step, by (c - center) times this many degrees.
    int m_nStepDegrees = 0;
    /// Above 0: the block form, which ignores the step and the center: key k
    /// of channel c plays what key (c - m_nFirst) * m_nBlockWidth + k of one
    /// long keyboard plays, that keyboard being the scale's own keys extended.
    int m_nBlockWidth = 0;
};

struct CChannelLayoutResult
{
    bool m_bOk = false;
    std::string m_strError;
    /// One dataset per channel, in channel order: named by LayoutCopyName,
    /// assigned to channel c, carrying the base's recipe moved to the copy's
    /// keys where one still describes the base and the copy's base key stays
    /// within 0..127 (otherwise no recipe).
    std::list<CScaleDataset> m_lstDatasets;
    /// Sentences about keys that could not be given their pitch.
    std::vector<std::string> m_vstrNotes;
};

/// The name of the copy of a scale named strBase for channel nChannel: "ch c:
/// NAME", the channel first, so that a list that cuts long names short still
/// tells the copies apart.
std::string LayoutCopyName(const std::string& strBase, int nChannel);

/// The copies of Base for the channels of Layout. A shift by degrees needs
/// the scale's degrees beyond its 128 keys: they come from the recipe the
/// dataset carries, or from the period its keys repeat by; a scale with
/// neither is refused with a sentence, as are a step of 0, channels outside
/// 1..65535 or more than MAX_LAYOUT_CHANNELS of them, a center outside them
/// and a block wider than 128 keys.
CChannelLayoutResult LayOutChannels(const CScaleDataset& Base, const CChannelLayout& Layout);
} // namespace quenbar
