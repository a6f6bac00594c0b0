/*
 * Passes MIDI from one JACK port through an IMidiFilter to another, inside the same process
 * callback. Open registers both ports, connects source and destination, waits two cycles and then
 * sets m_bPassing; until then Process only clears the output and counts cycles. Each cycle Process
 * idle-calls the filter at frame 0, then calls it once per incoming event, and CCycleWriter places
 * what the filter writes at that event's frame. Finish asks Process for one last cycle in which
 * the filter's Finish writes, waits until that cycle has ended, and closes the client.
 */
#include "midi/CJackMidiThrough.h"

#include <cerrno>

#include <jack/midiport.h>

#include "midi/WaitUntil.h"

namespace quenbar::midi
{
namespace
{
/// Writes into the output buffer of this cycle at one frame; a message that
/// no longer fits the buffer is lost (JACK offers no later room in a cycle).
class CCycleWriter : public IMidiWriter
{
public:
    CCycleWriter(void* pBuffer, jack_nframes_t nFrame) : m_pBuffer(pBuffer), m_nFrame(nFrame) {}
    void Write(const std::uint8_t* pBytes, std::size_t nSize) override
    {
        // The return value is ignored, so a message the buffer cannot take is dropped.
        jack_midi_event_write(m_pBuffer, m_nFrame, pBytes, nSize);
    }
    void SetFrame(jack_nframes_t nFrame) { m_nFrame = nFrame; }

private:
    void* m_pBuffer;
    jack_nframes_t m_nFrame;
};
} // namespace

CJackMidiThrough::~CJackMidiThrough()
{
    Close();
}

bool CJackMidiThrough::Open(const std::string& strClientName, const std::string& strSource,
                            const std::string& strDestination, IMidiFilter& Filter,
                            std::string& strError)
{
    Close();
    m_pFilter = &Filter;
    m_strSource = strSource;
    m_strDestination = strDestination;
    // The flags are reset before the client opens, since Process reads them from its first cycle.
    m_bPassing = false;
    m_bFinishWanted = false;
    m_bFinished = false;
    if (!m_Client.Open(strClientName, &CJackMidiThrough::Process, this, strError))
        return false;
    m_pIn = jack_port_register(m_Client.Handle(), "in", JACK_DEFAULT_MIDI_TYPE, JackPortIsInput, 0);
    m_pOut =
        jack_port_register(m_Client.Handle(), "out", JACK_DEFAULT_MIDI_TYPE, JackPortIsOutput, 0);
    // If either registration failed, Close releases the client together with any port that was
    // registered.
    if (m_pIn == nullptr || m_pOut == nullptr)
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
    const int nIn = jack_connect(m_Client.Handle(), strSource.c_str(), jack_port_name(m_pIn));
    // EEXIST means an existing connection, accepted as success; the same holds for the output
    // below.
    if (nIn != 0 && nIn != EEXIST)
    {
        strError = "the JACK server did not connect " + strSource + " to the retuner";
        Close();
        return false;
    }
    const int nOut =
        jack_connect(m_Client.Handle(), jack_port_name(m_pOut), strDestination.c_str());
    if (nOut != 0 && nOut != EEXIST)
    {
        strError = "the JACK server did not connect the retuner to " + strDestination;
        Close();
        return false;
    }
    // A connection carries data from the cycle after the server made it.
    const std::uint64_t nCycle = m_nCycles.load();
    // Cycles seen at 5 means waiting for 7; a server that goes away ends the wait early and fails
    // the open.
    if (!WaitUntil(10.0, [&] { return m_nCycles.load() >= nCycle + 2 || m_Client.ServerGone(); }) ||
        m_Client.ServerGone())
    {
        strError = "the JACK server stopped running its cycles";
        Close();
        return false;
    }
    // The release store pairs with the acquire load in Process, so the filter sees the open state
    // completely.
    m_bPassing.store(true, std::memory_order_release);
    return true;
}

int CJackMidiThrough::Process(jack_nframes_t nFrames, void* pUser)
{
    auto* pThis = static_cast<CJackMidiThrough*>(pUser);
    void* pOut = jack_port_get_buffer(pThis->m_pOut, nFrames);
    // Cleared every cycle, even before passing starts and after finishing, so the output never
    // repeats stale events.
    jack_midi_clear_buffer(pOut);
    if (!pThis->m_bPassing.load(std::memory_order_acquire) ||
        pThis->m_bFinished.load(std::memory_order_acquire))
    {
        pThis->m_nCycles.fetch_add(1, std::memory_order_release);
        return 0;
    }
    CCycleWriter Writer(pOut, 0);
    // In the finishing cycle neither Idle nor input runs, so events arriving in that cycle are not
    // passed; every later cycle only clears the output.
    if (pThis->m_bFinishWanted.load(std::memory_order_acquire))
    {
        pThis->m_pFilter->Finish(Writer);
        pThis->m_bFinished.store(true, std::memory_order_release);
        pThis->m_nCycles.fetch_add(1, std::memory_order_release);
        return 0;
    }
    pThis->m_pFilter->Idle(Writer);
    void* pIn = jack_port_get_buffer(pThis->m_pIn, nFrames);
    const jack_nframes_t nEvents = jack_midi_get_event_count(pIn);
    for (jack_nframes_t i = 0; i < nEvents; ++i)
    {
        jack_midi_event_t Event;
        if (jack_midi_event_get(&Event, pIn, i) != 0 || Event.size == 0)
            continue;
        // JACK hands events over in time order, so frames written after Idle's frame 0 never go
        // backwards, as jack_midi_event_write requires.
        Writer.SetFrame(Event.time);
        pThis->m_pFilter->Process(Event.buffer, Event.size, Writer);
    }
    pThis->m_nCycles.fetch_add(1, std::memory_order_release);
    return 0;
}

bool CJackMidiThrough::InputThere() const
{
    return m_Client.IsOpen() && !m_Client.ServerGone() &&
           jack_port_by_name(m_Client.Handle(), m_strSource.c_str()) != nullptr;
}

bool CJackMidiThrough::OutputThere() const
{
    return m_Client.IsOpen() && !m_Client.ServerGone() &&
           jack_port_by_name(m_Client.Handle(), m_strDestination.c_str()) != nullptr;
}

std::string CJackMidiThrough::InputPortName() const
{
    return m_pIn != nullptr ? std::string(jack_port_name(m_pIn)) : std::string();
}

bool CJackMidiThrough::Finish(double dSeconds, std::string& strError)
{
    // Nothing is open, so there is nothing to finish.
    if (!m_Client.IsOpen())
        return true;
    m_bFinishWanted.store(true, std::memory_order_release);
    bool bSent =
        WaitUntil(dSeconds, [this] { return m_bFinished.load() || m_Client.ServerGone(); });
    // The cycle that wrote the last messages has ended once another began.
    const std::uint64_t nCycle = m_nCycles.load();
    // A first wait that already failed skips the second.
    bSent = bSent && WaitUntil(dSeconds, [&]
                               { return m_nCycles.load() >= nCycle + 2 || m_Client.ServerGone(); });
    if (!bSent || m_Client.ServerGone())
    {
        strError = m_Client.ServerGone() ? "the JACK server went away before the notes were ended"
                                         : "the JACK server stopped running its cycles";
        // Closed on every path after this point, so after Finish returns the connection is closed
        // whatever the result.
        Close();
        return false;
    }
    Close();
    return true;
}

void CJackMidiThrough::Close()
{
    // The flags are left as they are; Open resets them.
    m_Client.Close();
    m_pIn = nullptr;
    m_pOut = nullptr;
}
} // namespace quenbar::midi
