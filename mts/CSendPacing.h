#pragma once
// How fast MIDI messages leave for a port: after each message a pause as long
// as its bytes take on a MIDI cable, so that a hardware synthesizer behind a
// USB interface takes long system-exclusive dumps one after another instead of
// dropping the ones that arrive while it is still storing a tuning. The tuning
// sender and the MIDI output both pace by it. Header only, so that the MIDI
// ports, which the tool's plugin links on their own, need no library for it.

#include <chrono>
#include <cstddef>

namespace quenbar::mts
{
class CSendPacing
{
public:
    /// Microseconds one byte takes on a MIDI cable (31250 baud, 10 bits a byte).
    static constexpr int CABLE_MICROS_PER_BYTE = 320;

    /// No pause at all: for a sender that paces the messages itself, and for
    /// ports that are no cable (one program to another).
    static CSendPacing Unpaced()
    {
        CSendPacing Pacing;
        Pacing.m_nMicrosPerByte = 0;
        return Pacing;
    }

    /// The pause after a message of nBytes bytes; zero when unpaced.
    std::chrono::microseconds PauseAfter(std::size_t nBytes) const
    {
        return std::chrono::microseconds(static_cast<long long>(m_nMicrosPerByte) *
                                         static_cast<long long>(nBytes));
    }

    /// Pause after each message, per byte of it; 0 sends at once.
    int m_nMicrosPerByte = CABLE_MICROS_PER_BYTE;
};
} // namespace quenbar::mts
