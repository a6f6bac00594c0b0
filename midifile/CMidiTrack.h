#pragma once
// The events of one track of a Standard MIDI File, in time order, with the
// bytes they carry kept together in one store, and the time at which the track
// ends (its end-of-track event, which is not among the events).

#include <cstdint>
#include <span>
#include <vector>

#include "midifile/CMidiEvent.h"

namespace quenbar::midifile
{
class CMidiTrack
{
public:
    virtual ~CMidiTrack() = default;

    /// Appends an event; events are expected in time order.
    void Add(EMidiEventKind eKind, std::uint64_t nTick, std::span<const std::uint8_t> Bytes,
             std::uint8_t nMetaType = 0);
    /// Appends a copy of an event of another track.
    void AddCopy(const CMidiTrack& From, const CMidiEvent& Event);
    std::span<const std::uint8_t> Bytes(const CMidiEvent& Event) const;

    /// The later of the end-of-track time and the last event's time.
    std::uint64_t EndTick() const;

    std::vector<CMidiEvent> m_lstEvents;
    std::vector<std::uint8_t> m_vnBytes;
    /// The time of the end-of-track event as read or wanted; the writer never
    /// ends a track before its last event.
    std::uint64_t m_nEndTick = 0;
};
} // namespace quenbar::midifile
