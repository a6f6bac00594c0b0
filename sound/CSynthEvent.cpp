/*
 * Decodes a three-byte MIDI note-off, note-on or control-change message into a CSynthEvent. It
 * returns false for short input, for any other status, and for a data byte with its top bit set,
 * and it writes the event only when it returns true.
 */
#include "sound/CSynthEvent.h"

namespace quenbar
{
bool CSynthEvent::FromMidi(const unsigned char* pBytes, std::size_t nSize, CSynthEvent& Event)
{
    if (pBytes == nullptr || nSize < 3)
        return false;
    const unsigned nStatus = pBytes[0] & 0xF0u;
    if ((pBytes[1] & 0x80u) != 0 || (pBytes[2] & 0x80u) != 0)
        return false;
    switch (nStatus)
    {
    case 0x80:
        Event.m_eType = EType::NoteOff;
        break;
    case 0x90:
        // Note-on with velocity 0 is the running-status way of saying note-off.
        Event.m_eType = pBytes[2] == 0 ? EType::NoteOff : EType::NoteOn;
        break;
    case 0xB0:
        Event.m_eType = EType::Controller;
        break;
    default:
        return false;
    }
    // The low nibble 0..15 becomes channel 1..16, which leaves 0 free for the editor keyboard.
    Event.m_nChannel = static_cast<std::uint8_t>((pBytes[0] & 0x0Fu) + 1);
    Event.m_nData1 = pBytes[1];
    Event.m_nData2 = pBytes[2];
    Event.m_pTables = nullptr;
    return true;
}
} // namespace quenbar
