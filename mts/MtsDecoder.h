#pragma once
// Reads tuning messages back: the system-exclusive tuning messages and the
// registered-parameter selects, from a list of messages or from the bytes of
// a .syx file or a live stream. Every length, checksum and value is checked.

#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "mts/MidiMessage.h"

namespace quenbar::mts
{
enum class EDecodedKind
{
    BULK_DUMP,      ///< 08 01
    BANK_DUMP,      ///< 08 04
    NOTE_CHANGE,    ///< 08 02, or 08 07 with a bank
    OCTAVE_1,       ///< 08 08
    OCTAVE_2,       ///< 08 09
    BANK_SELECT,    ///< RPN 0004 data entry on a channel
    PROGRAM_SELECT, ///< RPN 0003 data entry on a channel
    NULL_RPN,       ///< 101 = 7F, 100 = 7F on a channel
    OTHER,          ///< any other message, passed over
};

class CDecodedMessage
{
public:
    virtual ~CDecodedMessage() = default;
    EDecodedKind m_eKind = EDecodedKind::OTHER;
    bool m_bRealTime = false;
    int m_nDevice = -1;
    /// -1 when the message has none.
    int m_nBank = -1;
    int m_nProgram = -1;
    /// The 16 name bytes of a dump, as they stand.
    std::string m_strName;
    /// Keys and their frequencies (Hz); "no change" keys are left out.
    std::vector<std::pair<int, double>> m_lstKeys;
    /// Channel bits of the octave forms (bit c-1 = channel c).
    std::uint16_t m_nChannels = 0;
    /// Octave forms: cents from 12-tone equal temperament for C, C#, ... B.
    std::array<double, 12> m_adCents{};
    /// Selects: the channel (1..16) and the number selected.
    int m_nChannel = 0;
    int m_nValue = -1;
};

class CDecodeResult
{
public:
    virtual ~CDecodeResult() = default;
    bool m_bOk = true;
    /// "Message N: ..." for the first message that is not well formed.
    std::string m_strError;
    std::vector<CDecodedMessage> m_lstMessages;
};

/// Decodes complete messages one by one, keeping the registered-parameter
/// state of every channel across them.
CDecodeResult DecodeMessages(const std::vector<CMidiMessage>& lstMessages);

/// Splits a byte stream (system-exclusive messages and channel messages, with
/// running status) into messages; false with strError at the first byte that
/// breaks the stream.
bool SplitMidiStream(const std::vector<std::uint8_t>& Bytes, std::vector<CMidiMessage>& lstMessages,
                     std::string& strError);

/// SplitMidiStream, then DecodeMessages.
CDecodeResult DecodeMidiStream(const std::vector<std::uint8_t>& Bytes);
} // namespace quenbar::mts
