/*
 * Connects one JACK MIDI port of this program to one port of another client and moves MIDI across
 * it inside JACK's process callback. Open registers the port, activates the client and connects
 * it; OpenInput and OpenOutput wrap it, and the output first creates a ring buffer. On the output
 * side Send writes length-prefixed messages into the ring buffer from the caller's thread and
 * Process drains them each cycle. Atomic byte and cycle counters, shared with the real-time
 * thread, let OpenOutput and WaitUntilSent wait for it. Close frees the queue and zeroes the byte
 * counters, so every open starts counting afresh.
 */
#include "midi/CJackMidiPort.h"

#include <cerrno>

#include <jack/midiport.h>

#include "midi/WaitUntil.h"

namespace quenbar::midi
{
namespace
{
// Room for the longest run of tuning dumps the pacing lets pile up.
constexpr std::size_t QUEUE_BYTES = 1 << 16;
} // namespace

CJackMidiPort::~CJackMidiPort()
{
    Close();
}

std::vector<std::string> CJackMidiPort::ListPorts(bool bSenders, const std::string& strOwnPrefix)
{
    jack::CJackClient Lister;
    std::string strIgnored;
    // A client with no process callback, used only to list ports; when it cannot open (no server)
    // the list is empty.
    if (!Lister.Open("quenbar-ports", nullptr, nullptr, strIgnored))
        return {};
    std::vector<std::string> vstrPorts;
    for (std::string& strPort :
         Lister.Ports(JACK_DEFAULT_MIDI_TYPE, bSenders ? JackPortIsOutput : JackPortIsInput))
    {
        // rfind at position 0 tests for a prefix: with prefix "Quenbar", "Quenbar:out" is dropped,
        // and an empty prefix keeps every port.
        if (strOwnPrefix.empty() || strPort.rfind(strOwnPrefix, 0) != 0)
            vstrPorts.push_back(std::move(strPort));
    }
    return vstrPorts;
}

bool CJackMidiPort::OpenInput(const std::string& strClientName, const std::string& strSource,
                              CReceiver* pReceive, std::string& strError)
{
    Close();
    // Set before Open, because once the client is active Process calls through this pointer for
    // every channel message.
    m_pReceive = pReceive;
    return Open(strClientName, true, strSource, strError);
}

bool CJackMidiPort::OpenOutput(const std::string& strClientName, const std::string& strDestination,
                               std::string& strError)
{
    Close();
    // Made before Open because Process reads m_pQueue in output mode as soon as the client is
    // active.
    m_pQueue = jack_ringbuffer_create(QUEUE_BYTES);
    if (m_pQueue == nullptr)
    {
        strError = "no memory for the MIDI queue";
        return false;
    }
    if (!Open(strClientName, false, strDestination, strError))
        return false;
    // A connection carries data from the cycle after the server made it:
    // messages written before then would be lost.
    const std::uint64_t nCycle = m_nCycles.load();
    // Cycles seen at 5 means waiting for 7, so at least one whole cycle has run after the
    // connection; each wait gives up after 10 seconds.
    if (!WaitUntil(10.0, [this] { return jack_port_connected(m_pPort) > 0 || ServerGone(); }) ||
        ServerGone() || !WaitForCycles(nCycle + 2, 10.0))
    {
        strError = ServerGone() ? "the JACK server went away" : "the JACK server did not connect";
        Close();
        return false;
    }
    return true;
}

bool CJackMidiPort::Open(const std::string& strClientName, bool bInput, const std::string& strPeer,
                         std::string& strError)
{
    // Process branches on m_bInput, so it must be set before the client can run the callback.
    m_bInput = bInput;
    m_strPeer = strPeer;
    // The callback gets this object's address, so the object must stay where it is while the
    // client is open.
    if (!m_Client.Open(strClientName, &CJackMidiPort::Process, this, strError))
        return false;
    m_pPort =
        jack_port_register(m_Client.Handle(), bInput ? "MIDI in" : "out", JACK_DEFAULT_MIDI_TYPE,
                           bInput ? JackPortIsInput : JackPortIsOutput, 0);
    if (m_pPort == nullptr)
    {
        strError = "the JACK server refused a MIDI port";
        Close();
        return false;
    }
    if (!m_Client.Activate(strError))
    {
        Close();
        return false;
    }
    const char* pszOwn = jack_port_name(m_pPort);
    // An input takes from the peer and an output sends to it, so the argument order follows the
    // direction.
    const int nResult = bInput ? jack_connect(m_Client.Handle(), strPeer.c_str(), pszOwn)
                               : jack_connect(m_Client.Handle(), pszOwn, strPeer.c_str());
    // EEXIST means the two ports were already connected, which counts as success.
    if (nResult != 0 && nResult != EEXIST)
    {
        strError = "the JACK server did not connect to " + strPeer;
        Close();
        return false;
    }
    return true;
}

int CJackMidiPort::Process(jack_nframes_t nFrames, void* pUser)
{
    auto* pThis = static_cast<CJackMidiPort*>(pUser);
    void* pBuffer = jack_port_get_buffer(pThis->m_pPort, nFrames);
    if (pThis->m_bInput)
    {
        const jack_nframes_t nEvents = jack_midi_get_event_count(pBuffer);
        for (jack_nframes_t i = 0; i < nEvents; ++i)
        {
            jack_midi_event_t Event;
            // Channel messages only: system messages (dumps, clock, sensing) are not played.
            if (jack_midi_event_get(&Event, pBuffer, i) == 0 && Event.size > 0 &&
                Event.buffer[0] >= 0x80 && Event.buffer[0] < 0xF0)
                (*pThis->m_pReceive)(Event.buffer, Event.size);
        }
    }
    else
    {
        jack_midi_clear_buffer(pBuffer);
        std::uint32_t nSize = 0;
        std::uint64_t nPlayed = pThis->m_nPlayedBytes.load(std::memory_order_relaxed);
        bool bFirst = true;
        // Each record is a 32-bit length followed by that many bytes; the loop stops once not even
        // a whole length is there.
        while (jack_ringbuffer_read_space(pThis->m_pQueue) >= sizeof(nSize))
        {
            jack_ringbuffer_peek(pThis->m_pQueue, reinterpret_cast<char*>(&nSize), sizeof(nSize));
            // Send writes the length and the bytes in two steps, so a length may be visible before
            // its bytes are; the record waits for a later cycle.
            if (jack_ringbuffer_read_space(pThis->m_pQueue) < sizeof(nSize) + nSize)
                break;
            jack_midi_data_t* pData = jack_midi_event_reserve(pBuffer, 0, nSize);
            // A failed reserve means the buffer is full; on the first record of a cycle it means
            // even an empty buffer cannot take it, which is handled below.
            if (pData == nullptr && !bFirst)
                break; // no room left in this cycle: the rest goes out in the next
            jack_ringbuffer_read_advance(pThis->m_pQueue, sizeof(nSize));
            if (pData != nullptr)
                jack_ringbuffer_read(pThis->m_pQueue, reinterpret_cast<char*>(pData), nSize);
            else
            {
                // Longer than an empty buffer holds: it can never be played.
                jack_ringbuffer_read_advance(pThis->m_pQueue, nSize);
                pThis->m_bTooLong.store(true);
            }
            // Counts length plus bytes, the same units Send adds to m_nQueuedBytes: a 3-byte
            // message adds 4 + 3 = 7.
            nPlayed += sizeof(nSize) + nSize;
            bFirst = false;
        }
        // The release store pairs with the acquire load in WaitUntilSent, so a caller that sees
        // the count also sees the queue consumed.
        pThis->m_nPlayedBytes.store(nPlayed, std::memory_order_release);
    }
    // Counted every cycle in both directions; the waits in OpenOutput and WaitUntilSent measure
    // time in these cycles.
    pThis->m_nCycles.fetch_add(1, std::memory_order_release);
    return 0;
}

bool CJackMidiPort::Send(const std::vector<std::uint8_t>& Message, std::string& strError)
{
    const auto nSize = static_cast<std::uint32_t>(Message.size());
    const std::size_t nNeeded = sizeof(nSize) + nSize;
    // A JACK ring buffer holds one byte less than its size, so a larger record could never be
    // written; a null queue means no output is open.
    if (m_pQueue == nullptr || nNeeded > QUEUE_BYTES - 1)
    {
        strError = "the message does not fit the MIDI queue";
        return false;
    }
    // Waits up to 30 seconds for Process to free enough room.
    if (!WaitUntil(30.0, [&]
                   { return jack_ringbuffer_write_space(m_pQueue) >= nNeeded || ServerGone(); }) ||
        ServerGone())
    {
        strError = ServerGone() ? "the JACK server went away." : "the JACK server stopped playing.";
        return false;
    }
    jack_ringbuffer_write(m_pQueue, reinterpret_cast<const char*>(&nSize), sizeof(nSize));
    jack_ringbuffer_write(m_pQueue, reinterpret_cast<const char*>(Message.data()), nSize);
    // Added only after the whole record is written, so Process can never have played more bytes
    // than this counts.
    m_nQueuedBytes.fetch_add(nNeeded, std::memory_order_release);
    // The flag stays set from any earlier dropped message until Close; the message just queued is
    // still queued.
    if (m_bTooLong.load())
    {
        strError = "a message is longer than the JACK server's MIDI buffer.";
        return false;
    }
    return true;
}

bool CJackMidiPort::WaitForCycles(std::uint64_t nCycles, double dSeconds) const
{
    // True only when the count was reached and the server is still there.
    return WaitUntil(dSeconds, [&] { return m_nCycles.load() >= nCycles || ServerGone(); }) &&
           !ServerGone();
}

bool CJackMidiPort::WaitUntilSent(double dSeconds, std::string& strError)
{
    // Waits until Process has consumed every byte queued so far.
    const bool bPlayed = WaitUntil(dSeconds,
                                   [this]
                                   {
                                       return m_nPlayedBytes.load(std::memory_order_acquire) >=
                                                  m_nQueuedBytes.load() ||
                                              ServerGone();
                                   });
    // The cycle that played the last message ends before the port may close.
    if (!bPlayed || ServerGone() || !WaitForCycles(m_nCycles.load() + 2, dSeconds))
    {
        strError = ServerGone() ? "the JACK server went away." : "the JACK server stopped playing.";
        return false;
    }
    // Checked after draining, so a too-long message among the last ones sent is still reported.
    if (m_bTooLong.load())
    {
        strError = "a message is longer than the JACK server's MIDI buffer.";
        return false;
    }
    return true;
}

bool CJackMidiPort::PeerThere() const
{
    return m_Client.IsOpen() && !ServerGone() &&
           jack_port_by_name(m_Client.Handle(), m_strPeer.c_str()) != nullptr;
}

void CJackMidiPort::Close()
{
    // The client is closed before the queue that Process reads is freed.
    m_Client.Close();
    m_pPort = nullptr;
    if (m_pQueue != nullptr)
        jack_ringbuffer_free(m_pQueue);
    m_pQueue = nullptr;
    m_nQueuedBytes.store(0);
    m_nPlayedBytes.store(0);
    m_bTooLong.store(false);
}
} // namespace quenbar::midi
