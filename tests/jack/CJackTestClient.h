#pragma once
// The test's own JACK client: a MIDI input that records every byte it
// receives, and a MIDI output that plays what the test queues. The JACK
// thread and the test thread meet only through lock-free ring buffers.

#include <cstdint>
#include <string>
#include <vector>

#include <jack/jack.h>
#include <jack/ringbuffer.h>

namespace quenbar::jack::test
{
class CJackTestClient
{
public:
    CJackTestClient() = default;
    virtual ~CJackTestClient() { Close(); }
    CJackTestClient(const CJackTestClient&) = delete;
    CJackTestClient& operator=(const CJackTestClient&) = delete;

    /// Opens the client with a MIDI input "in" and a MIDI output "out" and
    /// activates it. False with strError.
    bool Open(const std::string& strName, std::string& strError);
    void Close();

    /// "NAME:in" and "NAME:out".
    std::string InputPort() const;
    std::string OutputPort() const;

    /// Waits up to dSeconds for a port of that full name to exist.
    bool WaitForPort(const std::string& strPort, double dSeconds);
    bool Connect(const std::string& strFrom, const std::string& strTo);
    /// Full names of the ports whose name holds strPart: MIDI or audio,
    /// inputs or outputs.
    std::vector<std::string> FindPorts(const std::string& strPart, bool bMidi, bool bInput);

    /// Every byte received so far (all events one after another).
    std::vector<std::uint8_t> Received();
    /// Waits up to dSeconds until at least nBytes were received.
    bool WaitForBytes(std::size_t nBytes, double dSeconds);

    /// Queues one MIDI message for the output.
    void Send(const std::vector<std::uint8_t>& Message);

    std::string m_strName;

private:
    static int Process(jack_nframes_t nFrames, void* pArg);

    jack_client_t* m_pClient = nullptr;
    jack_port_t* m_pIn = nullptr;
    jack_port_t* m_pOut = nullptr;
    jack_ringbuffer_t* m_pReceived = nullptr;
    jack_ringbuffer_t* m_pToSend = nullptr;
    std::vector<std::uint8_t> m_Received;
};
} // namespace quenbar::jack::test
