#include "CJackServer.h"

#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <utility>

namespace quenbar::test
{
CJackServer::CJackServer(std::string strLogFolder) : m_strLogFolder(std::move(strLogFolder)) {}

bool CJackServer::Start(double dTimeoutSeconds)
{
    Stop();
    if (m_strName.empty())
    {
        static std::atomic<int> s_nCount{0};
        m_strName = "quenbar-test-" + std::to_string(::getpid()) + "-" + std::to_string(++s_nCount);
    }
    ::setenv("JACK_NO_AUDIO_RESERVATION", "1", 1);
    ::setenv("JACK_DEFAULT_SERVER", m_strName.c_str(), 1);
    // No JACK client may start a server of its own by accident.
    ::setenv("JACK_NO_START_SERVER", "1", 1);

    // Synchronous mode: the server waits for a client that is late (a loaded
    // machine, a sanitizer build) instead of passing on a buffer it has not
    // filled; the dummy driver has no hardware clock to miss. Up to 200 ms:
    // a client that ended without closing stalls every cycle that long
    // until the server has removed it.
    const std::string strLog = m_strLogFolder + "/jackd-" + std::to_string(++m_nStarts) + ".log";
    if (!m_Process.Start({"jackd", "--no-realtime", "--sync", "-t", "200", "-n", m_strName, "-d",
                          "dummy", "-r", std::to_string(JACK_SAMPLE_RATE), "-p",
                          std::to_string(JACK_PERIOD_FRAMES)},
                         strLog))
    {
        m_strError = "cannot start jackd (is the jackd2 package installed?)";
        return false;
    }
    // jack_wait gives up after its own time limit; a loaded machine may need several.
    const auto Deadline =
        std::chrono::steady_clock::now() + std::chrono::duration<double>(dTimeoutSeconds);
    while (std::chrono::steady_clock::now() < Deadline)
    {
        if (!m_Process.IsRunning())
        {
            m_strError = "jackd ended at start-up:\n" + m_Process.Log();
            return false;
        }
        CChildProcess Wait;
        int nStatus = -1;
        if (!Wait.Start({"jack_wait", "-w", "-t", "5", "-s", m_strName},
                        m_strLogFolder + "/jack_wait.log"))
        {
            m_strError = "cannot start jack_wait (is the jackd2 package installed?)";
            return false;
        }
        if (Wait.Wait(30.0, nStatus) && nStatus == 0)
            return true;
    }
    m_strError = "jackd did not take clients in time:\n" + m_Process.Log();
    Stop();
    return false;
}

void CJackServer::Stop()
{
    m_Process.Stop();
}
} // namespace quenbar::test
