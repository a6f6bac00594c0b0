#pragma once
// A Standard MIDI File in memory: its format (0: one track, 1: tracks played
// together), its division as the header holds it, and its tracks.

#include <cstdint>
#include <vector>

#include "midifile/CMidiTrack.h"

namespace quenbar::midifile
{
class CMidiFile
{
public:
    virtual ~CMidiFile() = default;

    /// Ticks per quarter note, or 0 for a division in SMPTE frames.
    int TicksPerQuarter() const { return (m_nDivision & 0x8000) ? 0 : m_nDivision; }

    int m_nFormat = 1;
    /// The division word of the header, kept as it is: bit 15 clear for ticks
    /// per quarter note; set for -frames per second (high byte) and ticks per
    /// frame (low byte).
    std::uint16_t m_nDivision = 480;
    std::vector<CMidiTrack> m_lstTracks;
};

/// Every event of every track in one track, ordered by time; events at the
/// same time keep the order of their tracks and, within a track, their own.
/// Ends at the latest end of the tracks.
CMidiTrack MergedTrack(const CMidiFile& File);
} // namespace quenbar::midifile
