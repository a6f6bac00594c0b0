#include "midi/CMidiOutput.h"

#include <chrono>
#include <thread>

#include <rtmidi/RtMidi.h>

#include "midi/JackServerProbe.h"

namespace quenbar::midi
{
namespace
{
RtMidi::Api ApiOf(EMidiSystem eSystem)
{
    return eSystem == EMidiSystem::ALSA ? RtMidi::LINUX_ALSA : RtMidi::UNIX_JACK;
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

// A sender on one system with errors collected, or null (and strError set)
// when the system cannot be reached at all.
std::unique_ptr<RtMidiOut> MakeSender(EMidiSystem eSystem, const std::string& strClientName,
                                      std::string& strErrors, std::string& strError)
{
    if (eSystem == EMidiSystem::JACK && !JackServerRunning())
    {
        strError = "JACK: no JACK server is running.";
        return nullptr;
    }
    try
    {
        auto pOut = std::make_unique<RtMidiOut>(ApiOf(eSystem), strClientName);
        pOut->setErrorCallback(&CollectError, &strErrors);
        return pOut;
    }
    catch (const RtMidiError& Error)
    {
        strError = SystemName(eSystem) + ": " + Error.getMessage();
        return nullptr;
    }
}

std::vector<EMidiSystem> CompiledSystems()
{
    std::vector<RtMidi::Api> vApis;
    RtMidi::getCompiledApi(vApis);
    std::vector<EMidiSystem> vSystems;
    for (EMidiSystem eSystem : {EMidiSystem::ALSA, EMidiSystem::JACK})
    {
        for (RtMidi::Api eApi : vApis)
        {
            if (eApi == ApiOf(eSystem))
                vSystems.push_back(eSystem);
        }
    }
    return vSystems;
}

std::vector<std::string> PortNames(RtMidiOut& Out)
{
    std::vector<std::string> vstrNames;
    const unsigned int nCount = Out.getPortCount();
    for (unsigned int i = 0; i < nCount; ++i)
        vstrNames.push_back(Out.getPortName(i));
    return vstrNames;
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
    for (EMidiSystem eSystem : CompiledSystems())
    {
        std::string strErrors;
        std::string strError;
        std::unique_ptr<RtMidiOut> pOut = MakeSender(eSystem, m_strClientName, strErrors, strError);
        if (pOut == nullptr)
        {
            m_strWarning += (m_strWarning.empty() ? "" : "\n") + strError;
            continue;
        }
        const std::vector<std::string> vstrNames = PortNames(*pOut);
        if (!strErrors.empty())
            m_strWarning +=
                (m_strWarning.empty() ? "" : "\n") + SystemName(eSystem) + ": " + strErrors;
        for (unsigned int i = 0; i < vstrNames.size(); ++i)
        {
            CMidiPortInfo Port;
            Port.m_eSystem = eSystem;
            Port.m_nIndex = i;
            Port.m_strName = vstrNames[i];
            vPorts.push_back(Port);
        }
    }
    return vPorts;
}

bool CMidiOutput::Open(const CMidiPortInfo& Port, std::string& strError)
{
    Close();
    m_strRtError.clear();
    std::unique_ptr<RtMidiOut> pOut =
        MakeSender(Port.m_eSystem, m_strClientName, m_strRtError, strError);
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
    for (const std::string& strName : PortNames(*m_pOut))
    {
        if (strName == m_Port.m_strName)
            return true;
    }
    return false;
}

bool CMidiOutput::Send(const std::vector<CMidiBytes>& lstMessages, std::string& strError)
{
    if (m_pOut == nullptr)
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
            return Fail(i == 0 ? 0 : i - 1, "the port disappeared.");
        if (i == lstMessages.size())
            break;
        const CMidiBytes& Message = lstMessages[i];
        m_strRtError.clear();
        m_pOut->sendMessage(Message.data(), Message.size());
        if (!m_strRtError.empty())
            return Fail(i, m_strRtError);
        if (m_nMicrosPerByte > 0)
            std::this_thread::sleep_for(std::chrono::microseconds(
                static_cast<long long>(m_nMicrosPerByte) * static_cast<long long>(Message.size())));
    }
    return true;
}

void CMidiOutput::Close()
{
    if (m_pOut != nullptr)
        m_pOut->closePort();
    m_pOut.reset();
}
} // namespace quenbar::midi
