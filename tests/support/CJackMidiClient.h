#pragma once
// The test's own JACK MIDI client: an input that records every byte it
// receives and an output that plays what the test queues, as many messages
// as fit each cycle. The JACK thread and the test thread meet only through
// lock-free ring buffers. It survives its server going away.

#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

#include <jack/ringbuffer.h>

#include "jack/CJackClient.h"

namespace quenbar::test
{
class CJackMidiClient
{
public:
    CJackMidiClient() = default;
    virtual ~CJackMidiClient() { Close(); }
    CJackMidiClient(const CJackMidiClient&) = delete;
    CJackMidiClient& operator=(const CJackMidiClient&) = delete;

    /// Opens the client with a MIDI input "in" and a MIDI output "out" and
    /// activates it. False with strError.
    bool Open(const std::string& strName, std::string& strError);
    void Close();

    /// "NAME:in" and "NAME:out".
    std::string InputPort() const;
    std::string OutputPort() const;

    bool Connect(const std::string& strFrom, const std::string& strTo);
    /// Full names of the ports whose name holds strPart: MIDI or audio,
    /// inputs or outputs.
    std::vector<std::string> FindPorts(const std::string& strPart, bool bMidi, bool bInput) const;

    /// Every byte received so far (all events one after another).
    std::vector<std::uint8_t> Received();
    /// Waits up to dSeconds until at least nBytes were received.
    bool WaitForBytes(std::size_t nBytes, double dSeconds);

    /// Queues one MIDI message for the output.
    void Send(const std::vector<std::uint8_t>& Message);
    /// Waits until something listens to the output and a few cycles have
    /// passed since, so that nothing sent from now on is lost on the way.
    bool WaitUntilConnected(double dSeconds = 30.0) const;
    /// Waits until every queued message was written into a cycle.
    bool WaitUntilSent(double dSeconds = 30.0) const;

    std::string m_strName;

private:
    static int Process(jack_nframes_t nFrames, void* pArg);

    jack::CJackClient m_Client;
    jack_port_t* m_pIn = nullptr;
    jack_port_t* m_pOut = nullptr;
    jack_ringbuffer_t* m_pReceived = nullptr;
    jack_ringbuffer_t* m_pToSend = nullptr;
    std::vector<std::uint8_t> m_Received;
    std::atomic<std::uint64_t> m_nQueued{0};
    std::atomic<std::uint64_t> m_nSent{0};
    std::atomic<std::uint64_t> m_nCycles{0};
};
} // namespace quenbar::test
