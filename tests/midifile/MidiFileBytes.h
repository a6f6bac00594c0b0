#pragma once
// Standard MIDI Files spelled out in hexadecimal for the tests: chunks get
// their lengths counted here, so that a table of files shows only the bytes
// that matter.

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

namespace quenbar::midifile::test
{
using CBytes = std::vector<std::uint8_t>;

/// "4D 54 68 64" -> bytes; blanks separate the pairs.
CBytes Hex(const std::string& strText);
/// Bytes -> "4D 54 68 64".
std::string ToHex(const CBytes& Bytes);
/// "MThd", its length 6, then the format, track count and division.
CBytes Header(int nFormat, int nTracks, int nDivision);
/// "MTrk", the length of the events, then the events (hexadecimal).
CBytes TrackChunk(const std::string& strEvents);
/// The pieces one after another.
CBytes Joined(std::initializer_list<CBytes> lstPieces);
} // namespace quenbar::midifile::test
