/*
 * Runs a private jackd for tests. UseFreshName makes a name unique to this process and puts it in
 * JACK_DEFAULT_SERVER, where Start and the test's clients find it, so it is called before Start.
 * Start spawns jackd with the dummy driver, sends its output to a log under /tmp, and polls until
 * a probe client connects, the process ends or time runs out. Stop asks the process to end with
 * SIGTERM and kills it if it has not exited after about ten seconds; the destructor stops the
 * server and removes the log.
 */
#include "CJackServer.h"

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <jack/jack.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace quenbar::test
{
namespace
{
// The probe never starts a server itself, so success means the spawned server is up.
bool ServerAnswers()
{
    jack_status_t eStatus{};
    jack_client_t* pClient = jack_client_open("quenbar-probe", JackNoStartServer, &eStatus);
    if (pClient == nullptr)
        return false;
    jack_client_close(pClient);
    return true;
}

std::string ReadFile(const std::string& strPath)
{
    std::ifstream File(strPath);
    std::ostringstream Text;
    Text << File.rdbuf();
    return Text.str();
}

// libjack prints to stderr on every failed connection while we poll.
void Quiet(const char*) {}
} // namespace

// Names look like quenbar-test-<pid>-<n>: the pid separates processes running at the same time,
// the counter separates calls within one process.
std::string CJackServer::UseFreshName()
{
    static int s_nCount = 0;
    const std::string strName =
        "quenbar-test-" + std::to_string(::getpid()) + "-" + std::to_string(++s_nCount);
    ::setenv("JACK_DEFAULT_SERVER", strName.c_str(), 1);
    return strName;
}

CJackServer::~CJackServer()
{
    Stop();
    ForgetLog();
}

bool CJackServer::Start(double dTimeoutSeconds)
{
    Stop();
    jack_set_error_function(&Quiet);
    jack_set_info_function(&Quiet);
    const char* pszName = std::getenv("JACK_DEFAULT_SERVER");
    // Without the variable the server is named "default" and logs to /tmp/default.log.
    const std::string strName = pszName != nullptr ? pszName : "default";
    m_strLog = "/tmp/" + strName + ".log";

    // The child gets the current environment plus JACK_NO_AUDIO_RESERVATION=1; the char pointers
    // point into vEnv, which stays alive past the spawn.
    std::vector<std::string> vEnv;
    for (char** p = environ; *p != nullptr; ++p)
        vEnv.emplace_back(*p);
    vEnv.emplace_back("JACK_NO_AUDIO_RESERVATION=1");
    std::vector<char*> vEnvPointers;
    for (std::string& strVar : vEnv)
        vEnvPointers.push_back(strVar.data());
    vEnvPointers.push_back(nullptr);

    // No realtime scheduling, the chosen server name, and the dummy driver at 48000 Hz with
    // 256-frame periods.
    std::vector<std::string> vArgs = {"jackd", "--no-realtime", "-n", strName, "-d", "dummy",
                                      "-r",    "48000",         "-p", "256"};
    std::vector<char*> vArgPointers;
    for (std::string& strArg : vArgs)
        vArgPointers.push_back(strArg.data());
    vArgPointers.push_back(nullptr);

    posix_spawn_file_actions_t Actions;
    posix_spawn_file_actions_init(&Actions);
    // The log is truncated on each start and stderr is duplicated onto it, so error messages can
    // carry everything the server printed.
    posix_spawn_file_actions_addopen(&Actions, STDOUT_FILENO, m_strLog.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_adddup2(&Actions, STDOUT_FILENO, STDERR_FILENO);
    const int nResult =
        posix_spawnp(&m_nPid, "jackd", &Actions, nullptr, vArgPointers.data(), vEnvPointers.data());
    posix_spawn_file_actions_destroy(&Actions);
    if (nResult != 0)
    {
        m_nPid = 0;
        m_strError = "jackd could not be started (is the jackd2 package installed?)";
        return false;
    }

    const auto Deadline =
        std::chrono::steady_clock::now() + std::chrono::duration<double>(dTimeoutSeconds);
    // Each 50 ms round tries a connection, then checks without blocking whether jackd already
    // exited, so an early failure returns at once with its log instead of waiting out the timeout.
    while (std::chrono::steady_clock::now() < Deadline)
    {
        if (ServerAnswers())
            return true;
        int nStatus = 0;
        if (::waitpid(m_nPid, &nStatus, WNOHANG) == m_nPid)
        {
            m_nPid = 0;
            m_strError = "jackd ended at once:\n" + ReadFile(m_strLog);
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    m_strError = "jackd did not answer within the time allowed:\n" + ReadFile(m_strLog);
    // On timeout the process that never answered is ended before returning false.
    Stop();
    return false;
}

void CJackServer::Stop()
{
    // With no process, Stop does nothing, so calling it twice or before Start is fine.
    if (m_nPid <= 0)
        return;
    ::kill(m_nPid, SIGTERM);
    // Give it ten seconds to shut down cleanly, then end it.
    for (int i = 0; i < 200; ++i)
    {
        if (::waitpid(m_nPid, nullptr, WNOHANG) == m_nPid)
        {
            m_nPid = 0;
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    ::kill(m_nPid, SIGKILL);
    ::waitpid(m_nPid, nullptr, 0);
    // The blocking waitpid after SIGKILL has reaped the child, so the pid is cleared only once it
    // is gone.
    m_nPid = 0;
}

void CJackServer::ForgetLog()
{
    // Runs only from the destructor; a later Start reuses and truncates the same path.
    if (!m_strLog.empty())
        ::unlink(m_strLog.c_str());
}
} // namespace quenbar::test
