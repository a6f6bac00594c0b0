#include "midi/CMidiInput.h"

#include <utility>

#include <rtmidi/RtMidi.h>

namespace quenbar::midi
{
namespace
{
RtMidi::Api ApiOf(EMidiSystem eSystem)
{
    return eSystem == EMidiSystem::JACK ? RtMidi::UNIX_JACK : RtMidi::LINUX_ALSA;
}

// With an error callback set RtMidi reports here instead of throwing, also
// from its own threads; the text of the last error is kept for Open.
void KeepError(RtMidiError::Type eType, const std::string& strText, void* pUser)
{
    if (eType != RtMidiError::WARNING && eType != RtMidiError::DEBUG_WARNING && pUser != nullptr)
        *static_cast<std::string*>(pUser) = strText;
}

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
    for (EMidiSystem eSystem : {EMidiSystem::ALSA, EMidiSystem::JACK})
    {
        try
        {
            std::string strIgnored;
            RtMidiIn Input(ApiOf(eSystem), strClientName);
            Input.setErrorCallback(&KeepError, &strIgnored);
            const unsigned nCount = Input.getPortCount();
            for (unsigned n = 0; n < nCount; ++n)
            {
                CMidiPortInfo Port;
                Port.m_eSystem = eSystem;
                Port.m_nIndex = n;
                Port.m_strName = Input.getPortName(n);
                if (!Port.m_strName.empty())
                    vPorts.push_back(std::move(Port));
            }
        }
        catch (const RtMidiError&)
        {
            // This MIDI system is not there (no sequencer device): it offers no port.
        }
    }
    return vPorts;
}

bool CMidiInput::Open(const CMidiPortInfo& Port)
{
    Close();
    m_strError.clear();
    try
    {
        auto pInput = std::make_unique<RtMidiIn>(ApiOf(Port.m_eSystem), m_strClientName);
        pInput->setErrorCallback(&KeepError, &m_strError);
        const unsigned nCount = pInput->getPortCount();
        unsigned nIndex = nCount;
        for (unsigned n = 0; n < nCount && nIndex == nCount; ++n)
            if (pInput->getPortName(n) == Port.m_strName)
                nIndex = n;
        if (nIndex == nCount)
        {
            m_strError = "The MIDI port " + Port.DisplayName() + " is not there.";
            return false;
        }
        pInput->ignoreTypes(true, true, true);
        pInput->setCallback(&Receive, &m_fnReceive);
        pInput->openPort(nIndex, "MIDI in");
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

void CMidiInput::Close()
{
    if (m_pInput)
    {
        m_pInput->closePort();
        m_pInput.reset();
    }
    m_optPort.reset();
}
} // namespace quenbar::midi
