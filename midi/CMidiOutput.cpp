#include "midi/CMidiOutput.h"

#include <algorithm>
#include <chrono>
#include <thread>

#include <rtmidi/RtMidi.h>

#include "jack/CJackClient.h"
#include "midi/CJackMidiPort.h"

namespace quenbar::midi
{
namespace
{
// Time for the messages on their way to leave through the JACK server.
constexpr double JACK_DRAIN_SECONDS = 30.0;

// Whether a listed port belongs to a client of this program: its client name
// is the program's own, maybe with a suffix the MIDI system added.
bool IsOwnPort(const std::string& strPort, const std::string& strClientName)
{
    if (strPort.rfind(strClientName, 0) != 0)
        return false;
    const char cNext = strPort.size() > strClientName.size() ? strPort[strClientName.size()] : '\0';
    return cNext == ':' || cNext == ' ' || cNext == '-';
}

// RtMidi reports through this instead of throwing once it is set; the text
// waits in the output object until the operation that caused it reads it.
void CollectError(RtMidiError::Type /*eType*/, const std::string& strText, void* pUserData)
{
    auto& strErrors = *static_cast<std::string*>(pUserData);
    if (!strErrors.empty())
        strErrors += ' ';
    strErrors += strText;
}

std::vector<std::string> PortNames(RtMidiOut& Out)
{
    std::vector<std::string> vstrNames;
    const unsigned int nCount = Out.getPortCount();
    for (unsigned int i = 0; i < nCount; ++i)
        vstrNames.push_back(Out.getPortName(i));
    return vstrNames;
}

// An ALSA sender with errors collected, or null (and strError set) when the
// sequencer cannot be reached at all.
std::unique_ptr<RtMidiOut> MakeAlsaSender(const std::string& strClientName, std::string& strErrors,
                                          std::string& strError)
{
    try
    {
        auto pOut = std::make_unique<RtMidiOut>(RtMidi::LINUX_ALSA, strClientName);
        pOut->setErrorCallback(&CollectError, &strErrors);
        return pOut;
    }
    catch (const RtMidiError& Error)
    {
        strError = SystemName(EMidiSystem::ALSA) + ": " + Error.getMessage();
        return nullptr;
    }
}

// ALSA where RtMidi was built with it; JACK always, through libjack.
std::vector<EMidiSystem> AvailableSystems()
{
    std::vector<RtMidi::Api> vApis;
    RtMidi::getCompiledApi(vApis);
    std::vector<EMidiSystem> vSystems;
    if (std::find(vApis.begin(), vApis.end(), RtMidi::LINUX_ALSA) != vApis.end())
        vSystems.push_back(EMidiSystem::ALSA);
    vSystems.push_back(EMidiSystem::JACK);
    return vSystems;
}

// The ports of one system; false with strWarning when it cannot be reached.
bool SystemPorts(EMidiSystem eSystem, const std::string& strClientName,
                 std::vector<std::string>& vstrNames, std::string& strWarning)
{
    if (eSystem == EMidiSystem::JACK)
    {
        if (!jack::CJackClient::ServerRunning())
        {
            strWarning = "JACK: no JACK server is running.";
            return false;
        }
        vstrNames = CJackMidiPort::ListPorts(false);
        return true;
    }
    std::string strErrors;
    std::unique_ptr<RtMidiOut> pOut = MakeAlsaSender(strClientName, strErrors, strWarning);
    if (pOut == nullptr)
        return false;
    vstrNames = PortNames(*pOut);
    if (!strErrors.empty())
        strWarning = SystemName(eSystem) + ": " + strErrors;
    return true;
}

} // namespace

CMidiOutput::CMidiOutput(std::string strClientName) : m_strClientName(std::move(strClientName)) {}

CMidiOutput::~CMidiOutput()
{
    Close();
}

std::vector<CMidiPortInfo> CMidiOutput::ListPorts()
{
    m_strWarning.clear();
    std::vector<CMidiPortInfo> vPorts;
    for (EMidiSystem eSystem : AvailableSystems())
    {
        std::vector<std::string> vstrNames;
        std::string strWarning;
        const bool bReached = SystemPorts(eSystem, m_strClientName, vstrNames, strWarning);
        if (!strWarning.empty())
            m_strWarning += (m_strWarning.empty() ? "" : "\n") + strWarning;
        if (!bReached)
            continue;
        for (unsigned int i = 0; i < vstrNames.size(); ++i)
        {
            if (IsOwnPort(vstrNames[i], m_strClientName))
                continue;
            CMidiPortInfo Port;
            Port.m_eSystem = eSystem;
            Port.m_nIndex = i;
            Port.m_strName = vstrNames[i];
            vPorts.push_back(Port);
        }
    }
    return vPorts;
}

bool CMidiOutput::OpenJack(const CMidiPortInfo& Port, std::string& strError)
{
    if (!jack::CJackClient::ServerRunning())
    {
        strError = "JACK: no JACK server is running.";
        return false;
    }
    const std::vector<std::string> vstrNames = CJackMidiPort::ListPorts(false);
    if (std::find(vstrNames.begin(), vstrNames.end(), Port.m_strName) == vstrNames.end())
    {
        strError = "The MIDI port \"" + Port.DisplayName() + "\" is no longer there.";
        return false;
    }
    auto pJack = std::make_unique<CJackMidiPort>();
    std::string strWhy;
    if (!pJack->OpenOutput(m_strClientName, Port.m_strName, strWhy))
    {
        strError =
            "The MIDI port \"" + Port.DisplayName() + "\" could not be opened: " + strWhy + ".";
        return false;
    }
    m_pJack = std::move(pJack);
    m_Port = Port;
    return true;
}

bool CMidiOutput::Open(const CMidiPortInfo& Port, std::string& strError)
{
    Close();
    if (Port.m_eSystem == EMidiSystem::JACK)
        return OpenJack(Port, strError);
    m_strRtError.clear();
    std::unique_ptr<RtMidiOut> pOut = MakeAlsaSender(m_strClientName, m_strRtError, strError);
    if (pOut == nullptr)
        return false;
    // Ports come and go: look the name up again rather than trust the index.
    const std::vector<std::string> vstrNames = PortNames(*pOut);
    unsigned int nIndex = 0;
    while (nIndex < vstrNames.size() && vstrNames[nIndex] != Port.m_strName)
        ++nIndex;
    if (nIndex == vstrNames.size())
    {
        strError = "The MIDI port \"" + Port.DisplayName() + "\" is no longer there.";
        return false;
    }
    pOut->openPort(nIndex, "out");
    if (!pOut->isPortOpen() || !m_strRtError.empty())
    {
        strError = "The MIDI port \"" + Port.DisplayName() + "\" could not be opened: " +
                   (m_strRtError.empty() ? std::string("no reason given.") : m_strRtError);
        return false;
    }
    m_pOut = std::move(pOut);
    m_Port = Port;
    return true;
}

bool CMidiOutput::PortStillThere()
{
    if (m_pJack != nullptr)
        return m_pJack->PeerThere();
    for (const std::string& strName : PortNames(*m_pOut))
    {
        if (strName == m_Port.m_strName)
            return true;
    }
    return false;
}

bool CMidiOutput::Send(const std::vector<CMidiBytes>& lstMessages, std::string& strError)
{
    if (!IsOpen())
    {
        strError = "No MIDI port is open.";
        return false;
    }
    const auto Fail = [&](std::size_t nSent, const std::string& strWhy)
    {
        strError = "Sending to the MIDI port \"" + m_Port.DisplayName() + "\" stopped after " +
                   std::to_string(nSent) + " of " + std::to_string(lstMessages.size()) +
                   " message(s): " + strWhy;
        return false;
    };
    for (std::size_t i = 0; i <= lstMessages.size(); ++i)
    {
        // The check after the last pause catches a port that went away while
        // the last message was on its way.
        if (!PortStillThere())
            return Fail(i == 0 ? 0 : i - 1, m_pJack != nullptr && m_pJack->ServerGone()
                                                ? "the JACK server went away."
                                                : "the port disappeared.");
        if (i == lstMessages.size())
            break;
        const CMidiBytes& Message = lstMessages[i];
        std::string strWhy;
        if (!SendOne(Message, strWhy))
            return Fail(i, strWhy);
        const std::chrono::microseconds Pause = m_Pacing.PauseAfter(Message.size());
        if (Pause.count() > 0)
            std::this_thread::sleep_for(Pause);
    }
    // The queued messages have left once the JACK server played them.
    std::string strWhy;
    if (m_pJack != nullptr && !m_pJack->WaitUntilSent(JACK_DRAIN_SECONDS, strWhy))
        return Fail(lstMessages.size(), strWhy);
    if (m_pJack != nullptr && !m_pJack->PeerThere())
        return Fail(lstMessages.size(), "the port disappeared.");
    return true;
}

bool CMidiOutput::SendOne(const CMidiBytes& Message, std::string& strError)
{
    if (m_pJack != nullptr)
        return m_pJack->Send(Message, strError);
    m_strRtError.clear();
    m_pOut->sendMessage(Message.data(), Message.size());
    strError = m_strRtError;
    return m_strRtError.empty();
}

void CMidiOutput::Close()
{
    // A JACK client whose server went away is abandoned, not closed.
    m_pJack.reset();
    if (m_pOut != nullptr)
        m_pOut->closePort();
    m_pOut.reset();
}
} // namespace quenbar::midi
