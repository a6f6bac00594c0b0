#pragma once
// Receives a MIDI keyboard (ALSA sequencer through RtMidi, or JACK) and hands
// every channel message to a receiver. The receiver runs on the MIDI system's
// thread, so it must not block; after Close returns it is no longer called.
// A JACK server that goes away leaves the input closed, never a crash.

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "midi/CMidiPortInfo.h"

class RtMidiIn;

namespace quenbar::midi
{
class CJackMidiPort;
}

namespace quenbar::midi
{
class CMidiInput
{
public:
    using CReceiver = std::function<void(const unsigned char* pBytes, std::size_t nSize)>;

    /// strClientName names this program's client in the MIDI system.
    explicit CMidiInput(CReceiver fnReceive, std::string strClientName = "Quenbar");
    ~CMidiInput();
    CMidiInput(const CMidiInput&) = delete;
    CMidiInput& operator=(const CMidiInput&) = delete;

    /// The ports that send MIDI, in every MIDI system that answers; a system
    /// that is not there (no sequencer device, no JACK server) adds none.
    static std::vector<CMidiPortInfo> ListPorts(const std::string& strClientName = "Quenbar");

    /// Listens to the port of Port's system and name instead of the port open
    /// so far; false with a message in GetError when it cannot (then no port is open).
    bool Open(const CMidiPortInfo& Port);
    /// Stops listening.
    void Close();
    /// The port listened to, if any.
    const std::optional<CMidiPortInfo>& OpenPort() const { return m_optPort; }
    /// False once the port listened to went away (its client or its server);
    /// true while it is there or while no port is open.
    bool PortThere() const;
    const std::string& GetError() const { return m_strError; }

private:
    CReceiver m_fnReceive;
    std::string m_strClientName;
    std::unique_ptr<RtMidiIn> m_pInput;
    std::unique_ptr<CJackMidiPort> m_pJack;
    std::optional<CMidiPortInfo> m_optPort;
    std::string m_strError;
};
} // namespace quenbar::midi
