/*
 * Starts a program with posix_spawnp, sending its output and errors to a log file and feeding its
 * input from a pipe or /dev/null. A test can then write to the program, poll it, wait for it or
 * stop it. IsRunning reaps the child with a non-blocking waitpid and latches the end, and Wait and
 * Stop build on it.
 */
#include "CChildProcess.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <iterator>
#include <thread>

extern char** environ;

namespace quenbar::test
{
CChildProcess::~CChildProcess()
{
    Stop();
}

bool CChildProcess::Start(const std::vector<std::string>& vstrArgv, const std::string& strLogPath,
                          bool bStdinPipe)
{
    m_strLogPath = strLogPath;
    // posix_spawnp takes char* arguments, so the strings are copied to get writable buffers, and
    // the list ends with the null entry that exec needs.
    std::vector<std::string> vstrCopy = vstrArgv;
    std::vector<char*> vpszArgv;
    for (std::string& strArg : vstrCopy)
        vpszArgv.push_back(strArg.data());
    vpszArgv.push_back(nullptr);

    int anPipe[2] = {-1, -1};
    // O_CLOEXEC keeps both pipe ends out of the program, and the dup2 action gives it the read end
    // as standard input.
    if (bStdinPipe && ::pipe2(anPipe, O_CLOEXEC) != 0)
        return false;
    posix_spawn_file_actions_t Actions;
    posix_spawn_file_actions_init(&Actions);
    if (bStdinPipe)
        posix_spawn_file_actions_adddup2(&Actions, anPipe[0], STDIN_FILENO);
    else
        posix_spawn_file_actions_addopen(&Actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    // Standard output truncates the log at strLogPath, and standard error duplicates it, so both
    // streams go to one file in order.
    posix_spawn_file_actions_addopen(&Actions, STDOUT_FILENO, strLogPath.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_adddup2(&Actions, STDOUT_FILENO, STDERR_FILENO);
    const int nSpawn =
        posix_spawnp(&m_nPid, vpszArgv[0], &Actions, nullptr, vpszArgv.data(), environ);
    posix_spawn_file_actions_destroy(&Actions);
    // The parent closes its copy of the read end, so once the program exits, a write finds no
    // reader.
    if (bStdinPipe)
    {
        ::close(anPipe[0]);
        m_nStdinFd = anPipe[1];
    }
    if (nSpawn != 0)
    {
        m_nPid = -1;
        return false;
    }
    m_bEnded = false;
    return true;
}

bool CChildProcess::WriteInput(const std::string& strText)
{
    // A program that ended would answer the write with SIGPIPE.
    if (!IsRunning())
        return false;
    std::size_t nDone = 0;
    while (m_nStdinFd >= 0 && nDone < strText.size())
    {
        const ssize_t nWritten =
            ::write(m_nStdinFd, strText.data() + nDone, strText.size() - nDone);
        if (nWritten <= 0)
            return false;
        nDone += static_cast<std::size_t>(nWritten);
    }
    return m_nStdinFd >= 0;
}

bool CChildProcess::IsRunning()
{
    if (m_nPid <= 0 || m_bEnded)
        return false;
    const pid_t nDone = ::waitpid(m_nPid, &m_nStatus, WNOHANG);
    // A child can be reaped only once, so the end is latched and m_nStatus is kept for Wait.
    if (nDone == m_nPid)
        m_bEnded = true;
    return !m_bEnded;
}

bool CChildProcess::Wait(double dSeconds, int& nExitStatus)
{
    const auto Deadline =
        std::chrono::steady_clock::now() + std::chrono::duration<double>(dSeconds);
    while (IsRunning())
    {
        if (std::chrono::steady_clock::now() > Deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    if (m_nPid <= 0)
        return false;
    nExitStatus = WIFEXITED(m_nStatus) ? WEXITSTATUS(m_nStatus) : -1;
    return true;
}

void CChildProcess::Stop()
{
    // Closing standard input first lets a program that reads until end of file exit on its own
    // before it is signalled.
    if (m_nStdinFd >= 0)
    {
        ::close(m_nStdinFd);
        m_nStdinFd = -1;
    }
    if (!IsRunning())
        return;
    ::kill(m_nPid, SIGTERM);
    int nIgnored = 0;
    if (!Wait(10.0, nIgnored))
    {
        ::kill(m_nPid, SIGKILL);
        Wait(10.0, nIgnored);
    }
}

std::string CChildProcess::Log() const
{
    std::ifstream Stream(m_strLogPath, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(Stream), std::istreambuf_iterator<char>());
}
} // namespace quenbar::test
