#pragma once
// A MIDI through connection inside one JACK client: an input port and an
// output port, and a filter called in the same cycle as each message arrives,
// its messages written out at the same frame, so that the connection adds no
// latency of its own. The filter is idle-called once a cycle.

#include <atomic>
#include <string>

#include <jack/jack.h>

#include "jack/CJackClient.h"
#include "midi/IMidiThrough.h"

namespace quenbar::midi
{
class CJackMidiThrough : public IMidiThrough
{
public:
    CJackMidiThrough() = default;
    ~CJackMidiThrough() override;
    CJackMidiThrough(const CJackMidiThrough&) = delete;
    CJackMidiThrough& operator=(const CJackMidiThrough&) = delete;

    /// Connects strSource (a JACK port that sends MIDI) through Filter to
    /// strDestination; Filter must outlive the connection. False with strError.
    bool Open(const std::string& strClientName, const std::string& strSource,
              const std::string& strDestination, IMidiFilter& Filter, std::string& strError);

    bool InputThere() const override;
    bool OutputThere() const override;
    bool Finish(double dSeconds, std::string& strError) override;

    /// The full name of the input port, for others to connect to.
    std::string InputPortName() const;

private:
    static int Process(jack_nframes_t nFrames, void* pUser);
    void Close();

    jack::CJackClient m_Client;
    jack_port_t* m_pIn = nullptr;
    jack_port_t* m_pOut = nullptr;
    std::string m_strSource;
    std::string m_strDestination;
    IMidiFilter* m_pFilter = nullptr;
    /// Set once both connections carry data: what the filter writes before
    /// then (its start above all) would be lost.
    std::atomic<bool> m_bPassing{false};
    std::atomic<bool> m_bFinishWanted{false};
    std::atomic<bool> m_bFinished{false};
    std::atomic<std::uint64_t> m_nCycles{0};
};
} // namespace quenbar::midi
