#pragma once
// Reads a Standard MIDI File (formats 0 and 1) from bytes that may be damaged
// or hostile: every size is checked against what the file holds, and a file
// that is not whole and well-formed is refused with a message that names the
// byte offset of the fault. Memory stays in proportion to the file.

#include <cstdint>
#include <span>
#include <string>

#include "midifile/CMidiFile.h"

namespace quenbar::midifile
{
/// Larger inputs are refused before anything is read.
inline constexpr std::size_t MAX_MIDI_FILE_BYTES = 16u << 20;

class CMidiFileRead
{
public:
    virtual ~CMidiFileRead() = default;
    bool m_bOk = false;
    /// "Byte N: what is wrong there." when not ok.
    std::string m_strError;
    CMidiFile m_File;
};

CMidiFileRead ReadMidiFile(std::span<const std::uint8_t> Bytes);
} // namespace quenbar::midifile
