/*
 * Implements the test's JACK MIDI client. Open registers the ports and two ring buffers and
 * installs Process as the real-time callback. Process copies incoming event bytes into m_pReceived
 * and drains the length-prefixed messages that Send put into m_pToSend. Received and WaitForBytes
 * read the incoming ring on the test thread and append it to m_Received, and Close deactivates the
 * client before freeing the rings.
 */
#include "CJackTestClient.h"

#include <jack/midiport.h>

#include <chrono>
#include <thread>

namespace quenbar::jack::test
{
namespace
{
// Both rings are 1 << 18 = 262144 bytes; jack_ringbuffer_write stores only what fits in the free
// space, so a larger burst is cut short.
constexpr std::size_t RING_SIZE = 1 << 18;

// Polls fnDone every 10 ms. The condition is tested before the deadline, so a condition that is
// already true returns true even when dSeconds is zero.
bool WaitUntil(double dSeconds, const auto& fnDone)
{
    const auto Deadline =
        std::chrono::steady_clock::now() + std::chrono::duration<double>(dSeconds);
    while (!fnDone())
    {
        if (std::chrono::steady_clock::now() > Deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
}
} // namespace

bool CJackTestClient::Open(const std::string& strName, std::string& strError)
{
    jack_status_t nStatus{};
    m_pClient = jack_client_open(strName.c_str(), JackNoStartServer, &nStatus);
    if (m_pClient == nullptr)
    {
        strError = "cannot open the JACK client " + strName + " (status " +
                   std::to_string(static_cast<int>(nStatus)) + ")";
        return false;
    }
    // Without JackUseExactName the server may assign a different name, so the port names built
    // later use the name JACK actually gave.
    m_strName = jack_get_client_name(m_pClient);
    m_pIn = jack_port_register(m_pClient, "in", JACK_DEFAULT_MIDI_TYPE, JackPortIsInput, 0);
    m_pOut = jack_port_register(m_pClient, "out", JACK_DEFAULT_MIDI_TYPE, JackPortIsOutput, 0);
    m_pReceived = jack_ringbuffer_create(RING_SIZE);
    m_pToSend = jack_ringbuffer_create(RING_SIZE);
    // Process is installed before jack_activate, since JACK takes the callback only on an inactive
    // client; any failure undoes the partial setup through Close.
    if (m_pIn == nullptr || m_pOut == nullptr || m_pReceived == nullptr || m_pToSend == nullptr ||
        jack_set_process_callback(m_pClient, &CJackTestClient::Process, this) != 0 ||
        jack_activate(m_pClient) != 0)
    {
        strError = "cannot set up the JACK client " + strName;
        Close();
        return false;
    }
    return true;
}

void CJackTestClient::Close()
{
    if (m_pClient != nullptr)
    {
        // Deactivating first stops Process from running before the ring buffers it touches are
        // freed. The pointers are reset afterwards, so a second Close, e.g. from the destructor
        // after TearDown, does nothing.
        jack_deactivate(m_pClient);
        jack_client_close(m_pClient);
        m_pClient = nullptr;
    }
    if (m_pReceived != nullptr)
        jack_ringbuffer_free(m_pReceived);
    if (m_pToSend != nullptr)
        jack_ringbuffer_free(m_pToSend);
    m_pReceived = m_pToSend = nullptr;
    m_pIn = m_pOut = nullptr;
}

std::string CJackTestClient::InputPort() const
{
    return m_strName + ":in";
}

std::string CJackTestClient::OutputPort() const
{
    return m_strName + ":out";
}

bool CJackTestClient::WaitForPort(const std::string& strPort, double dSeconds)
{
    return WaitUntil(dSeconds,
                     [&] { return jack_port_by_name(m_pClient, strPort.c_str()) != nullptr; });
}

bool CJackTestClient::Connect(const std::string& strFrom, const std::string& strTo)
{
    return jack_connect(m_pClient, strFrom.c_str(), strTo.c_str()) == 0;
}

std::vector<std::string> CJackTestClient::FindPorts(const std::string& strPart, bool bMidi,
                                                    bool bInput)
{
    std::vector<std::string> vstrPorts;
    const char** ppszPorts =
        jack_get_ports(m_pClient, nullptr, bMidi ? JACK_DEFAULT_MIDI_TYPE : JACK_DEFAULT_AUDIO_TYPE,
                       bInput ? JackPortIsInput : JackPortIsOutput);
    if (ppszPorts == nullptr)
        return vstrPorts;
    // jack_get_ports returns a null-terminated array that the caller releases with jack_free;
    // strPart is matched as a plain substring anywhere in the full name.
    for (const char** pp = ppszPorts; *pp != nullptr; ++pp)
    {
        if (std::string(*pp).find(strPart) != std::string::npos)
            vstrPorts.emplace_back(*pp);
    }
    jack_free(static_cast<void*>(ppszPorts));
    return vstrPorts;
}

std::vector<std::uint8_t> CJackTestClient::Received()
{
    if (m_pReceived != nullptr)
    {
        // Only the bytes already committed are read, so the JACK thread can keep writing
        // meanwhile. The vector grows by that amount, and the whole history so far is returned by
        // value.
        const std::size_t nReady = jack_ringbuffer_read_space(m_pReceived);
        const std::size_t nOld = m_Received.size();
        m_Received.resize(nOld + nReady);
        jack_ringbuffer_read(m_pReceived, reinterpret_cast<char*>(m_Received.data() + nOld),
                             nReady);
    }
    return m_Received;
}

bool CJackTestClient::WaitForBytes(std::size_t nBytes, double dSeconds)
{
    return WaitUntil(dSeconds, [&] { return Received().size() >= nBytes; });
}

void CJackTestClient::Send(const std::vector<std::uint8_t>& Message)
{
    const auto nSize = static_cast<std::uint32_t>(Message.size());
    // Each message is stored as a 4-byte length followed by its bytes, e.g. a 3-byte note-on takes
    // 7 bytes of the ring.
    jack_ringbuffer_write(m_pToSend, reinterpret_cast<const char*>(&nSize), sizeof(nSize));
    jack_ringbuffer_write(m_pToSend, reinterpret_cast<const char*>(Message.data()), nSize);
}

int CJackTestClient::Process(jack_nframes_t nFrames, void* pArg)
{
    auto* pSelf = static_cast<CJackTestClient*>(pArg);
    void* pInBuffer = jack_port_get_buffer(pSelf->m_pIn, nFrames);
    const jack_nframes_t nEvents = jack_midi_get_event_count(pInBuffer);
    for (jack_nframes_t i = 0; i < nEvents; ++i)
    {
        jack_midi_event_t Event;
        if (jack_midi_event_get(&Event, pInBuffer, i) == 0)
            jack_ringbuffer_write(pSelf->m_pReceived, reinterpret_cast<const char*>(Event.buffer),
                                  Event.size);
    }
    void* pOutBuffer = jack_port_get_buffer(pSelf->m_pOut, nFrames);
    jack_midi_clear_buffer(pOutBuffer);
    std::uint32_t nSize = 0;
    // The length is peeked, not consumed. A message is taken only once all its bytes are in the
    // ring and the output buffer has room, so a partly written message stays queued for a later
    // period.
    while (jack_ringbuffer_read_space(pSelf->m_pToSend) >= sizeof(nSize))
    {
        jack_ringbuffer_peek(pSelf->m_pToSend, reinterpret_cast<char*>(&nSize), sizeof(nSize));
        if (jack_ringbuffer_read_space(pSelf->m_pToSend) < sizeof(nSize) + nSize)
            break;
        // Every event is placed at frame offset 0 of the current period.
        jack_midi_data_t* pData = jack_midi_event_reserve(pOutBuffer, 0, nSize);
        if (pData == nullptr)
            break; // no room in this period: the rest goes out in the next
        jack_ringbuffer_read_advance(pSelf->m_pToSend, sizeof(nSize));
        jack_ringbuffer_read(pSelf->m_pToSend, reinterpret_cast<char*>(pData), nSize);
    }
    return 0;
}
} // namespace quenbar::jack::test
