/*
 * Two test clients of a running JACK server, each opened without starting one, with one port and a
 * static process callback that gets the object through its user pointer. The test thread and the
 * callback share only atomics and buffers sized at construction. The recorder's callback appends
 * input samples to a fixed vector and publishes the count with release order; the keyboard's test
 * thread queues messages into a fixed array that its callback writes into each cycle's MIDI
 * buffer. A shutdown callback sets a flag so that destruction leaves alone a client whose server
 * is gone.
 */
#include "CJackClients.h"

#include <chrono>
#include <thread>

#include <jack/midiport.h>

namespace quenbar::test
{
namespace
{
// fnDone is checked before any sleep, so a condition already true returns at once; otherwise it is
// polled every 10 ms until it holds (true) or the deadline passes (false).
template <class Done> bool WaitFor(Done fnDone, double dTimeoutSeconds)
{
    const auto Deadline =
        std::chrono::steady_clock::now() + std::chrono::duration<double>(dTimeoutSeconds);
    while (!fnDone())
    {
        if (std::chrono::steady_clock::now() > Deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
}

// pUser is the client's m_bServerGone flag; once set, CloseClient leaves that client as it is.
void NoteServerGone(void* pUser)
{
    static_cast<std::atomic<bool>*>(pUser)->store(true);
}

// libjack crashes when a client whose server went away is deactivated or
// closed, so such a client is left as it is; tests close their clients first.
void CloseClient(jack_client_t* pClient, const std::atomic<bool>& bServerGone)
{
    if (pClient == nullptr || bServerGone.load())
        return;
    jack_deactivate(pClient);
    jack_client_close(pClient);
}
} // namespace

// The whole buffer is allocated here so the process callback never allocates; frames beyond
// nMaxFrames are dropped.
CJackRecorder::CJackRecorder(std::size_t nMaxFrames) : m_vSamples(nMaxFrames, 0.0f) {}

CJackRecorder::~CJackRecorder()
{
    CloseClient(m_pClient, m_bServerGone);
}

bool CJackRecorder::Open(const std::string& strName, const std::string& strSourceClient)
{
    m_pClient = jack_client_open(strName.c_str(), JackNoStartServer, nullptr);
    if (m_pClient == nullptr)
    {
        m_strError = "the recorder found no JACK server";
        return false;
    }
    // Registered before activation, so a server that goes away at any later point is noted.
    jack_on_shutdown(m_pClient, &NoteServerGone, &m_bServerGone);
    m_pPort = jack_port_register(m_pClient, "in", JACK_DEFAULT_AUDIO_TYPE, JackPortIsInput, 0);
    if (m_pPort == nullptr || jack_set_process_callback(m_pClient, &Process, this) != 0 ||
        jack_activate(m_pClient) != 0)
    {
        m_strError = "the recorder could not set up its port";
        return false;
    }
    // The colon after the name keeps out clients whose names only begin with it, such as
    // "quenbar-123-midi" when the source is "quenbar-123".
    const std::string strPattern = "^" + strSourceClient + ":";
    const char** ppPorts =
        jack_get_ports(m_pClient, strPattern.c_str(), JACK_DEFAULT_AUDIO_TYPE, JackPortIsOutput);
    if (ppPorts == nullptr || ppPorts[0] == nullptr)
    {
        jack_free(ppPorts);
        m_strError = "no audio output port of " + strSourceClient;
        return false;
    }
    // Only the first output listed is connected; further outputs of the source are not recorded.
    const int nResult = jack_connect(m_pClient, ppPorts[0], jack_port_name(m_pPort));
    jack_free(ppPorts);
    if (nResult != 0)
    {
        m_strError = "the recorder could not connect to " + strSourceClient;
        return false;
    }
    return true;
}

// Runs on JACK's process thread each cycle. A pending restart resets the count to zero before
// copying, frames are appended until the vector is full, and the count is published with release
// so that a reader acquiring it sees every sample it covers.
int CJackRecorder::Process(jack_nframes_t nFrames, void* pUser)
{
    auto* pThis = static_cast<CJackRecorder*>(pUser);
    if (pThis->m_bRestart.exchange(false))
        pThis->m_nWritten.store(0);
    const auto* pIn = static_cast<const float*>(jack_port_get_buffer(pThis->m_pPort, nFrames));
    std::size_t nWritten = pThis->m_nWritten.load(std::memory_order_relaxed);
    for (jack_nframes_t i = 0; i < nFrames && nWritten < pThis->m_vSamples.size(); ++i)
        pThis->m_vSamples[nWritten++] = pIn[i];
    pThis->m_nWritten.store(nWritten, std::memory_order_release);
    return 0;
}

void CJackRecorder::Restart()
{
    // Until the callback sees the flag, a count equal to the capacity keeps it from appending more
    // frames to the old recording.
    m_nWritten.store(m_vSamples.size());
    m_bRestart.store(true);
    // The restart is done once the process callback has seen it.
    WaitFor([this] { return !m_bRestart.load(); }, 30.0);
}

bool CJackRecorder::WaitForFrames(std::size_t nFrames, double dTimeoutSeconds) const
{
    return WaitFor([&] { return m_nWritten.load(std::memory_order_acquire) >= nFrames; },
                   dTimeoutSeconds);
}

// Copies only the frames counted so far; frames the callback appends during the copy are left out.
std::vector<float> CJackRecorder::Samples() const
{
    const std::size_t nWritten = m_nWritten.load(std::memory_order_acquire);
    return std::vector<float>(m_vSamples.begin(),
                              m_vSamples.begin() + static_cast<std::ptrdiff_t>(nWritten));
}

// 0.0 until Open has created a client.
double CJackRecorder::SampleRate() const
{
    return m_pClient != nullptr ? jack_get_sample_rate(m_pClient) : 0.0;
}

CJackKeyboard::~CJackKeyboard()
{
    CloseClient(m_pClient, m_bServerGone);
}

bool CJackKeyboard::Open(const std::string& strName)
{
    m_pClient = jack_client_open(strName.c_str(), JackNoStartServer, nullptr);
    if (m_pClient == nullptr)
    {
        m_strError = "the keyboard found no JACK server";
        return false;
    }
    // Same shutdown hook as the recorder, so the destructor skips a client whose server went away.
    jack_on_shutdown(m_pClient, &NoteServerGone, &m_bServerGone);
    m_pPort = jack_port_register(m_pClient, "out", JACK_DEFAULT_MIDI_TYPE, JackPortIsOutput, 0);
    if (m_pPort == nullptr || jack_set_process_callback(m_pClient, &Process, this) != 0 ||
        jack_activate(m_pClient) != 0)
    {
        m_strError = "the keyboard could not set up its port";
        return false;
    }
    return true;
}

// Called from the test thread only. The bytes are stored before the count is published with
// release, so the callback that acquires it reads whole messages. The queue never wraps: after 64
// messages Send returns false for the rest of the object's life.
bool CJackKeyboard::Send(unsigned char nStatus, unsigned char nData1, unsigned char nData2)
{
    const std::size_t nQueued = m_nQueued.load();
    if (nQueued >= MAX_MESSAGES)
        return false;
    m_vMessages[nQueued] = {nStatus, nData1, nData2};
    m_nQueued.store(nQueued + 1, std::memory_order_release);
    return true;
}

bool CJackKeyboard::WaitUntilConnected(double dTimeoutSeconds) const
{
    if (!WaitFor([this] { return jack_port_connected(m_pPort) > 0; }, dTimeoutSeconds))
        return false;
    // Counts cycles from the moment a connection is seen; with the counter at 10 then, it waits
    // until it reaches 13.
    const std::uint64_t nCycle = m_nCycles.load();
    return WaitFor([&] { return m_nCycles.load() >= nCycle + 3; }, dTimeoutSeconds);
}

bool CJackKeyboard::WaitUntilSent(double dTimeoutSeconds) const
{
    // True once the callback has written every message queued so far into some cycle.
    return WaitFor([this] { return m_nSent.load() >= m_nQueued.load(); }, dTimeoutSeconds);
}

// Every pending message goes out at frame 0 of this cycle; if the buffer has no room, writing
// stops and the rest wait for a later cycle. The cycle count rises on every call, which
// WaitUntilConnected relies on.
int CJackKeyboard::Process(jack_nframes_t nFrames, void* pUser)
{
    auto* pThis = static_cast<CJackKeyboard*>(pUser);
    void* pBuffer = jack_port_get_buffer(pThis->m_pPort, nFrames);
    jack_midi_clear_buffer(pBuffer);
    const std::size_t nQueued = pThis->m_nQueued.load(std::memory_order_acquire);
    std::size_t nSent = pThis->m_nSent.load(std::memory_order_relaxed);
    for (; nSent < nQueued; ++nSent)
        if (jack_midi_event_write(pBuffer, 0, pThis->m_vMessages[nSent].data(), 3) != 0)
            break;
    pThis->m_nSent.store(nSent, std::memory_order_release);
    pThis->m_nCycles.fetch_add(1);
    return 0;
}
} // namespace quenbar::test
