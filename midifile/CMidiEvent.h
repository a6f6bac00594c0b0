#pragma once
// One event of a Standard MIDI File track at its absolute time. Its bytes live
// in the track's byte store (CMidiTrack::Bytes), so that a file of millions of
// small events costs a fixed, small amount of memory per event.

#include <cstdint>

namespace quenbar::midifile
{
enum class EMidiEventKind : std::uint8_t
{
    /// A channel message; its bytes start with the status byte (running status undone).
    Channel,
    /// A meta event (FF type length data); its bytes are the data.
    Meta,
    /// A system-exclusive event written as F0 length data; its bytes are the
    /// data after F0, normally ending with F7.
    Sysex,
    /// An escape (F7 length data): bytes sent as they are, such as the
    /// continuation of a divided system-exclusive message.
    Escape,
};

class CMidiEvent
{
public:
    virtual ~CMidiEvent() = default;
    /// Absolute time in ticks from the start of the track.
    std::uint64_t m_nTick = 0;
    std::uint32_t m_nByteStart = 0;
    std::uint32_t m_nByteCount = 0;
    EMidiEventKind m_eKind = EMidiEventKind::Channel;
    /// The type of a meta event (0x51 tempo, 0x03 track name, ...).
    std::uint8_t m_nMetaType = 0;
};
} // namespace quenbar::midifile
