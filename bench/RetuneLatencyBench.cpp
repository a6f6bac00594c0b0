// From a note into the retuner's JACK MIDI port to its note out, on a JACK
// server of the benchmark's own (dummy driver, 256 frames a period at
// 48 kHz): a keyboard client sends 10,000 note-ons and note-offs, eight a
// cycle at spread frames, through the retuner (MPE, in-cycle) to a listening
// client; each outgoing note-on is matched with its note-on in by their
// absolute frame. Counters: median and 99th percentile in microseconds, and
// the period they are to stay within. The retuner runs in this process,
// exactly as quenbar-tool retune runs it.

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <benchmark/benchmark.h>
#include <jack/midiport.h>

#include "CJackServer.h"
#include "jack/CJackClient.h"
#include "midi/CJackMidiThrough.h"
#include "retune/CRetuneEngine.h"

namespace
{
using namespace quenbar;

constexpr int NOTES = 10000;
constexpr int NOTES_PER_CYCLE = 8;

/// The retuner as the through connection's filter.
class CFilter : public midi::IMidiFilter, private retune::IMidiSink
{
public:
    explicit CFilter(retune::CRetuneEngine& Engine) : m_Engine(Engine) {}
    void Process(const std::uint8_t* pBytes, std::size_t nSize, midi::IMidiWriter& Writer) override
    {
        m_pWriter = &Writer;
        m_Engine.Process(pBytes, nSize, *this);
    }
    void Idle(midi::IMidiWriter& Writer) override
    {
        m_pWriter = &Writer;
        if (!m_bStarted)
            m_Engine.Start(*this);
        m_bStarted = true;
        m_Engine.Update(*this);
    }
    void Finish(midi::IMidiWriter& Writer) override
    {
        m_pWriter = &Writer;
        m_Engine.Stop(*this);
    }

private:
    void Write(const std::uint8_t* pBytes, std::size_t nSize) override
    {
        m_pWriter->Write(pBytes, nSize);
    }
    retune::CRetuneEngine& m_Engine;
    midi::IMidiWriter* m_pWriter = nullptr;
    bool m_bStarted = false;
};

/// Sends notes when armed (key = note number mod 128 would repeat: each note
/// in flight has its own key in 0..127 within a cycle) and notes the frame of each.
class CKeyboard
{
public:
    bool Open(std::string& strError)
    {
        if (!m_Client.Open("bench-keys", &CKeyboard::Process, this, strError))
            return false;
        m_pOut = jack_port_register(m_Client.Handle(), "out", JACK_DEFAULT_MIDI_TYPE,
                                    JackPortIsOutput, 0);
        return m_pOut != nullptr && m_Client.Activate(strError);
    }
    static int Process(jack_nframes_t nFrames, void* pUser)
    {
        auto* pThis = static_cast<CKeyboard*>(pUser);
        void* pBuffer = jack_port_get_buffer(pThis->m_pOut, nFrames);
        jack_midi_clear_buffer(pBuffer);
        if (!pThis->m_bArmed.load(std::memory_order_acquire))
            return 0;
        const jack_nframes_t nCycleStart = jack_last_frame_time(pThis->m_Client.Handle());
        int nSent = pThis->m_nSent.load(std::memory_order_relaxed);
        for (int i = 0; i < NOTES_PER_CYCLE && nSent < NOTES; ++i, ++nSent)
        {
            const jack_nframes_t nFrame =
                nFrames * static_cast<jack_nframes_t>(i) / NOTES_PER_CYCLE;
            const auto nKey = static_cast<std::uint8_t>(40 + i);
            const std::uint8_t vnOff[] = {0x80, nKey, 0};
            const std::uint8_t vnOn[] = {0x90, nKey, 100};
            // The note of the cycle before ends where this one starts.
            jack_midi_event_write(pBuffer, nFrame, vnOff, sizeof vnOff);
            jack_midi_event_write(pBuffer, nFrame, vnOn, sizeof vnOn);
            pThis->m_vnSentAt[static_cast<std::size_t>(nSent)] = nCycleStart + nFrame;
        }
        pThis->m_nSent.store(nSent, std::memory_order_release);
        return 0;
    }
    std::string PortName() const { return jack_port_name(m_pOut); }

