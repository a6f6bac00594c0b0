#pragma once
// The MIDI Tuning Standard messages for one scale, byte for byte, and the
// registered-parameter sequence that selects a tuning on a channel. Every
// builder checks its numbers and reports through a result, never by throwing.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "mts/MidiMessage.h"
#include "scale/TuningMath.h"

namespace quenbar::mts
{
/// Bytes of the scale name in a dump.
inline constexpr int NAME_LENGTH = 16;
/// Key changes one single-note message may hold.
inline constexpr int MAX_NOTE_CHANGES = 127;
/// Channel bits of the scale/octave forms: bit c-1 for channel c (1..16).
using ChannelMask = std::uint16_t;
inline constexpr ChannelMask ALL_PORT_CHANNELS = 0xFFFF;

/// Messages built for one scale, or the reason why none could be.
class CMessageResult
{
public:
    virtual ~CMessageResult() = default;
    bool m_bOk = true;
    std::string m_strError;
    std::vector<CMidiMessage> m_lstMessages;
    /// Keys whose frequency lay outside what the messages can carry.
    int m_nClamped = 0;
};

/// The 16 name bytes of a dump: the name decoded as the list shows it (UTF-8
/// when it is valid UTF-8, else Windows-1252), printable ASCII kept, every
/// other character replaced by one '?', padded with spaces.
std::array<std::uint8_t, NAME_LENGTH> NameBytes(const std::string& strName);

/// Exclusive-or of the bytes from after F0 up to the last data byte, 7 bits.
std::uint8_t DumpChecksum(const CMidiMessage& Message, std::size_t nEnd);

/// Bulk tuning dump F0 7E dd 08 01 tt ... (408 bytes).
CMessageResult MakeBulkDump(const std::array<double, NOTE_COUNT>& adFreq,
                            const std::string& strName, int nDevice, int nProgram);
/// Key-based tuning dump with bank F0 7E dd 08 04 bb tt ... (409 bytes).
CMessageResult MakeBankDump(const std::array<double, NOTE_COUNT>& adFreq,
                            const std::string& strName, int nDevice, int nBank, int nProgram);
/// Single-note tuning changes for every key, at most 127 per message:
/// F0 7F dd 08 02 tt ll ... without a bank, F0 7F/7E dd 08 07 bb tt ll ... with
/// one. The form without a bank exists only in real time.
CMessageResult MakeNoteChanges(const std::array<double, NOTE_COUNT>& adFreq, int nDevice,
                               std::optional<int> nBank, int nProgram, bool bRealTime = true);
/// Scale/octave tuning, 1-byte (nBytes 1, 08 08) or 2-byte form (nBytes 2,
/// 08 09), for the channels in Channels. Only for a scale that repeats every 12
/// keys by an octave within 0.01 cent and stays within the form's reach of
/// 12-tone equal temperament; otherwise a refusal naming the first key that
/// does not fit.
CMessageResult MakeOctaveTuning(const std::array<double, NOTE_COUNT>& adFreq, int nBytes,
                                ChannelMask Channels, int nDevice, bool bRealTime = false);

/// On channel nChannel (1..16): Tuning Bank Select (RPN 0004) when a bank is
/// given, Tuning Program Change (RPN 0003), then the null RPN, each controller
/// change a message of its own.
CMessageResult MakeTuningSelect(int nChannel, std::optional<int> nBank, int nProgram);
} // namespace quenbar::mts
