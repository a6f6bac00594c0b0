#pragma once
// One contiguous range of MIDI channels, 1..65535, with its text form "a" or "a-b".

#include <string>

namespace quenbar
{
inline constexpr int MAX_MIDI_CHANNEL = 65535;
/// What the editor and the tool answer to a channel text they refuse.
inline constexpr char CHANNEL_SYNTAX_ERROR[] = "Syntax error in MIDI channels assignment.";

class CChannelRange
{
public:
    CChannelRange() = default;
    CChannelRange(int nFirst, int nLast) : m_nFirst(nFirst), m_nLast(nLast) {}
    virtual ~CChannelRange() = default;
    CChannelRange(const CChannelRange&) = default;
    CChannelRange& operator=(const CChannelRange&) = default;

    /// Reads one piece such as "9" or "1-4" (white space anywhere is dropped).
    /// False, with both fields 0, when it is no valid range. Sets no message.
    bool Parse(std::string strText);
    /// "9" for a single channel, "1-4" for a range.
    std::string ToText() const;

    bool operator==(const CChannelRange&) const = default;

    int m_nFirst = 0;
    int m_nLast = 0;
};
} // namespace quenbar
