#pragma once
// A client of a JACK server that survives the server going away. It notes the
// server's shutdown; a client whose server is gone is abandoned, never
// deactivated or closed, because libjack can crash doing either on a dead
// server. Its process function is not called any more once Close returns.

#include <memory>
#include <string>
#include <vector>

#include <jack/jack.h>

namespace quenbar::jack
{
class CJackClient
{
public:
    /// Called on JACK's thread once a cycle while the client is active.
    using CProcess = int (*)(jack_nframes_t nFrames, void* pUser);

    CJackClient();
    ~CJackClient();
    CJackClient(const CJackClient&) = delete;
    CJackClient& operator=(const CJackClient&) = delete;

    /// Opens a client named strName (JACK may add a number) on the running
    /// server, never starting one; fnProcess is called from Activate on.
    /// False with strError when no server takes it.
    bool Open(const std::string& strName, CProcess fnProcess, void* pUser, std::string& strError);
    bool Activate(std::string& strError);
    /// Deactivates and closes the client, or abandons it when its server is gone.
    void Close();

    bool IsOpen() const { return m_pClient != nullptr; }
    /// True once the server has shut the client down; the client is then useless.
    bool ServerGone() const;
    /// JACK's words for the shutdown, "" while the server runs.
    std::string ShutdownReason() const;

    jack_client_t* Handle() const { return m_pClient; }
    /// The full names of the ports of a type ("" for all) and flags, as
    /// the server lists them now; empty when the server is gone.
    std::vector<std::string> Ports(const char* pszType, unsigned long nFlags) const;

    /// Whether a JACK server takes clients right now (a client opened and closed).
    static bool ServerRunning();

    /// What JACK's threads and the owner share; outlives an abandoned client.
    class CShared;

private:
    jack_client_t* m_pClient = nullptr;
    CShared* m_pShared = nullptr;
};
} // namespace quenbar::jack
