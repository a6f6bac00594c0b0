#pragma once
// Tuning messages in files: a .syx file holds system-exclusive messages one
// after another; a Standard MIDI File (type 0, one track, every event at time
// 0) also holds the channel messages, so a sequencer can send the whole setup
// before a song. Both are written and read back here, bounds-checked, so a
// damaged or hostile file gives a message and never a crash.

#include <cstdint>
#include <string>
#include <vector>

#include "mts/MidiMessage.h"

namespace quenbar::mts
{
using CByteBuffer = std::vector<std::uint8_t>;

/// Ticks per quarter note written into the header.
inline constexpr int MIDI_FILE_DIVISION = 480;
/// Files larger than this are refused when read.
inline constexpr std::uintmax_t MAX_MIDI_FILE_SIZE = 16u << 20;

/// The system-exclusive messages among lstMessages, one after another.
CByteBuffer SysexFileBytes(const std::vector<CMidiMessage>& lstMessages);

/// A type-0 Standard MIDI File holding every message at time 0, then the end
/// of the track.
CByteBuffer MidiFileBytes(const std::vector<CMidiMessage>& lstMessages);

/// What a Standard MIDI File holds, or why it could not be read.
class CMidiFileContents
{
public:
    virtual ~CMidiFileContents() = default;
    bool m_bOk = true;
    std::string m_strError;
    int m_nFormat = 0;
    int m_nTracks = 0;
    int m_nDivision = 0;
    /// The length the first track chunk declares.
    std::uint32_t m_nTrackLength = 0;
    /// Events of every track in file order: system-exclusive messages from F0
    /// to F7, channel messages with their status byte (running status undone).
    std::vector<CMidiMessage> m_lstEvents;
    /// The absolute time (ticks) of each event.
    std::vector<std::uint64_t> m_vnTimes;
    /// True when every track ended with its end-of-track event.
    bool m_bEndOfTrack = false;
};

CMidiFileContents ReadMidiFileBytes(const CByteBuffer& Bytes);

/// Writes the bytes to strPath through a temporary file in the same folder,
/// so a failed save leaves an existing file as it was. False with strError set.
bool SaveBytesToFile(const std::string& strPath, const CByteBuffer& Bytes, std::string& strError);

/// Reads a whole file of at most MAX_MIDI_FILE_SIZE bytes. False with strError set.
bool LoadBytesFromFile(const std::string& strPath, CByteBuffer& Bytes, std::string& strError);
} // namespace quenbar::mts
