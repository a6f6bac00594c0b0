#pragma once
// A recorder for tests: a JACK client that captures the audio output ports of
// another client, summed, noting the cycles it missed, so that tests measure
// only where the recording is whole. It survives its server going away.

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "CRecording.h"
#include "jack/CJackClient.h"

namespace quenbar::test
{
class CJackRecorder
{
public:
    /// Holds up to nMaxFrames samples.
    explicit CJackRecorder(std::size_t nMaxFrames);
    /// The client closes before the samples it writes go.
    virtual ~CJackRecorder() { m_Client.Close(); }
    CJackRecorder(const CJackRecorder&) = delete;
    CJackRecorder& operator=(const CJackRecorder&) = delete;

    /// Opens the client and connects its input to the first nPorts audio
    /// outputs of strSourceClient (waiting up to dSeconds for them to appear).
    /// False with Error() on failure.
    bool Open(const std::string& strName, const std::string& strSourceClient,
              std::size_t nPorts = 1, double dSeconds = 30.0);
    /// Connects to these full port names instead; their sum is recorded.
    bool OpenPorts(const std::string& strName, const std::vector<std::string>& vstrSources);
    /// Empties the recording once the next cycle begins; frames arriving from then on are kept.
    void Restart();
    /// What was recorded since the last restart.
    CRecording Recording() const;
    std::size_t Frames() const { return m_nWritten.load(std::memory_order_acquire); }
    /// Waits until the recording holds a whole stretch of nLength frames from
    /// nFrom on; false when the recorder is full or dSeconds passed first.
    bool WaitForWholeStretch(std::size_t nFrom, std::size_t nLength, double dSeconds = 60.0) const;
    double SampleRate() const;
    const std::string& Error() const { return m_strError; }
    /// Closes the client before the server stops.
    void Close() { m_Client.Close(); }

private:
    static int Process(jack_nframes_t nFrames, void* pUser);
    static constexpr std::size_t MAX_BREAKS = 256;

    jack::CJackClient m_Client;
    std::vector<jack_port_t*> m_vpPorts;
    std::vector<float> m_vfSamples;
    std::atomic<std::size_t> m_nWritten{0};
    std::atomic<bool> m_bRestart{false};
    std::atomic<bool> m_bRestarted{false};
    jack_nframes_t m_nNextFrame = 0;
    bool m_bClockKnown = false;
    std::array<std::size_t, MAX_BREAKS> m_vnBreaks{};
    std::atomic<std::size_t> m_nBreaks{0};
    std::atomic<std::size_t> m_nBufferFrames{256};
    std::string m_strError;
};
} // namespace quenbar::test
