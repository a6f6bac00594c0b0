/*
 * Generates one note as a sum of sine harmonics at falling levels, scaled by velocity and a
 * piecewise-linear envelope, and adds it into an output buffer. Start, Restrike, KeyUp, PedalUp,
 * Release and Silence set the stage and the key and pedal flags. Render ramps the envelope within
 * each stage and, once a ramp reaches its target, calls EndStage to go on: Attack moves to
 * Sustain, a finished Fade starts the note parked in m_Pending, and anything else goes to Idle. A
 * sounding voice is never retuned in place; it fades out first.
 */
#include "sound/CSynthVoice.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace quenbar
{
namespace
{
// Levels fall as 1/n^2, summed to 1 so one voice never exceeds VOICE_GAIN.
constexpr std::array<double, CSynthVoice::MAX_HARMONICS> LEVELS = []
{
    // With six harmonics the sum is about 1.4914, so the fundamental gets about 0.6705 and the
    // sixth harmonic about 0.0186.
    std::array<double, CSynthVoice::MAX_HARMONICS> Levels{};
    double dSum = 0.0;
    for (int n = 1; n <= CSynthVoice::MAX_HARMONICS; ++n)
        dSum += 1.0 / (n * n);
    for (int n = 1; n <= CSynthVoice::MAX_HARMONICS; ++n)
        Levels[static_cast<std::size_t>(n - 1)] = 1.0 / (n * n) / dSum;
    return Levels;
}();

double StepFor(double dSeconds, double dSampleRate)
{
    // This is the per-sample envelope increment that makes a full 0-to-1 ramp last dSeconds: 0.005
    // s at 48000 Hz gives 1/240. The floor of one sample keeps the step at most 1 for tiny
    // durations or rates.
    return 1.0 / std::max(1.0, dSeconds * dSampleRate);
}

double GainFor(int nVelocity)
{
    // Velocity 127 gives VOICE_GAIN and 64 gives about 0.1008; values outside 0..127 are clamped.
    return CSynthVoice::VOICE_GAIN * std::clamp(nVelocity, 0, 127) / 127.0;
}
} // namespace

double CSynthVoice::HarmonicLevel(int nHarmonic)
{
    if (nHarmonic < 1 || nHarmonic > MAX_HARMONICS)
        return 0.0;
    return LEVELS[static_cast<std::size_t>(nHarmonic - 1)];
}

int CSynthVoice::HarmonicCount(double dFreq, double dSampleRate)
{
    // The negated comparison also rejects NaN. At 48000 Hz a 5000 Hz tone keeps 4 harmonics, since
    // 20000 is below the 24000 Nyquist and 25000 is not.
    if (!(dFreq > 0.0) || !std::isfinite(dFreq))
        return 0;
    const double dNyquist = dSampleRate / 2.0;
    int nCount = 0;
    while (nCount < MAX_HARMONICS && (nCount + 1) * dFreq < dNyquist)
        ++nCount;
    return nCount;
}

void CSynthVoice::Start(int nChannel, int nNote, double dFreq, int nVelocity, double dSampleRate,
                        std::uint64_t nAge)
{
    m_nChannel = nChannel;
    m_nNote = nNote;
    m_nAge = nAge;
    m_bKeyDown = true;
    m_bHeldByPedal = false;
    // This is set here because the Fade branch below uses it before Begin runs.
    m_dFadeStep = StepFor(FADE_SECONDS, dSampleRate);
    if (m_eStage == EStage::Idle || m_dEnv <= 0.0)
    {
        m_Pending.bWaiting = false;
        Begin(dFreq, nVelocity, dSampleRate);
        return;
    }
    // The voice still sounds: jumping to a new phase would click, so fade first.
    m_Pending = {dFreq, dSampleRate, nVelocity, true};
    m_eStage = EStage::Fade;
}

void CSynthVoice::Restrike(double dFreq, int nVelocity, double dSampleRate, std::uint64_t nAge)
{
    const bool bSounding =
        m_eStage == EStage::Attack || m_eStage == EStage::Sustain || m_eStage == EStage::Release;
    // Only an unchanged sounding tone goes on. Idle or Fade, or any change in pitch, rate or gain,
    // goes through Start and its fade.
    if (!bSounding || dFreq != m_dFreq || dSampleRate != m_dSampleRate ||
        GainFor(nVelocity) != m_dGain)
    {
        Start(m_nChannel, m_nNote, dFreq, nVelocity, dSampleRate, nAge);
        return;
    }
    m_nAge = nAge;
    m_bKeyDown = true;
    m_bHeldByPedal = false;
    // Attack resumes from the current envelope level, using the step Begin already set.
    if (m_eStage == EStage::Release)
        m_eStage = EStage::Attack;
}

void CSynthVoice::Begin(double dFreq, int nVelocity, double dSampleRate)
{
    m_nHarmonics = HarmonicCount(dFreq, dSampleRate);
    // With no harmonic below Nyquist, the note is dropped and the voice goes idle.
    if (m_nHarmonics == 0)
    {
        Clear();
        return;
    }
    const double dAngle = 2.0 * std::numbers::pi * dFreq / dSampleRate;
    // The phasor starts at angle 0, so the first sine sample is 0.
    m_dRe = 1.0;
    m_dIm = 0.0;
    m_dStepRe = std::cos(dAngle);
    m_dStepIm = std::sin(dAngle);
    m_dGain = GainFor(nVelocity);
    m_dFreq = dFreq;
    m_dSampleRate = dSampleRate;
    m_dEnv = 0.0;
    m_dAttackStep = StepFor(ATTACK_SECONDS, dSampleRate);
    m_dReleaseStep = StepFor(RELEASE_SECONDS, dSampleRate);
    m_dFadeStep = StepFor(FADE_SECONDS, dSampleRate);
    m_eStage = EStage::Attack;
}

bool CSynthVoice::Holds(int nChannel, int nNote) const
{
    return !IsIdle() && m_bKeyDown && m_nChannel == nChannel && m_nNote == nNote;
}

void CSynthVoice::KeyUp(bool bPedalDown)
{
    m_bKeyDown = false;
    if (bPedalDown)
    {
        m_bHeldByPedal = true;
        return;
    }
    Release();
}

void CSynthVoice::PedalUp()
{
    if (m_bHeldByPedal && !m_bKeyDown)
        Release();
    m_bHeldByPedal = false;
}

void CSynthVoice::Release()
{
    m_bKeyDown = false;
    m_bHeldByPedal = false;
    if (m_eStage == EStage::Fade)
    {
        // A note that has not started yet is simply dropped.
        m_Pending.bWaiting = false;
        return;
    }
    // A voice already in Release or Idle is left unchanged.
    if (m_eStage == EStage::Attack || m_eStage == EStage::Sustain)
        m_eStage = EStage::Release;
}

void CSynthVoice::Silence()
{
    m_bKeyDown = false;
    m_bHeldByPedal = false;
    m_Pending.bWaiting = false;
    // With nothing pending, the Fade ends in Clear through EndStage.
    if (!IsIdle())
        m_eStage = EStage::Fade;
}

void CSynthVoice::Clear()
{
    m_eStage = EStage::Idle;
    m_bKeyDown = false;
    m_bHeldByPedal = false;
    m_Pending.bWaiting = false;
    m_dEnv = 0.0;
}

void CSynthVoice::EndStage()
{
    if (m_eStage == EStage::Attack)
    {
        m_dEnv = 1.0;
        m_eStage = EStage::Sustain;
    }
    else if (m_eStage == EStage::Fade && m_Pending.bWaiting)
    {
        m_Pending.bWaiting = false;
        Begin(m_Pending.dFreq, m_Pending.nVelocity, m_Pending.dSampleRate);
    }
    else
    {
        // This is reached when Release, or a Fade with nothing pending, comes down to 0.
        Clear();
    }
}

void CSynthVoice::Render(double* pOut, std::size_t nFrames)
{
    std::size_t nFrame = 0;
    while (nFrame < nFrames && !IsIdle())
    {
        // Render a stretch with a fixed envelope slope, up to where the stage ends.
        double dSlope = 0.0;
        double dTarget = m_dEnv;
        switch (m_eStage)
        {
        case EStage::Attack:
            dSlope = m_dAttackStep;
            dTarget = 1.0;
            break;
        case EStage::Sustain:
            break;
        case EStage::Release:
            dSlope = -m_dReleaseStep;
            dTarget = 0.0;
            break;
        case EStage::Fade:
            dSlope = -m_dFadeStep;
            dTarget = 0.0;
            break;
        case EStage::Idle:
            return;
        }
        std::size_t nCount = nFrames - nFrame;
        if (dSlope != 0.0)
        {
            // This counts the samples until the ramp reaches its target. For example, level 0.5
            // releasing at 1/3840 per sample (0.08 s at 48000 Hz) needs 1920. A Sustain stretch
            // takes the rest of the block.
            const double dSteps = std::ceil((dTarget - m_dEnv) / dSlope);
            nCount = std::min(nCount, static_cast<std::size_t>(std::max(0.0, dSteps)));
        }

        double dRe = m_dRe;
        double dIm = m_dIm;
        double dEnv = m_dEnv;
        const double dStepRe = m_dStepRe;
        const double dStepIm = m_dStepIm;
        const double dGain = m_dGain;
        const int nHarmonics = m_nHarmonics;
        for (std::size_t i = 0; i < nCount; ++i)
        {
            // The envelope steps before each sample, so the first sample of an attack is already
            // above 0.
            dEnv = std::clamp(dEnv + dSlope, 0.0, 1.0);
            // sin(n x) = 2 cos(x) sin((n-1) x) - sin((n-2) x)
            const double dTwoCos = 2.0 * dRe;
            double dPrev = 0.0;
            double dCur = dIm;
            double dSum = LEVELS[0] * dCur;
            for (int n = 1; n < nHarmonics; ++n)
            {
                const double dNext = dTwoCos * dCur - dPrev;
                dPrev = dCur;
                dCur = dNext;
                dSum += LEVELS[static_cast<std::size_t>(n)] * dCur;
            }
            // The sample is added rather than stored, so several calls can sum into one buffer.
            pOut[nFrame + i] += dGain * dEnv * dSum;
            // A complex multiply turns the phasor by one sample's angle.
            const double dNewRe = dRe * dStepRe - dIm * dStepIm;
            dIm = dRe * dStepIm + dIm * dStepRe;
            dRe = dNewRe;
        }
        // Keep the phasor on the unit circle against rounding drift.
        const double dNorm = 1.5 - 0.5 * (dRe * dRe + dIm * dIm);
        m_dRe = dRe * dNorm;
        m_dIm = dIm * dNorm;
        m_dEnv = dEnv;
        nFrame += nCount;

        // If nCount was 0 because the level already sat at its target, this still ends the stage,
        // so the loop cannot spin without progress.
        if (dSlope != 0.0 && (dSlope > 0.0 ? m_dEnv >= dTarget : m_dEnv <= dTarget))
            EndStage();
    }
}
} // namespace quenbar
