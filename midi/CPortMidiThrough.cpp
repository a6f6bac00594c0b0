/*
 * Joins an input port and an output port through a filter. Open makes an unpaced CMidiOutput and a
 * CMidiInput whose callback hands each message to the filter, which writes back through Write.
 * Send failures are stored rather than returned, because Write runs inside the filter's call on
 * the input's thread. OutputThere and Finish report them later.
 */
#include "midi/CPortMidiThrough.h"

#include <vector>

namespace quenbar::midi
{
CPortMidiThrough::CPortMidiThrough(const std::string& strClientName)
    : m_strClientName(strClientName)
{
}

CPortMidiThrough::~CPortMidiThrough()
{
    // The input's thread stops before the output it writes to goes.
    m_pInput.reset();
    m_pOutput.reset();
}

bool CPortMidiThrough::Open(const CMidiPortInfo& Source, const CMidiPortInfo& Destination,
                            IMidiFilter& Filter, std::string& strError)
{
    m_pFilter = &Filter;
    m_pOutput = std::make_unique<CMidiOutput>(m_strClientName);
    // The filter runs on the input's thread, so a pause after each send would delay the handling
    // of the next incoming message.
    m_pOutput->m_Pacing = mts::CSendPacing::Unpaced();
    // Open takes a port of the output's last list.
    (void)m_pOutput->ListPorts();
    if (!m_pOutput->Open(Destination, strError))
        return false;
    // What the filter sends first goes out before any message comes in.
    m_pFilter->Idle(*this);
    m_pInput = std::make_unique<CMidiInput>([this](const unsigned char* pBytes, std::size_t nSize)
                                            { m_pFilter->Process(pBytes, nSize, *this); },
                                            m_strClientName);
    if (!m_pInput->Open(Source))
    {
        strError = m_pInput->GetError();
        return false;
    }
    return true;
}

void CPortMidiThrough::Write(const std::uint8_t* pBytes, std::size_t nSize)
{
    std::string strError;
    if (!m_pOutput->Send({std::vector<std::uint8_t>(pBytes, pBytes + nSize)}, strError))
    {
        // Only the latest failure's text is kept, and the flag stays set, so OutputThere turns
        // false for good.
        m_bSendFailed = true;
        m_strSendError = strError;
    }
}

bool CPortMidiThrough::InputThere() const
{
    return m_pInput != nullptr && m_pInput->PortThere();
}

bool CPortMidiThrough::OutputThere() const
{
    return m_pOutput != nullptr && m_pOutput->IsOpen() && !m_bSendFailed;
}

bool CPortMidiThrough::Finish(double /*dSeconds*/, std::string& strError)
{
    if (m_pInput == nullptr || m_pOutput == nullptr)
        return true;
    // The input is closed first, so no message reaches the filter after its Finish call.
    m_pInput->Close();
    m_pFilter->Finish(*this);
    m_pOutput->Close();
    if (m_bSendFailed)
        strError = m_strSendError;
    return !m_bSendFailed;
}
} // namespace quenbar::midi
