#pragma once
// The synthesizer itself, for one thread: a fixed set of voices with
// oldest-voice stealing, per-channel note tables and sustain pedals, and a
// soft limiter on the sum. It never allocates after construction.

#include <array>
#include <cstddef>
#include <cstdint>

#include "sound/CChannelTables.h"
#include "sound/CSynthEvent.h"
#include "sound/CSynthVoice.h"

namespace quenbar
{
class CSynth
{
public:
    static constexpr int VOICE_COUNT = 24;
    /// Below this level the limiter passes the sum unchanged.
    static constexpr double LIMIT_KNEE = 0.5;
    /// The limiter's output never goes beyond this level.
    static constexpr double LIMIT_CEILING = 0.95;

    explicit CSynth(double dSampleRate);

    double SampleRate() const { return m_dSampleRate; }
    /// Changes the rate; notes that sound are silenced.
    void SetSampleRate(double dSampleRate);

    /// The tables notes are played from; nullptr means equal temperament.
    /// The synthesizer does not own them.
    void SetTables(const CChannelTables* pTables);
    const CChannelTables* Tables() const { return m_pTables; }

    void Handle(const CSynthEvent& Event);
    void NoteOn(int nChannel, int nNote, int nVelocity);
    void NoteOff(int nChannel, int nNote);
    void ControlChange(int nChannel, int nController, int nValue);
    /// Releases every note on every channel and lifts every pedal.
    void AllNotesOff();
    /// Every voice idle at once.
    void Clear();

    /// Writes nFrames mono samples to pOut.
    void Render(float* pOut, std::size_t nFrames);

    /// The soft limiter's curve.
    static double Limit(double dValue);

    int ActiveVoices() const;
    /// True while a voice plays or is about to play this note with its key down.
    bool Holds(int nChannel, int nNote) const;
    /// True while a voice for this channel and note still sounds, released or not.
    bool Sounds(int nChannel, int nNote) const;
    /// The frequency a note plays on a channel (0 when it cannot sound).
    double NoteFrequency(int nChannel, int nNote) const;

private:
    static constexpr std::size_t BLOCK_FRAMES = 256;

    CSynthVoice& PickVoice();

    double m_dSampleRate;
    const CChannelTables* m_pTables = nullptr;
    std::array<CSynthVoice, VOICE_COUNT> m_vVoices{};
    std::array<bool, SYNTH_CHANNEL_COUNT> m_vbPedalDown{};
    std::uint64_t m_nNextAge = 1;
    std::array<double, BLOCK_FRAMES> m_vdMix{};
};
} // namespace quenbar
