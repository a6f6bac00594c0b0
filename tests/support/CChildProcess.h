#pragma once
// A program a test starts: its output goes to a log file, it can
// be waited for with a time limit and is stopped by its own process id.

#include <sys/types.h>

#include <string>
#include <vector>

namespace quenbar::test
{
class CChildProcess
{
public:
    CChildProcess() = default;
    virtual ~CChildProcess();
    CChildProcess(const CChildProcess&) = delete;
    CChildProcess& operator=(const CChildProcess&) = delete;

    /// Starts vstrArgv[0] (looked up in PATH) with stdout and stderr going to
    /// strLogPath. With bStdinPipe its standard input is a pipe that stays open
    /// until Stop, for programs that end at the end of their input. False when
    /// it cannot start.
    bool Start(const std::vector<std::string>& vstrArgv, const std::string& strLogPath,
               bool bStdinPipe = false);
    /// Writes strText to the standard input pipe of a program started with
    /// one; false when there is none or the program no longer reads it.
    bool WriteInput(const std::string& strText);
    /// True while it runs; reaps it once it has ended.
    bool IsRunning();
    /// Waits up to dSeconds for it to end; true with its exit status when it did.
    bool Wait(double dSeconds, int& nExitStatus);
    /// SIGTERM, then SIGKILL after a grace time; reaps it.
    void Stop();
    /// What it wrote so far.
    std::string Log() const;

    pid_t m_nPid = -1;

private:
    std::string m_strLogPath;
    int m_nStdinFd = -1;
    bool m_bEnded = false;
    int m_nStatus = 0;
};
} // namespace quenbar::test
