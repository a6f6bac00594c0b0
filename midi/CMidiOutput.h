#pragma once
// Sends MIDI messages to an output port of the ALSA sequencer (through RtMidi)
// or JACK. Every failure comes back as a message: no MIDI system, a port that
// cannot be opened, a port or a JACK server that disappears while messages
// are on their way.
// Messages are paced at the speed of a MIDI cable (CSendPacing), so hardware
// synthesizers behind a USB interface take long system-exclusive dumps one
// after another.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "midi/CMidiPortInfo.h"
#include "mts/CSendPacing.h"

class RtMidiOut;

namespace quenbar::midi
{
class CJackMidiPort;

using CMidiBytes = std::vector<std::uint8_t>;

class CMidiOutput
{
public:
    /// strClientName is the name other programs see for this sender.
    explicit CMidiOutput(std::string strClientName = "Quenbar");
    virtual ~CMidiOutput();
    CMidiOutput(const CMidiOutput&) = delete;
    CMidiOutput& operator=(const CMidiOutput&) = delete;

    /// Output ports of every MIDI system that runs here, ALSA's first, without
    /// the ports of this program's own clients (their names begin with the
    /// client name given), so that nothing is sent to itself. A system that is
    /// not running lists nothing; m_strWarning then says why.
    std::vector<CMidiPortInfo> ListPorts();

    /// Opens a port of the last list; false with strError.
    bool Open(const CMidiPortInfo& Port, std::string& strError);
    /// Sends the messages in order, paced; false with strError when the port
    /// went away or the system refused, naming how many were sent.
    bool Send(const std::vector<CMidiBytes>& lstMessages, std::string& strError);
    void Close();
    bool IsOpen() const { return m_pOut != nullptr || m_pJack != nullptr; }

    /// The pause after each message; a cable's speed unless changed.
    mts::CSendPacing m_Pacing;
    /// Why a MIDI system listed no ports, when it could not be reached.
    std::string m_strWarning;

private:
    bool PortStillThere();
    bool OpenJack(const CMidiPortInfo& Port, std::string& strError);
    /// Sends one message; false with strError.
    bool SendOne(const CMidiBytes& Message, std::string& strError);

    std::string m_strClientName;
    std::unique_ptr<RtMidiOut> m_pOut;
    std::unique_ptr<CJackMidiPort> m_pJack;
    CMidiPortInfo m_Port;
    /// What RtMidi reported through its error callback since it was last read.
    std::string m_strRtError;
};
} // namespace quenbar::midi
