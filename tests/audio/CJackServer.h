#pragma once
// A JACK server with the dummy driver for one test: its own name, started and
// waited for by polling, stopped by its process id.

#include <string>

#include <sys/types.h>

namespace quenbar::test
{
class CJackServer
{
public:
    /// A fresh server name for this process; clients of this process find it
    /// through JACK_DEFAULT_SERVER, which this sets.
    static std::string UseFreshName();

    CJackServer() = default;
    ~CJackServer();
    CJackServer(const CJackServer&) = delete;
    CJackServer& operator=(const CJackServer&) = delete;

    /// Starts `jackd -d dummy` at 48 kHz with 256-frame periods under the
    /// current name and waits until a client can connect. False with a
    /// message (and the server's own output) in Error() when it does not come up.
    bool Start(double dTimeoutSeconds = 30.0);
    /// Ends the server and waits for it.
    void Stop();
    bool IsRunning() const { return m_nPid > 0; }
    const std::string& Error() const { return m_strError; }

private:
    void ForgetLog();

    pid_t m_nPid = 0;
    std::string m_strLog;
    std::string m_strError;
};
} // namespace quenbar::test
