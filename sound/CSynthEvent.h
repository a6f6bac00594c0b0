#pragma once
// One instruction to the synthesizer: a note, a controller, or a new set of
// channel tables. Small and trivially copyable so it can cross threads in a
// lock-free queue.

#include <cstddef>
#include <cstdint>

namespace quenbar
{
struct CChannelTables;

inline constexpr int CC_SUSTAIN = 64;
inline constexpr int CC_ALL_SOUND_OFF = 120;
inline constexpr int CC_RESET_CONTROLLERS = 121;
inline constexpr int CC_ALL_NOTES_OFF = 123;

struct CSynthEvent
{
    enum class EType : std::uint8_t
    {
        NoteOn,
        NoteOff,
        Controller,
        Tables,
    };

    EType m_eType = EType::NoteOn;
    std::uint8_t m_nChannel = 0; ///< 0 = editor keyboard, 1..16 = MIDI channel
    std::uint8_t m_nData1 = 0;   ///< note or controller number
    std::uint8_t m_nData2 = 0;   ///< velocity or controller value
    const CChannelTables* m_pTables = nullptr;

    /// Reads a MIDI channel message (note on/off, control change) into an event
    /// on MIDI channel 1..16; false for any other or malformed message.
    static bool FromMidi(const unsigned char* pBytes, std::size_t nSize, CSynthEvent& Event);
};
} // namespace quenbar
