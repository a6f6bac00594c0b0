#pragma once
// A JACK server of the test's own, on the dummy driver (no sound card), under
// a name no other run uses. Every JACK client the test starts afterwards, in
// the process or as a child, finds it through JACK_DEFAULT_SERVER.

#include <string>

#include "CChildProcess.h"

namespace quenbar::jack::test
{
inline constexpr int SAMPLE_RATE = 48000;

class CJackServer
{
public:
    CJackServer() = default;
    virtual ~CJackServer() { Stop(); }
    CJackServer(const CJackServer&) = delete;
    CJackServer& operator=(const CJackServer&) = delete;

    /// Starts the server with its log in strFolder and waits until it takes
    /// clients. False with strError (the server's own output included).
    bool Start(const std::string& strFolder, std::string& strError);
    void Stop();

    std::string m_strName;
    CChildProcess m_Server;
};
} // namespace quenbar::jack::test
