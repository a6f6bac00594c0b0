/*
 * Appends events to a track by copying their bytes onto the end of one shared store and recording
 * where each event's bytes start and how many there are, so an event reads its bytes back as a
 * slice of that store. A copy from another track takes the same path with that track's slice.
 */
#include "midifile/CMidiTrack.h"

#include <algorithm>

namespace quenbar::midifile
{
void CMidiTrack::Add(EMidiEventKind eKind, std::uint64_t nTick, std::span<const std::uint8_t> Bytes,
                     std::uint8_t nMetaType)
{
    CMidiEvent Event;
    Event.m_nTick = nTick;
    Event.m_eKind = eKind;
    Event.m_nMetaType = nMetaType;
    // Offsets and counts are kept as 32 bits, so a store past four gigabytes would wrap them.
    Event.m_nByteStart = static_cast<std::uint32_t>(m_vnBytes.size());
    Event.m_nByteCount = static_cast<std::uint32_t>(Bytes.size());
    m_vnBytes.insert(m_vnBytes.end(), Bytes.begin(), Bytes.end());
    m_lstEvents.push_back(Event);
}

void CMidiTrack::AddCopy(const CMidiTrack& From, const CMidiEvent& Event)
{
    Add(Event.m_eKind, Event.m_nTick, From.Bytes(Event), Event.m_nMetaType);
}

std::span<const std::uint8_t> CMidiTrack::Bytes(const CMidiEvent& Event) const
{
    return std::span<const std::uint8_t>(m_vnBytes).subspan(Event.m_nByteStart, Event.m_nByteCount);
}

std::uint64_t CMidiTrack::EndTick() const
{
    return m_lstEvents.empty() ? m_nEndTick : std::max(m_nEndTick, m_lstEvents.back().m_nTick);
}
} // namespace quenbar::midifile
