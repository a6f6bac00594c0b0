#pragma once
// FluidSynth on the test's own JACK server as the synthesizer a musician
// tunes: an organ on channels 1 and 2, its MIDI input fed by the test's client,
// its sound recorded so that a note's pitch can be measured, and its shell
// asked for the tunings it holds.

#include <string>
#include <vector>

#include "CChildProcess.h"
#include "CJackMidiClient.h"
#include "CJackRecorder.h"
#include "CJackServer.h"

namespace quenbar::test
{
class CFluidSynthRig
{
public:
    explicit CFluidSynthRig(CJackMidiClient& Client) : m_Client(Client) {}
    virtual ~CFluidSynthRig() { Stop(); }
    CFluidSynthRig(const CFluidSynthRig&) = delete;
    CFluidSynthRig& operator=(const CFluidSynthRig&) = delete;

    /// Starts FluidSynth (its output to strLogPath) and connects the client's
    /// output to it; the name of its MIDI input, or "" with a failure added.
    std::string Start(const std::string& strLogPath);
    void Stop();

    /// Holds the note while the recorder takes a whole second of its steady
    /// part (after the first quarter second); its pitch, 0 when there is none.
    double RecordNote(int nChannel, int nKey, const std::string& strName);
    /// Each key's pitch in cents above key 0 of 12-tone equal temperament, as
    /// the synthesizer holds the tuning program (2 decimals, from its shell);
    /// empty when it holds no such tuning or does not answer.
    std::vector<double> DumpTuning(int nBank, int nProgram);

    static constexpr std::size_t SKIP = JACK_SAMPLE_RATE / 4;
    static constexpr std::size_t LENGTH = JACK_SAMPLE_RATE;

private:
    CJackMidiClient& m_Client;
    CChildProcess m_Synth;
    CJackRecorder m_Recorder{10 * JACK_SAMPLE_RATE};
    std::vector<std::string> m_vstrAudio;
};
} // namespace quenbar::test
