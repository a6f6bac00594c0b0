#pragma once
// One JACK MIDI port of this program connected to one port of another
// client: an input that hands every channel message to a receiver on JACK's
// thread, or an output that plays queued messages in the next cycles, as many
// as fit each cycle's buffer. The client survives its server going away
// (jack::CJackClient), which RtMidi's JACK back end does not.

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include <jack/ringbuffer.h>

#include "jack/CJackClient.h"

namespace quenbar::midi
{
class CJackMidiPort
{
public:
    using CReceiver = std::function<void(const unsigned char* pBytes, std::size_t nSize)>;

    CJackMidiPort() = default;
    ~CJackMidiPort();
    CJackMidiPort(const CJackMidiPort&) = delete;
    CJackMidiPort& operator=(const CJackMidiPort&) = delete;

    /// The full names of the MIDI ports of the running server that send
    /// (bSenders) or take MIDI, without the ports of clients whose name starts
    /// with strOwnPrefix (this program's own); empty when no server runs.
    static std::vector<std::string> ListPorts(bool bSenders, const std::string& strOwnPrefix = {});

    /// Listens to the port strSource; fnReceive must outlive the port and not block.
    bool OpenInput(const std::string& strClientName, const std::string& strSource,
                   CReceiver* pReceive, std::string& strError);
    /// Plays to the port strDestination once the connection carries data.
    bool OpenOutput(const std::string& strClientName, const std::string& strDestination,
                    std::string& strError);
    /// Queues one message, waiting while the queue is full; false with strError
    /// when the server went away or the message can never fit a cycle.
    bool Send(const std::vector<std::uint8_t>& Message, std::string& strError);
    /// Waits until every queued message was played in a cycle that has ended.
    bool WaitUntilSent(double dSeconds, std::string& strError);
    void Close();

    bool IsOpen() const { return m_Client.IsOpen(); }
    bool ServerGone() const { return m_Client.ServerGone(); }
    /// Whether the other port is still there (its client may have gone).
    bool PeerThere() const;

private:
    static int Process(jack_nframes_t nFrames, void* pUser);
    bool Open(const std::string& strClientName, bool bInput, const std::string& strPeer,
              std::string& strError);
    bool WaitForCycles(std::uint64_t nCycles, double dSeconds) const;

    jack::CJackClient m_Client;
    jack_port_t* m_pPort = nullptr;
    bool m_bInput = false;
    std::string m_strPeer;
    CReceiver* m_pReceive = nullptr;
    jack_ringbuffer_t* m_pQueue = nullptr;
    std::atomic<std::uint64_t> m_nQueuedBytes{0};
    std::atomic<std::uint64_t> m_nPlayedBytes{0};
    std::atomic<std::uint64_t> m_nCycles{0};
    std::atomic<bool> m_bTooLong{false};
};
} // namespace quenbar::midi