    jack::CJackClient m_Client;
    jack_port_t* m_pOut = nullptr;
    std::atomic<bool> m_bArmed{false};
    std::atomic<int> m_nSent{0};
    std::vector<jack_nframes_t> m_vnSentAt = std::vector<jack_nframes_t>(NOTES);
};

/// Notes the absolute frame of each note-on that comes out of the retuner.
class CListener
{
public:
    bool Open(std::string& strError)
    {
        if (!m_Client.Open("bench-listener", &CListener::Process, this, strError))
            return false;
        m_pIn =
            jack_port_register(m_Client.Handle(), "in", JACK_DEFAULT_MIDI_TYPE, JackPortIsInput, 0);
        return m_pIn != nullptr && m_Client.Activate(strError);
    }
    static int Process(jack_nframes_t nFrames, void* pUser)
    {
        auto* pThis = static_cast<CListener*>(pUser);
        void* pBuffer = jack_port_get_buffer(pThis->m_pIn, nFrames);
        const jack_nframes_t nCycleStart = jack_last_frame_time(pThis->m_Client.Handle());
        int nHeard = pThis->m_nHeard.load(std::memory_order_relaxed);
        const jack_nframes_t nEvents = jack_midi_get_event_count(pBuffer);
        for (jack_nframes_t i = 0; i < nEvents && nHeard < NOTES; ++i)
        {
            jack_midi_event_t Event;
            if (jack_midi_event_get(&Event, pBuffer, i) == 0 && Event.size == 3 &&
                (Event.buffer[0] & 0xF0) == 0x90 && Event.buffer[2] != 0)
                pThis->m_vnHeardAt[static_cast<std::size_t>(nHeard++)] = nCycleStart + Event.time;
        }
        pThis->m_nHeard.store(nHeard, std::memory_order_release);
        return 0;
    }
    std::string PortName() const { return jack_port_name(m_pIn); }

    jack::CJackClient m_Client;
    jack_port_t* m_pIn = nullptr;
    std::atomic<int> m_nHeard{0};
    std::vector<jack_nframes_t> m_vnHeardAt = std::vector<jack_nframes_t>(NOTES);
};

void BM_RetuneJackLatency(benchmark::State& State)
{
    const std::filesystem::path Folder =
        std::filesystem::temp_directory_path() / ("quenbar-latency-" + std::to_string(::getpid()));
    std::filesystem::create_directories(Folder);
    test::CJackServer Server(Folder.string());
    if (!Server.Start())
    {
        State.SkipWithError(("no JACK server: " + Server.Error()).c_str());
        return;
    }
    std::string strError;
    CKeyboard Keyboard;
    CListener Listener;
    auto pEngine = std::make_unique<retune::CRetuneEngine>(retune::CRetuneSettings{});
    CFilter Filter(*pEngine);
    midi::CJackMidiThrough Through;
    if (!Keyboard.Open(strError) || !Listener.Open(strError) ||
        !Through.Open("bench-retuner", Keyboard.PortName(), Listener.PortName(), Filter, strError))
    {
        State.SkipWithError(strError.c_str());
        return;
    }
    std::vector<double> vdMicros;
    for (auto _ : State)
    {
        Keyboard.m_nSent = 0;
        Listener.m_nHeard = 0;
        Keyboard.m_bArmed = true;
        const auto Deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
        while (Listener.m_nHeard.load() < NOTES && std::chrono::steady_clock::now() < Deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        Keyboard.m_bArmed = false;
        const int nHeard = Listener.m_nHeard.load();
        for (int i = 0; i < nHeard; ++i)
            vdMicros.push_back(
                static_cast<double>(Listener.m_vnHeardAt[static_cast<std::size_t>(i)] -
                                    Keyboard.m_vnSentAt[static_cast<std::size_t>(i)]) *
                1e6 / test::JACK_SAMPLE_RATE);
        if (nHeard < NOTES)
        {
            State.SkipWithError("not every note came out of the retuner");
            break;
        }
    }
    Through.Finish(5.0, strError);
    Listener.m_Client.Close();
    Keyboard.m_Client.Close();
    Server.Stop();
    std::error_code Ignored;
    std::filesystem::remove_all(Folder, Ignored);
    if (vdMicros.empty())
        return;
    std::sort(vdMicros.begin(), vdMicros.end());
    State.counters["median_us"] = vdMicros[vdMicros.size() / 2];
    State.counters["p99_us"] = vdMicros[vdMicros.size() * 99 / 100];
    State.counters["max_us"] = vdMicros.back();
    State.counters["period_us"] = test::JACK_PERIOD_FRAMES * 1e6 / test::JACK_SAMPLE_RATE;
}
} // namespace

BENCHMARK(BM_RetuneJackLatency)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_MAIN();
