#pragma once
// Two small JACK clients for tests: a recorder that captures one output port
// of another client, and a MIDI keyboard that sends channel messages.

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include <jack/jack.h>

namespace quenbar::test
{
class CJackRecorder
{
public:
    /// Holds up to nMaxFrames samples.
    explicit CJackRecorder(std::size_t nMaxFrames);
    ~CJackRecorder();
    CJackRecorder(const CJackRecorder&) = delete;
    CJackRecorder& operator=(const CJackRecorder&) = delete;

    /// Opens the client and connects its input to the first audio output of
    /// strSourceClient; false with Error() on failure.
    bool Open(const std::string& strName, const std::string& strSourceClient);
    /// Empties the recording; frames arriving from now on are kept.
    void Restart();
    /// Waits until nFrames are recorded; false on timeout.
    bool WaitForFrames(std::size_t nFrames, double dTimeoutSeconds = 60.0) const;
    std::vector<float> Samples() const;
    double SampleRate() const;
    const std::string& Error() const { return m_strError; }

private:
    static int Process(jack_nframes_t nFrames, void* pUser);

    jack_client_t* m_pClient = nullptr;
    jack_port_t* m_pPort = nullptr;
    std::atomic<bool> m_bServerGone{false};
    std::vector<float> m_vSamples;
    std::atomic<std::size_t> m_nWritten{0};
    std::atomic<bool> m_bRestart{false};
    std::string m_strError;
};

class CJackKeyboard
{
public:
    CJackKeyboard() = default;
    ~CJackKeyboard();
    CJackKeyboard(const CJackKeyboard&) = delete;
    CJackKeyboard& operator=(const CJackKeyboard&) = delete;

    /// Opens the client with one MIDI output port, "strName:out".
    bool Open(const std::string& strName);
    /// Waits until a port listens to the keyboard and a few cycles have
    /// passed since, so that nothing sent from now on falls between.
    bool WaitUntilConnected(double dTimeoutSeconds = 30.0) const;
    /// Sends a three-byte message in the next cycle.
    bool Send(unsigned char nStatus, unsigned char nData1, unsigned char nData2);
    /// Waits until every message was written into a cycle.
    bool WaitUntilSent(double dTimeoutSeconds = 30.0) const;
    const std::string& Error() const { return m_strError; }

private:
    static int Process(jack_nframes_t nFrames, void* pUser);
    static constexpr std::size_t MAX_MESSAGES = 64;

    jack_client_t* m_pClient = nullptr;
    jack_port_t* m_pPort = nullptr;
    std::atomic<bool> m_bServerGone{false};
    std::array<std::array<unsigned char, 3>, MAX_MESSAGES> m_vMessages{};
    std::atomic<std::size_t> m_nQueued{0};
    std::atomic<std::size_t> m_nSent{0};
    std::atomic<std::uint64_t> m_nCycles{0};
    std::string m_strError;
};
} // namespace quenbar::test
