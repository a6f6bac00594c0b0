/*
 * Renders single notes and chords through the synthesizer and checks the sound itself.
 * Fundamentals must lie within 0.1 cent of the scale, and notes at or above the Nyquist frequency
 * must stay silent. No partial may fold back, the limiter must keep sixteen loud voices below full
 * scale, and attack and release must ramp without steps. RenderNote builds tables from the scale
 * shown in the editor and renders 1.1 s of one note.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <list>
#include <numbers>
#include <span>
#include <string>
#include <vector>

#include "PitchMeter.h"
#include "SynthTestTools.h"
#include "sound/CSynth.h"
#include "sound/ScaleChannelTables.h"

namespace quenbar::test
{
namespace
{
/// The highest note of a scale whose fundamental lies below the Nyquist frequency.
int HighestAudibleNote(const CScaleDataset& Dataset)
{
    // Scans down from note 127 and returns the first note below RATE / 2 = 24000 Hz, or -1 when no
    // note lies below it.
    for (int nNote = 127; nNote >= 0; --nNote)
        if (Dataset.m_vdFreq[static_cast<std::size_t>(nNote)] < RATE / 2.0)
            return nNote;
    return -1;
}

/// The tone of one note of the scale the editor shows, 1.1 s long.
std::vector<float> RenderNote(const CScaleDataset& Dataset, int nNote, int nVelocity = 100)
{
    // The synth is given a pointer to the tables, so they live in a static object with a fixed
    // address; each call overwrites the tables of the previous call.
    static CChannelTables Tables;
    Tables = MakeChannelTables(std::list<CScaleDataset>{}, &Dataset);
    CSynth Synth(RATE);
    Synth.SetTables(&Tables);
    Synth.NoteOn(EDITOR_CHANNEL, nNote, nVelocity);
    return RenderFrames(Synth, static_cast<std::size_t>(1.1 * RATE));
}

TEST(SynthRenderTest, FundamentalWithinATenthOfACentOfTheScale)
{
    const CScaleDataset Equal = EqualScale();
    const CScaleDataset Just = JustScale();
    const CScaleDataset Seven = SevenEqualScale();
    const struct
    {
        const CScaleDataset* pScale;
        int nNote;
    } Cases[] = {
        {&Equal, 0},
        {&Equal, 21},
        {&Equal, 60},
        {&Equal, 69},
        {&Equal, HighestAudibleNote(Equal)},
        {&Just, 60},
        {&Just, 64},
        {&Just, 67},
        {&Just, 71},
        {&Just, 0},
        {&Seven, 50},
        {&Seven, 69},
        {&Seven, 80},
        {&Seven, HighestAudibleNote(Seven)},
    };
    // Note 127 of 12-TET is about 12544 Hz, below 24000. In 7-EDO, note 109 lies 40 steps above
    // 440 Hz, at about 23100 Hz, while note 110 is already about 25500 Hz.
    ASSERT_EQ(HighestAudibleNote(Equal), 127);
    ASSERT_EQ(HighestAudibleNote(Seven), 109);
    for (const auto& Case : Cases)
    {
        const double dExpected = Case.pScale->m_vdFreq[static_cast<std::size_t>(Case.nNote)];
        const std::vector<float> vSamples = RenderNote(*Case.pScale, Case.nNote);
        // One second, after the attack.
        const std::span<const float> Second(vSamples.data() + static_cast<std::size_t>(0.05 * RATE),
                                            static_cast<std::size_t>(RATE));
        const double dMeasured = ToneFrequency(Second, RATE, dExpected);
        const double dCents = CentsBetween(dMeasured, dExpected);
        std::printf("pitch %-8s note %3d: %.6f Hz, measured %.6f Hz, %+.5f cents\n",
                    Case.pScale->m_strName.c_str(), Case.nNote, dExpected, dMeasured, dCents);
        EXPECT_LT(std::fabs(dCents), 0.1)
            << Case.pScale->m_strName << " note " << Case.nNote << ": " << dMeasured << " Hz";
        // The autocorrelation needs no guess; it reads 8 Hz to 16 kHz.
        if (dExpected >= 8.0 && dExpected <= 16000.0)
        {
            // Just note 0 is 261.6255653 / 32, about 8.18 Hz, so it is still checked here; 7-EDO's
            // highest note, at about 23100 Hz, is not.
            EXPECT_LT(std::fabs(CentsBetween(MeasurePitch(Second, RATE), dExpected)), 0.1)
                << Case.pScale->m_strName << " note " << Case.nNote << " by its period";
        }
        // A tone too faint to matter could still measure at the right pitch, so the level at the
        // measured frequency must also pass 0.05.
        EXPECT_GT(ToneLevel(Second, RATE, dMeasured), 0.05) << "the tone must really be there";
    }
}

TEST(SynthRenderTest, NotesAboveNyquistStaySilent)
{
    const CScaleDataset Seven = SevenEqualScale();
    for (int nNote : {110, 115, 127})
    {
        const std::vector<float> vSamples = RenderNote(Seven, nNote);
        EXPECT_EQ(Peak(vSamples), 0.0) << "note " << nNote;
    }
    // Not-a-number or zero frequencies are no notes either.
    CScaleDataset Broken;
    Broken.m_vdFreq[60] = std::nan("");
    Broken.m_vdFreq[61] = 0.0;
    Broken.m_vdFreq[62] = -440.0;
    for (int nNote : {60, 61, 62})
        EXPECT_EQ(Peak(RenderNote(Broken, nNote)), 0.0) << "note " << nNote;
}

TEST(SynthRenderTest, NoPartialAtOrAboveNyquist)
{
    // Harmonics of these notes fall just above the Nyquist frequency; had
    // they been rendered, they would fold back to RATE - n f.
    const CScaleDataset Equal = EqualScale();
    const struct
    {
        int nNote;
        int nFirstMissing; ///< the first harmonic above the Nyquist frequency
    } Cases[] = {{127, 2}, {115, 4}, {108, 6}};
    for (const auto& Case : Cases)
    {
        const double dFreq = Equal.m_vdFreq[static_cast<std::size_t>(Case.nNote)];
        // Note 127 at about 12544 Hz has 2f = 25088 Hz. Note 115 at about 6272 Hz has 4f = 25088
        // Hz and 3f = 18816 Hz. Note 108 at about 4186 Hz has 6f = 25116 Hz and 5f = 20930 Hz.
        ASSERT_GT(Case.nFirstMissing * dFreq, RATE / 2.0);
        ASSERT_LT((Case.nFirstMissing - 1) * dFreq, RATE / 2.0);
        EXPECT_EQ(CSynthVoice::HarmonicCount(dFreq, RATE), Case.nFirstMissing - 1);
        const std::vector<float> vSamples = RenderNote(Equal, Case.nNote, 127);
        const std::span<const float> Second(vSamples.data() + 4800, 48000);
        const double dFundamental = ToneLevel(Second, RATE, dFreq);
        // For note 127, a folded second harmonic would sit at 48000 - 25088 = 22912 Hz, inside the
        // band, and there it must be at least 100 dB below the fundamental.
        const double dFolded = ToneLevel(Second, RATE, RATE - Case.nFirstMissing * dFreq);
        EXPECT_LT(dFolded, 1e-5 * dFundamental) << "note " << Case.nNote;
        // Note 127 has no second harmonic below the Nyquist frequency, so only the other two cases
        // check that the allowed harmonics are present.
        if (Case.nFirstMissing > 2)
        {
            EXPECT_GT(ToneLevel(Second, RATE, 2 * dFreq), 0.01 * dFundamental)
                << "harmonics below the Nyquist frequency do sound";
        }
    }
    EXPECT_EQ(CSynthVoice::HarmonicCount(8.0, RATE), CSynthVoice::MAX_HARMONICS);
    // A fundamental exactly at the Nyquist frequency counts as above it and gets no partial at
    // all, while 23999 Hz keeps the fundamental alone; at 8 Hz the count is capped at
    // MAX_HARMONICS.
    EXPECT_EQ(CSynthVoice::HarmonicCount(24000.0, RATE), 0);
    EXPECT_EQ(CSynthVoice::HarmonicCount(23999.0, RATE), 1);
}

TEST(SynthRenderTest, SixteenVoicesAtFullVelocityStayBelowFullScale)
{
    CSynth Synth(RATE);
    // The worst case: sixteen voices of the same pitch, in phase, on sixteen channels.
    for (int nChannel = 1; nChannel <= 16; ++nChannel)
        Synth.NoteOn(nChannel, 45, 127);
    std::vector<float> vSamples = RenderFrames(Synth, 24000);
    EXPECT_EQ(Synth.ActiveVoices(), 16);
    EXPECT_LT(Peak(vSamples), 1.0);
    // Passing the knee shows the limiter was engaged, so a peak below 1.0 is the limiter's work
    // and not just the level of the voices.
    EXPECT_GT(Peak(vSamples), CSynth::LIMIT_KNEE) << "the sum does reach the limiter";

    // A wide chord of sixteen notes.
    CSynth Chord(RATE);
    for (int i = 0; i < 16; ++i)
        Chord.NoteOn(EDITOR_CHANNEL, 36 + 3 * i, 127);
    vSamples = RenderFrames(Chord, 48000);
    EXPECT_LT(Peak(vSamples), 1.0);

    // The limiter passes quiet sums unchanged and never turns back.
    EXPECT_EQ(CSynth::Limit(0.3), 0.3);
    EXPECT_EQ(CSynth::Limit(-CSynth::LIMIT_KNEE), -CSynth::LIMIT_KNEE);
    double dLast = 0.0;
    // 5000 points from 0 to 50 check that the curve never falls, stays at or under LIMIT_CEILING
    // and is odd-symmetric.
    for (double x = 0.0; x < 50.0; x += 0.01)
    {
        const double y = CSynth::Limit(x);
        EXPECT_GE(y, dLast) << x;
        EXPECT_LE(y, CSynth::LIMIT_CEILING) << x;
        EXPECT_EQ(CSynth::Limit(-x), -y);
        dLast = y;
    }
}

TEST(SynthRenderTest, OneVoiceIsNotTouchedByTheLimiter)
{
    CSynth Synth(RATE);
    Synth.NoteOn(EDITOR_CHANNEL, 60, 127);
    const std::vector<float> vSamples = RenderFrames(Synth, 24000);
    // At velocity 127 a single voice peaks at VOICE_GAIN, which lies under the knee, so the
    // limiter leaves it alone.
    EXPECT_LE(Peak(vSamples), CSynthVoice::VOICE_GAIN + 1e-6);
    EXPECT_LT(Peak(vSamples), CSynth::LIMIT_KNEE);
}

TEST(SynthRenderTest, NoStepAtNoteStartOrEndBeyondTheEnvelope)
{
    const std::size_t nAttack = static_cast<std::size_t>(CSynthVoice::ATTACK_SECONDS * RATE);
    const std::size_t nRelease = static_cast<std::size_t>(CSynthVoice::RELEASE_SECONDS * RATE);
    const std::size_t nHold = 24000;
    for (int nNote : {0, 30, 60, 96, 127})
    {
        CSynth Synth(RATE);
        Synth.NoteOn(EDITOR_CHANNEL, nNote, 127);
        std::vector<float> vSamples = RenderFrames(Synth, nHold);
        Synth.NoteOff(EDITOR_CHANNEL, nNote);
        const std::vector<float> vTail = RenderFrames(Synth, nRelease + 1000);
        vSamples.insert(vSamples.end(), vTail.begin(), vTail.end());

        // The steady tone's own steepest step, and its peak.
        double dToneStep = 0.0;
        for (std::size_t i = nHold / 2; i < nHold; ++i)
            dToneStep =
                std::max(dToneStep, static_cast<double>(std::fabs(vSamples[i] - vSamples[i - 1])));
        const double dPeak = Peak(vSamples, nHold / 2, nHold);
        ASSERT_GT(dPeak, 0.0) << "note " << nNote;

        // The envelope may add at most its own slope to the tone's step.
        const double dStartLimit = dToneStep + dPeak / nAttack * 1.01 + 1e-6;
        const double dEndLimit = dToneStep + dPeak / nRelease * 1.01 + 1e-6;
        EXPECT_LE(std::fabs(vSamples[0]), dStartLimit) << "note " << nNote;
        for (std::size_t i = 1; i < 2 * nAttack; ++i)
            ASSERT_LE(std::fabs(vSamples[i] - vSamples[i - 1]), dStartLimit)
                << "note " << nNote << " sample " << i;
        // Starting ten samples before the note-off covers the switch from hold to release, the
        // release itself and the 1000 frames of tail.
        for (std::size_t i = nHold - 10; i < vSamples.size(); ++i)
            ASSERT_LE(std::fabs(vSamples[i] - vSamples[i - 1]), dEndLimit)
                << "note " << nNote << " sample " << i;

        // The attack rises and the release falls along the envelope.
        for (std::size_t i = 0; i < nAttack; ++i)
            ASSERT_LE(std::fabs(vSamples[i]), dPeak * (i + 1.0) / nAttack * 1.01 + 1e-6)
                << "note " << nNote << " sample " << i;
        // At release sample j the bound is dPeak times 1 - (j - 1) / nRelease, clamped at zero. At
        // j = 0 it allows slightly more than dPeak, and from j = nRelease + 1 on only the 1e-6
        // slack remains, so the voice must be silent by then.
        for (std::size_t j = 0; j < nRelease + 1000; ++j)
            ASSERT_LE(std::fabs(vSamples[nHold + j]),
                      dPeak * std::max(0.0, 1.0 - (j - 1.0) / nRelease) * 1.01 + 1e-6)
                << "note " << nNote << " release sample " << j;
        EXPECT_EQ(Synth.ActiveVoices(), 0) << "the voice is free after its release";
    }
}
} // namespace
} // namespace quenbar::test
