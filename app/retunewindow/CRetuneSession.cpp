#include "app/retunewindow/CRetuneSession.h"

#include <exception>

#include "midi/OpenMidiThrough.h"

namespace quenbar
{
namespace
{
/// How long a session dropped without Finish waits for its last messages.
constexpr double DROP_FINISH_SECONDS = 1.0;
} // namespace

CRetuneSession::CRetuneSession(const retune::CRetuneSettings& Settings)
    : m_pEngine(std::make_unique<retune::CRetuneEngine>(Settings)), m_Filter(*m_pEngine)
{
}

CRetuneSession::~CRetuneSession()
{
    std::string strIgnored;
    // Nobody is left to read a failure here; the notes are ended all the same.
    Finish(DROP_FINISH_SECONDS, strIgnored);
}

std::unique_ptr<CRetuneSession>
CRetuneSession::Open(const retune::CRetuneSettings& Settings, const CChannelTables& Tables,
                     const std::string& strIn, const std::string& strOut, std::string& strError)
{
    std::unique_ptr<CRetuneSession> pSession(new CRetuneSession(Settings));
    pSession->m_pEngine->PublishTables(Tables);
    std::string strWarning;
    try
    {
        pSession->m_pThrough = midi::OpenMidiThrough(CLIENT_NAME, strIn, strOut, pSession->m_Filter,
                                                     pSession->m_strInName, pSession->m_strOutName,
                                                     strError, strWarning);
    }
    catch (const std::exception& Error)
    {
        // RtMidi reports a MIDI system that refuses by throwing.
        strError = Error.what();
    }
    if (!pSession->m_pThrough)
    {
        if (!strWarning.empty())
            strError += " (" + strWarning + ")";
        return nullptr;
    }
    return pSession;
}

void CRetuneSession::Publish(const CChannelTables& Tables)
{
    m_pEngine->PublishTables(Tables);
}

bool CRetuneSession::Finish(double dSeconds, std::string& strError)
{
    if (!m_pThrough)
        return true;
    const bool bSent = m_pThrough->Finish(dSeconds, strError);
    m_pThrough.reset();
    return bSent;
}
} // namespace quenbar
