#pragma once
// Writes a Standard MIDI File of format 0 or 1 from tracks in memory: every
// event at its tick, channel messages with running status, meta and
// system-exclusive events with their lengths, each track closed by its
// end-of-track event.

#include <cstdint>
#include <string>
#include <vector>

#include "midifile/CMidiFile.h"

namespace quenbar::midifile
{
/// The bytes of File; false with strError set when it cannot be written as
/// a Standard MIDI File (events out of time order, a gap between two events
/// longer than a delta time holds, a track of format 0 that is not alone).
bool WriteMidiFile(const CMidiFile& File, std::vector<std::uint8_t>& Bytes, std::string& strError);
} // namespace quenbar::midifile
