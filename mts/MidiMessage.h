#pragma once
// One MIDI message as the bytes that travel on the wire: a system-exclusive
// message from F0 to F7, or a channel message with its status byte.

#include <cstdint>
#include <vector>

namespace quenbar::mts
{
using CMidiMessage = std::vector<std::uint8_t>;

inline constexpr std::uint8_t SYSEX_START = 0xF0;
inline constexpr std::uint8_t SYSEX_END = 0xF7;
/// Universal system-exclusive IDs: non-real-time and real-time.
inline constexpr std::uint8_t UNIVERSAL_NON_REAL_TIME = 0x7E;
inline constexpr std::uint8_t UNIVERSAL_REAL_TIME = 0x7F;
/// Sub-ID of the tuning messages.
inline constexpr std::uint8_t SUB_ID_TUNING = 0x08;
/// The device ID that addresses every device.
inline constexpr int DEVICE_ALL = 0x7F;
/// Channels one MIDI port reaches.
inline constexpr int PORT_CHANNELS = 16;
} // namespace quenbar::mts
