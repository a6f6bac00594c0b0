/*
 * Starts jackd on the dummy driver under a unique name and exports that name through environment
 * variables, so later clients in this process and its children find it. It then polls with
 * jack_wait until the server accepts clients or 60 s pass.
 */
#include "CJackServer.h"

#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>

namespace quenbar::jack::test
{
bool CJackServer::Start(const std::string& strFolder, std::string& strError)
{
    // The pid separates concurrent test processes, and the counter separates servers started in
    // one process, e.g. quenbar-test-4711-1, then quenbar-test-4711-2.
    static std::atomic<int> nCount{0};
    m_strName = "quenbar-test-" + std::to_string(::getpid()) + "-" + std::to_string(++nCount);
    ::setenv("JACK_NO_AUDIO_RESERVATION", "1", 1);
    ::setenv("JACK_DEFAULT_SERVER", m_strName.c_str(), 1);
    // No JACK client may start a server of its own by accident.
    ::setenv("JACK_NO_START_SERVER", "1", 1);

    if (!m_Server.Start({"jackd", "-n", m_strName, "-d", "dummy", "-r", std::to_string(SAMPLE_RATE),
                         "-p", "256"},
                        strFolder + "/jackd.log"))
    {
        strError = "cannot start jackd (is the jackd2 package installed?)";
        return false;
    }
    // jack_wait gives up after its own timeout; a loaded machine may need several.
    const auto Deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    // Each round gives jack_wait 5 s of its own and up to 30 s to exit. Checking IsRunning first
    // ends the loop early when jackd has died.
    while (std::chrono::steady_clock::now() < Deadline)
    {
        if (!m_Server.IsRunning())
        {
            strError = "jackd ended at start-up:\n" + m_Server.Log();
            return false;
        }
        CChildProcess Wait;
        int nStatus = -1;
        if (!Wait.Start({"jack_wait", "-w", "-t", "5", "-s", m_strName}, strFolder + "/wait.log"))
        {
            strError = "cannot start jack_wait";
            return false;
        }
        if (Wait.Wait(30.0, nStatus) && nStatus == 0)
            return true;
    }
    strError = "jackd did not take clients within 60 s:\n" + m_Server.Log();
    return false;
}

void CJackServer::Stop()
{
    m_Server.Stop();
}
} // namespace quenbar::jack::test
