#include "jack/CJackClient.h"

#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>

namespace quenbar::jack
{
class CJackClient::CShared
{
public:
    std::atomic<bool> m_bServerGone{false};
    std::atomic<bool> m_bDetached{false};
    std::atomic<int> m_nInProcess{0};
    CProcess m_fnProcess = nullptr;
    void* m_pUser = nullptr;
    std::mutex m_Mutex;
    std::string m_strReason;
};

namespace
{
// Clients abandoned after their server went away, with what their threads may
// still touch. Leaking a dead client is deliberate: closing it can crash
// libjack, and the handle costs a few kilobytes. The list is never freed, so
// the handles stay reachable and leak checkers do not report them.
class CAbandoned
{
public:
    std::mutex m_Mutex;
    std::vector<std::pair<jack_client_t*, CJackClient::CShared*>> m_vClients;
};

CAbandoned& Abandoned()
{
    static auto* s_pAbandoned = new CAbandoned;
    return *s_pAbandoned;
}

int Process(jack_nframes_t nFrames, void* pArg)
{
    auto* pShared = static_cast<CJackClient::CShared*>(pArg);
    // Counted before the check, so that Close, which sets the flag and then
    // waits for the count, never returns while the owner's function runs.
    pShared->m_nInProcess.fetch_add(1);
    if (!pShared->m_bDetached.load())
        pShared->m_fnProcess(nFrames, pShared->m_pUser);
    pShared->m_nInProcess.fetch_sub(1);
    return 0;
}

void ServerShutDown(jack_status_t, const char* pszReason, void* pArg)
{
    auto* pShared = static_cast<CJackClient::CShared*>(pArg);
    {
        const std::lock_guard<std::mutex> Lock(pShared->m_Mutex);
        pShared->m_strReason =
            pszReason != nullptr && *pszReason != '\0' ? pszReason : "the server shut down";
    }
    pShared->m_bServerGone.store(true);
}
} // namespace

CJackClient::CJackClient() = default;

CJackClient::~CJackClient()
{
    Close();
}

bool CJackClient::Open(const std::string& strName, CProcess fnProcess, void* pUser,
                       std::string& strError)
{
    Close();
    jack_status_t eStatus{};
    jack_client_t* pClient = jack_client_open(strName.c_str(), JackNoStartServer, &eStatus);
    if (pClient == nullptr)
    {
        strError = (eStatus & JackServerFailed) != 0 || (eStatus & JackServerError) != 0
                       ? "no JACK server is running"
                       : "the JACK server refused the client (status " +
                             std::to_string(static_cast<int>(eStatus)) + ")";
        return false;
    }
    m_pClient = pClient;
    m_pShared = new CShared;
    m_pShared->m_fnProcess = fnProcess;
    m_pShared->m_pUser = pUser;
    jack_on_info_shutdown(m_pClient, &ServerShutDown, m_pShared);
    if (fnProcess != nullptr && jack_set_process_callback(m_pClient, &Process, m_pShared) != 0)
    {
        strError = "the JACK server did not take the process function";
        Close();
        return false;
    }
    return true;
}

bool CJackClient::Activate(std::string& strError)
{
    if (m_pClient == nullptr || ServerGone() || jack_activate(m_pClient) != 0)
    {
        strError = "the JACK client could not be activated";
        return false;
    }
    return true;
}

void CJackClient::Close()
{
    if (m_pClient == nullptr)
        return;
    m_pShared->m_bDetached.store(true);
    if (m_pShared->m_bServerGone.load())
    {
        // No cycle comes any more; one that began before the server went
        // away may still be finishing the owner's function.
        const auto Deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (m_pShared->m_nInProcess.load() != 0 && std::chrono::steady_clock::now() < Deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        CAbandoned& List = Abandoned();
        const std::lock_guard<std::mutex> Lock(List.m_Mutex);
        List.m_vClients.emplace_back(m_pClient, m_pShared);
    }
    else
    {
        // jack_deactivate returns once no cycle runs the process function.
        jack_deactivate(m_pClient);
        jack_client_close(m_pClient);
        delete m_pShared;
    }
    m_pClient = nullptr;
    m_pShared = nullptr;
}

bool CJackClient::ServerGone() const
{
    return m_pShared != nullptr && m_pShared->m_bServerGone.load();
}

std::string CJackClient::ShutdownReason() const
{
    if (m_pShared == nullptr)
        return {};
    const std::lock_guard<std::mutex> Lock(m_pShared->m_Mutex);
    return m_pShared->m_strReason;
}

std::vector<std::string> CJackClient::Ports(const char* pszType, unsigned long nFlags) const
{
    std::vector<std::string> vstrPorts;
    if (m_pClient == nullptr || ServerGone())
        return vstrPorts;
    const char** ppszPorts = jack_get_ports(m_pClient, nullptr, pszType, nFlags);
    if (ppszPorts == nullptr)
        return vstrPorts;
    for (const char** pp = ppszPorts; *pp != nullptr; ++pp)
        vstrPorts.emplace_back(*pp);
    jack_free(static_cast<void*>(ppszPorts));
    return vstrPorts;
}

bool CJackClient::ServerRunning()
{
    CJackClient Probe;
    std::string strIgnored;
    return Probe.Open("quenbar-probe", nullptr, nullptr, strIgnored);
}
} // namespace quenbar::jack
