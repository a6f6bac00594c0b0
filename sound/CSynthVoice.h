#pragma once
// One voice of the synthesizer: a few harmonics that fall off, none at or
// above the Nyquist frequency, shaped by a linear attack and release so that
// a note never starts or stops with a jump.

#include <cstddef>
#include <cstdint>

namespace quenbar
{
class CSynthVoice
{
public:
    static constexpr int MAX_HARMONICS = 6;
    static constexpr double ATTACK_SECONDS = 0.005;
    static constexpr double RELEASE_SECONDS = 0.08;
    /// The fade of a voice taken over for a new note or silenced at once.
    static constexpr double FADE_SECONDS = 0.002;
    /// Peak level of one voice at full velocity, before the limiter.
    static constexpr double VOICE_GAIN = 0.2;

    /// Relative level of harmonic n (1-based), normalised so that they add up to 1.
    static double HarmonicLevel(int nHarmonic);
    /// How many harmonics of dFreq stay below the Nyquist frequency; 0 when
    /// the fundamental itself does not (or dFreq is no positive number).
    static int HarmonicCount(double dFreq, double dSampleRate);

    /// Starts a note; when the voice still sounds it first fades out quickly.
    void Start(int nChannel, int nNote, double dFreq, int nVelocity, double dSampleRate,
               std::uint64_t nAge);
    /// Its key struck again while the voice still sounds. At the same pitch
    /// and loudness the tone goes on, rising back to full level from where it
    /// is without a new phase; otherwise the note starts anew as with Start.
    void Restrike(double dFreq, int nVelocity, double dSampleRate, std::uint64_t nAge);
    /// The key went up: release, or stay while the sustain pedal holds it.
    void KeyUp(bool bPedalDown);
    /// The sustain pedal went up: release if the key is up too.
    void PedalUp();
    /// Begins the release regardless of key and pedal.
    void Release();
    /// Fades out quickly and drops a note that waits to start.
    void Silence();
    /// Back to idle at once (no thread renders).
    void Clear();

    bool IsIdle() const { return m_eStage == EStage::Idle; }
    bool IsReleasing() const { return m_eStage == EStage::Release || m_eStage == EStage::Fade; }
    /// Sounding or about to sound for this channel and note with its key down.
    bool Holds(int nChannel, int nNote) const;
    bool IsOnChannel(int nChannel) const { return !IsIdle() && m_nChannel == nChannel; }
    int Channel() const { return m_nChannel; }
    int Note() const { return m_nNote; }
    std::uint64_t Age() const { return m_nAge; }

    /// Adds nFrames samples of this voice to pOut.
    void Render(double* pOut, std::size_t nFrames);

private:
    enum class EStage : std::uint8_t
    {
        Idle,
        Attack,
        Sustain,
        Release,
        Fade, ///< quick fade before a waiting note starts, or for silence
    };

    struct SPending
    {
        double dFreq = 0.0;
        double dSampleRate = 48000.0;
        int nVelocity = 0;
        bool bWaiting = false;
    };

    void Begin(double dFreq, int nVelocity, double dSampleRate);
    void EndStage();

    EStage m_eStage = EStage::Idle;
    int m_nChannel = 0;
    int m_nNote = 0;
    std::uint64_t m_nAge = 0;
    bool m_bKeyDown = false;
    bool m_bHeldByPedal = false;
    SPending m_Pending;

    // The tone: a unit phasor turned by one sample's angle each sample; the
    // harmonics follow from it by the Chebyshev recurrence.
    double m_dRe = 1.0;
    double m_dIm = 0.0;
    double m_dStepRe = 1.0;
    double m_dStepIm = 0.0;
    int m_nHarmonics = 0;
    double m_dGain = 0.0;
    double m_dFreq = 0.0;
    double m_dSampleRate = 0.0;

    double m_dEnv = 0.0;
    double m_dAttackStep = 0.0;
    double m_dReleaseStep = 0.0;
    double m_dFadeStep = 0.0;
};
} // namespace quenbar
