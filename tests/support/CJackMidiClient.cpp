/*
 * Links the test thread to the JACK process callback through two byte rings. Process runs once per
 * cycle: it appends every incoming MIDI event's bytes to the receive ring and moves whole queued
 * messages from the send ring into the output buffer. On the test side, Send queues each message
 * as a size followed by its bytes, and Received drains the receive ring into a history that is
 * never cleared. Open must succeed before any other call; Close frees the rings only after the
 * client is closed.
 */
#include "CJackMidiClient.h"

#include <jack/midiport.h>

#include "CJackServerFixture.h"

namespace quenbar::test
{
namespace
{
// Both rings are created with 262144 bytes.
constexpr std::size_t RING_SIZE = 1 << 18;
} // namespace

bool CJackMidiClient::Open(const std::string& strName, std::string& strError)
{
    if (!m_Client.Open(strName, &CJackMidiClient::Process, this, strError))
    {
        strError = "cannot open the JACK client " + strName + ": " + strError;
        return false;
    }
    // The name the server assigned is kept, so that InputPort and OutputPort build the port names
    // from it.
    m_strName = jack_get_client_name(m_Client.Handle());
    m_pIn = jack_port_register(m_Client.Handle(), "in", JACK_DEFAULT_MIDI_TYPE, JackPortIsInput, 0);
    m_pOut =
        jack_port_register(m_Client.Handle(), "out", JACK_DEFAULT_MIDI_TYPE, JackPortIsOutput, 0);
    m_pReceived = jack_ringbuffer_create(RING_SIZE);
    m_pToSend = jack_ringbuffer_create(RING_SIZE);
    // Close copes with the parts that were never made, so one call undoes a partial setup.
    if (m_pIn == nullptr || m_pOut == nullptr || m_pReceived == nullptr || m_pToSend == nullptr ||
        !m_Client.Activate(strError))
    {
        strError = "cannot set up the JACK client " + strName;
        Close();
        return false;
    }
    return true;
}

void CJackMidiClient::Close()
{
    // The client is closed first so that Process can no longer reach the rings when they are
    // freed.
    m_Client.Close();
    if (m_pReceived != nullptr)
        jack_ringbuffer_free(m_pReceived);
    if (m_pToSend != nullptr)
        jack_ringbuffer_free(m_pToSend);
    m_pReceived = m_pToSend = nullptr;
    m_pIn = m_pOut = nullptr;
}

std::string CJackMidiClient::InputPort() const
{
    return m_strName + ":in";
}

std::string CJackMidiClient::OutputPort() const
{
    return m_strName + ":out";
}

bool CJackMidiClient::Connect(const std::string& strFrom, const std::string& strTo)
{
    return jack_connect(m_Client.Handle(), strFrom.c_str(), strTo.c_str()) == 0;
}

std::vector<std::string> CJackMidiClient::FindPorts(const std::string& strPart, bool bMidi,
                                                    bool bInput) const
{
    std::vector<std::string> vstrPorts;
    for (std::string& strPort :
         m_Client.Ports(bMidi ? JACK_DEFAULT_MIDI_TYPE : JACK_DEFAULT_AUDIO_TYPE,
                        bInput ? JackPortIsInput : JackPortIsOutput))
    {
        // A plain substring test on the full name: "synth" matches "synth:out_1" as well as
        // "mysynth:in".
        if (strPort.find(strPart) != std::string::npos)
            vstrPorts.push_back(std::move(strPort));
    }
    return vstrPorts;
}

// Must be called from the test thread only; each call adds what arrived since the last one and
// returns a copy of the whole history.
std::vector<std::uint8_t> CJackMidiClient::Received()
{
    if (m_pReceived != nullptr)
    {
        const std::size_t nReady = jack_ringbuffer_read_space(m_pReceived);
        const std::size_t nOld = m_Received.size();
        m_Received.resize(nOld + nReady);
        jack_ringbuffer_read(m_pReceived, reinterpret_cast<char*>(m_Received.data() + nOld),
                             nReady);
    }
    return m_Received;
}

bool CJackMidiClient::WaitForBytes(std::size_t nBytes, double dSeconds)
{
    return WaitUntil([&] { return Received().size() >= nBytes; }, dSeconds);
}

// A 3-byte note-on takes 7 bytes of the ring: a 4-byte native size, then the message. The count
// rises only after both writes, so WaitUntilSent never waits for a message that is not fully
// queued.
void CJackMidiClient::Send(const std::vector<std::uint8_t>& Message)
{
    const auto nSize = static_cast<std::uint32_t>(Message.size());
    jack_ringbuffer_write(m_pToSend, reinterpret_cast<const char*>(&nSize), sizeof(nSize));
    jack_ringbuffer_write(m_pToSend, reinterpret_cast<const char*>(Message.data()), nSize);
    m_nQueued.fetch_add(1);
}

bool CJackMidiClient::WaitUntilConnected(double dSeconds) const
{
    // Being connected is not enough; counting three cycles from this point lets the connection
    // take effect before the test sends anything.
    if (!WaitUntil([this] { return m_pOut != nullptr && jack_port_connected(m_pOut) > 0; },
                   dSeconds))
        return false;
    const std::uint64_t nCycle = m_nCycles.load();
    return WaitUntil([&] { return m_nCycles.load() >= nCycle + 3; }, dSeconds);
}

bool CJackMidiClient::WaitUntilSent(double dSeconds) const
{
    // Compares counts of messages, not of bytes.
    return WaitUntil([this] { return m_nSent.load() >= m_nQueued.load(); }, dSeconds);
}

int CJackMidiClient::Process(jack_nframes_t nFrames, void* pArg)
{
    auto* pSelf = static_cast<CJackMidiClient*>(pArg);
    void* pInBuffer = jack_port_get_buffer(pSelf->m_pIn, nFrames);
    const jack_nframes_t nEvents = jack_midi_get_event_count(pInBuffer);
    for (jack_nframes_t i = 0; i < nEvents; ++i)
    {
        jack_midi_event_t Event;
        // An event that cannot be read is skipped; the bytes are stored with nothing marking where
        // each event ends.
        if (jack_midi_event_get(&Event, pInBuffer, i) == 0)
            jack_ringbuffer_write(pSelf->m_pReceived, reinterpret_cast<const char*>(Event.buffer),
                                  Event.size);
    }
    void* pOutBuffer = jack_port_get_buffer(pSelf->m_pOut, nFrames);
    // JACK needs the output buffer cleared each cycle before events are reserved in it.
    jack_midi_clear_buffer(pOutBuffer);
    std::uint32_t nSize = 0;
    std::uint64_t nSent = pSelf->m_nSent.load(std::memory_order_relaxed);
    while (jack_ringbuffer_read_space(pSelf->m_pToSend) >= sizeof(nSize))
    {
        // The size is only peeked, so a message whose body has not fully arrived stays in the ring
        // for a later cycle.
        jack_ringbuffer_peek(pSelf->m_pToSend, reinterpret_cast<char*>(&nSize), sizeof(nSize));
        if (jack_ringbuffer_read_space(pSelf->m_pToSend) < sizeof(nSize) + nSize)
            break;
        // Every event is placed at frame 0 of the cycle.
        jack_midi_data_t* pData = jack_midi_event_reserve(pOutBuffer, 0, nSize);
        if (pData == nullptr)
            break; // no room in this period: the rest goes out in the next
        jack_ringbuffer_read_advance(pSelf->m_pToSend, sizeof(nSize));
        jack_ringbuffer_read(pSelf->m_pToSend, reinterpret_cast<char*>(pData), nSize);
        ++nSent;
    }
    // The release store pairs with the loads in WaitUntilSent.
    pSelf->m_nSent.store(nSent, std::memory_order_release);
    pSelf->m_nCycles.fetch_add(1);
    return 0;
}
} // namespace quenbar::test
