/*
 * Lists and opens MIDI input ports of two systems behind one receiver: the ALSA sequencer through
 * RtMidi, and JACK through CJackMidiPort. Open chooses the back end by the port's system, looks
 * the port up again by name, and keeps only one of m_pInput or m_pJack. Both feed m_fnReceive,
 * RtMidi through the Receive trampoline. m_optPort records what is open for PortThere.
 */
#include "midi/CMidiInput.h"

#include <algorithm>
#include <utility>

#include <rtmidi/RtMidi.h>

#include "midi/CJackMidiPort.h"

namespace quenbar::midi
{
namespace
{
// With an error callback set RtMidi reports here instead of throwing, also
// from its own threads; the text of the last error is kept for Open.
void KeepError(RtMidiError::Type eType, const std::string& strText, void* pUser)
{
    // Warnings are ignored; each error overwrites the text kept before it.
    if (eType != RtMidiError::WARNING && eType != RtMidiError::DEBUG_WARNING && pUser != nullptr)
        *static_cast<std::string*>(pUser) = strText;
}

// The timestamp is unused, and empty messages never reach the receiver.
void Receive(double, std::vector<unsigned char>* pMessage, void* pUser)
{
    if (pMessage == nullptr || pMessage->empty())
        return;
    (*static_cast<CMidiInput::CReceiver*>(pUser))(pMessage->data(), pMessage->size());
}
} // namespace

CMidiInput::CMidiInput(CReceiver fnReceive, std::string strClientName)
    : m_fnReceive(std::move(fnReceive)), m_strClientName(std::move(strClientName))
{
}

CMidiInput::~CMidiInput()
{
    Close();
}

std::vector<CMidiPortInfo> CMidiInput::ListPorts(const std::string& strClientName)
{
    std::vector<CMidiPortInfo> vPorts;
    try
    {
        std::string strIgnored;
        RtMidiIn Input(RtMidi::LINUX_ALSA, strClientName);
        // After construction errors go to a discarded string instead of being thrown; a
        // constructor failure still throws and is caught below.
        Input.setErrorCallback(&KeepError, &strIgnored);
        const unsigned nCount = Input.getPortCount();
        for (unsigned n = 0; n < nCount; ++n)
        {
            CMidiPortInfo Port;
            Port.m_eSystem = EMidiSystem::ALSA;
            Port.m_nIndex = n;
            Port.m_strName = Input.getPortName(n);
            // Ports with empty names are skipped, but m_nIndex keeps RtMidi's numbering, so
            // indexes may have gaps.
            if (!Port.m_strName.empty())
                vPorts.push_back(std::move(Port));
        }
    }
    catch (const RtMidiError&)
    {
        // No sequencer device: ALSA offers no port.
    }
    // JACK ports are numbered from 0 in list order on their own; Open finds them by name.
    unsigned nIndex = 0;
    for (std::string& strName : CJackMidiPort::ListPorts(true))
    {
        CMidiPortInfo Port;
        Port.m_eSystem = EMidiSystem::JACK;
        Port.m_nIndex = nIndex++;
        Port.m_strName = std::move(strName);
        vPorts.push_back(std::move(Port));
    }
    return vPorts;
}

bool CMidiInput::Open(const CMidiPortInfo& Port)
{
    Close();
    m_strError.clear();
    if (Port.m_eSystem == EMidiSystem::JACK)
    {
        const std::vector<std::string> vstrPorts = CJackMidiPort::ListPorts(true);
        if (std::find(vstrPorts.begin(), vstrPorts.end(), Port.m_strName) == vstrPorts.end())
        {
            m_strError = "The MIDI port " + Port.DisplayName() + " is not there.";
            return false;
        }
        auto pJack = std::make_unique<CJackMidiPort>();
        std::string strError;
        // The receiver's address is handed over; the destructor's Close ends the JACK port before
        // m_fnReceive is destroyed.
        if (!pJack->OpenInput(m_strClientName, Port.m_strName, &m_fnReceive, strError))
        {
            m_strError = "The MIDI port " + Port.DisplayName() + " did not open: " + strError + ".";
            return false;
        }
        m_pJack = std::move(pJack);
        m_optPort = Port;
        return true;
    }
    try
    {
        auto pInput = std::make_unique<RtMidiIn>(RtMidi::LINUX_ALSA, m_strClientName);
        pInput->setErrorCallback(&KeepError, &m_strError);
        const unsigned nCount = pInput->getPortCount();
        unsigned nIndex = nCount;
        // Takes the first port with the name; the loop ends as soon as nIndex changes.
        for (unsigned n = 0; n < nCount && nIndex == nCount; ++n)
            if (pInput->getPortName(n) == Port.m_strName)
                nIndex = n;
        if (nIndex == nCount)
        {
            m_strError = "The MIDI port " + Port.DisplayName() + " is not there.";
            return false;
        }
        // Drops system-exclusive, timing and active-sensing messages, like the channel-only filter
        // on the JACK side.
        pInput->ignoreTypes(true, true, true);
        pInput->setCallback(&Receive, &m_fnReceive);
        pInput->openPort(nIndex, "MIDI in");
        // With an error callback set RtMidi may fail without throwing, so the port is checked, and
        // the text KeepError kept is preferred.
        if (!pInput->isPortOpen())
        {
            if (m_strError.empty())
                m_strError = "The MIDI port " + Port.DisplayName() + " did not open.";
            return false;
        }
        m_pInput = std::move(pInput);
        m_optPort = Port;
        return true;
    }
    catch (const RtMidiError& Error)
    {
        m_strError = Error.getMessage();
        return false;
    }
}

bool CMidiInput::PortThere() const
{
    if (m_pJack)
        return m_pJack->PeerThere();
    // With nothing open there is nothing to miss.
    if (!m_optPort)
        return true;
    // Lists under a separate client name, then matches system and name rather than index.
    const std::vector<CMidiPortInfo> vPorts = ListPorts(m_strClientName + " list");
    return std::any_of(vPorts.begin(), vPorts.end(),
                       [this](const CMidiPortInfo& Port) {
                           return Port.m_eSystem == m_optPort->m_eSystem &&
                                  Port.m_strName == m_optPort->m_strName;
                       });
}

void CMidiInput::Close()
{
    // A JACK client whose server went away is abandoned, not closed.
    m_pJack.reset();
    if (m_pInput)
    {
        m_pInput->closePort();
        m_pInput.reset();
    }
    m_optPort.reset();
}
} // namespace quenbar::midi
