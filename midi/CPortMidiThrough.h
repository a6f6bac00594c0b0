#pragma once
// A MIDI through connection between ports of any MIDI system (the ALSA
// sequencer through RtMidi, or JACK): the filter runs on the input's thread
// and its messages are sent at once, unpaced. Where both ports are JACK ports,
// CJackMidiThrough does the same inside one audio cycle.

#include <memory>
#include <string>

#include "midi/CMidiInput.h"
#include "midi/CMidiOutput.h"
#include "midi/CMidiPortInfo.h"
#include "midi/IMidiThrough.h"

namespace quenbar::midi
{
class CPortMidiThrough : public IMidiThrough, private IMidiWriter
{
public:
    explicit CPortMidiThrough(const std::string& strClientName);
    ~CPortMidiThrough() override;
    CPortMidiThrough(const CPortMidiThrough&) = delete;
    CPortMidiThrough& operator=(const CPortMidiThrough&) = delete;

    /// Filter must outlive the connection. False with strError.
    bool Open(const CMidiPortInfo& Source, const CMidiPortInfo& Destination, IMidiFilter& Filter,
              std::string& strError);

    bool InputThere() const override;
    bool OutputThere() const override;
    bool Finish(double dSeconds, std::string& strError) override;

private:
    void Write(const std::uint8_t* pBytes, std::size_t nSize) override;

    std::string m_strClientName;
    IMidiFilter* m_pFilter = nullptr;
    std::unique_ptr<CMidiOutput> m_pOutput;
    std::unique_ptr<CMidiInput> m_pInput;
    bool m_bSendFailed = false;
    std::string m_strSendError;
};
} // namespace quenbar::midi
