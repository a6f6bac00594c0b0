#pragma once
// A JACK server of the test's own on the dummy driver (no sound card), under a
// name no other run uses. Every JACK client the test starts afterwards, in
// the process or as a child, finds it through JACK_DEFAULT_SERVER. It can be
// stopped and started again under the same name, as a user's server may be.

#include <string>

#include "CChildProcess.h"

namespace quenbar::test
{
inline constexpr int JACK_SAMPLE_RATE = 48000;
inline constexpr int JACK_PERIOD_FRAMES = 256;

class CJackServer
{
public:
    /// The server's output goes to a log file in strLogFolder.
    explicit CJackServer(std::string strLogFolder);
    virtual ~CJackServer() { Stop(); }
    CJackServer(const CJackServer&) = delete;
    CJackServer& operator=(const CJackServer&) = delete;

    /// Starts the server (a fresh name the first time) and waits until it
    /// takes clients. False with Error(), the server's own output included.
    bool Start(double dTimeoutSeconds = 60.0);
    /// Ends the server by its process id and waits for it.
    void Stop();
    bool IsRunning() { return m_Process.IsRunning(); }
    const std::string& Name() const { return m_strName; }
    const std::string& Error() const { return m_strError; }

private:
    std::string m_strLogFolder;
    std::string m_strName;
    std::string m_strError;
    int m_nStarts = 0;
    CChildProcess m_Process;
};
} // namespace quenbar::test
