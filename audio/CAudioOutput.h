#pragma once
// Plays a synthesizer through the default audio output: a running JACK
// server as a JACK client of its own, else ALSA or PulseAudio through
// RtAudio. Opening is tried when asked for, never in advance; when no device
// opens, or the server goes away while playing, the output reports
// NO_AUDIO_OUTPUT and tries again on the next Start. Use from one thread at a
// time: Start may run on a thread of its own while the engine's editor thread
// goes on.

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "jack/CJackClient.h"

class RtAudio;

namespace quenbar
{
class CSynthEngine;

class CAudioOutput
{
public:
    /// The status of an output that cannot play.
    static constexpr const char* NO_AUDIO_OUTPUT = "No audio output";
    static constexpr unsigned PREFERRED_RATE = 48000;
    static constexpr unsigned MAX_BUFFER_FRAMES = 256;

    enum class EBackend
    {
        Any,  ///< the first audio system that has an output device
        Jack, ///< only a JACK server
    };

    /// Engine must outlive the output. strClientName names the JACK client.
    explicit CAudioOutput(CSynthEngine& Engine, EBackend eBackend = EBackend::Any,
                          std::string strClientName = "Quenbar");
    ~CAudioOutput();
    CAudioOutput(const CAudioOutput&) = delete;
    CAudioOutput& operator=(const CAudioOutput&) = delete;

    /// What becomes of the events that wait in the engine when a stream starts.
    enum class EWaiting
    {
        Drop, ///< they were posted while nothing played: dropped
        Keep, ///< they sound in the new stream; the engine's editor thread may
              ///< go on posting during Start, having dropped older ones itself
    };

    /// Plays, opening the default output first if nothing plays; false with
    /// NO_AUDIO_OUTPUT as status when no device can be opened.
    bool Start(EWaiting eWaiting = EWaiting::Drop);
    /// Stops and closes the device; the engine keeps its state.
    void Stop();
    /// True while a stream plays. Notices a device or server that went away,
    /// closes what is left of the stream and sets the status.
    bool IsRunning();

    /// "" while playing or before the first attempt, else NO_AUDIO_OUTPUT.
    const std::string& Status() const { return m_strStatus; }
    /// Why the last attempt failed or the stream ended, for a log.
    const std::string& Detail() const { return m_strDetail; }
    /// The rate and buffer size of the running stream.
    unsigned SampleRate() const { return m_nRate; }
    unsigned BufferFrames() const { return m_nBufferFrames; }
    /// Buffers rendered since the output was made; advances while sound flows.
    std::uint64_t BuffersRendered() const { return m_nBuffers.load(std::memory_order_relaxed); }

private:
    static int Callback(void* pOutput, void* pInput, unsigned nFrames, double dTime,
                        unsigned nStatus, void* pUser);
    static int JackProcess(unsigned nFrames, void* pUser);
    bool StartJack();
    bool StartRtAudio();
    /// Before a stream starts: the engine renders at nRate from now on.
    void PrepareEngine(unsigned nRate);
    void Fail(std::string strDetail);
    void Close();

    CSynthEngine& m_Engine;
    EBackend m_eBackend;
    std::string m_strClientName;
    std::unique_ptr<RtAudio> m_pAudio;
    // RtAudio's JACK back end deactivates and closes a client whose server
    // went away, which can crash libjack; JACK is played through this instead.
    std::unique_ptr<jack::CJackClient> m_pJack;
    std::vector<jack_port_t*> m_vpJackPorts;
    unsigned m_nChannels = 0;
    unsigned m_nRate = 0;
    unsigned m_nBufferFrames = 0;
    EWaiting m_eWaiting = EWaiting::Drop;
    std::string m_strStatus;
    std::string m_strDetail;
    std::atomic<std::uint64_t> m_nBuffers{0};
};
} // namespace quenbar
