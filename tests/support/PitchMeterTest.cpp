// The pitch meter and the whole stretches of a recording: synthetic tones
// with harmonics read to a few thousandths of a cent, silence and noise read
// as no pitch, and a recording with a dropped, silent or repeated buffer is
// cut there, where a pitch measured across the place would be off.

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <random>
#include <span>
#include <vector>

#include "CRecording.h"
#include "PitchMeter.h"

namespace quenbar::test
{
namespace
{
constexpr double RATE = 48000.0;

/// A tone of six harmonics (those below the Nyquist frequency), falling in level.
std::vector<float> Tone(double dFreq, double dSeconds, double dPhase = 0.3)
{
    std::vector<float> vfSamples(static_cast<std::size_t>(dSeconds * RATE));
    for (std::size_t i = 0; i < vfSamples.size(); ++i)
    {
        double dValue = 0.0;
        for (int h = 1; h <= 6 && h * dFreq < RATE / 2; ++h)
            dValue += 0.3 / h *
                      std::sin(2.0 * std::numbers::pi * h * dFreq * static_cast<double>(i) / RATE +
                               dPhase * h);
        vfSamples[i] = static_cast<float>(dValue);
    }
    return vfSamples;
}

::testing::AssertionResult ReadsWithin(double dFreq, double dSeconds, double dLimitCents)
{
    const double dMeasured = MeasurePitch(Tone(dFreq, dSeconds), RATE);
    const double dCents = dMeasured > 0.0 ? CentsBetween(dMeasured, dFreq) : 1e9;
    if (std::fabs(dCents) <= dLimitCents)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << dFreq << " Hz over " << dSeconds << " s read "
                                         << dMeasured << " Hz, " << dCents << " cents off";
}

TEST(PitchMeterTest, TonesReadWithinThousandthsOfACent)
{
    for (double dFreq : {8.0, 27.5, 110.0, 261.6255653, 440.0, 1234.5, 4186.0, 10000.0, 16000.0})
    {
        EXPECT_TRUE(ReadsWithin(dFreq, 2.0, 0.003));
        // Half a second holds four periods of 8 Hz: their period is known less well.
        EXPECT_TRUE(ReadsWithin(dFreq, 0.5, dFreq < 10.0 ? 0.3 : 0.06));
    }
}

TEST(PitchMeterTest, SilenceNoiseAndTooShortReadNoPitch)
{
    EXPECT_EQ(MeasurePitch(std::vector<float>(48000, 0.0f), RATE), 0.0);
    std::mt19937 Random(7);
    std::uniform_real_distribution<float> Noise(-0.5f, 0.5f);
    std::vector<float> vfNoise(48000);
    for (float& fSample : vfNoise)
        fSample = Noise(Random);
    EXPECT_EQ(MeasurePitch(vfNoise, RATE), 0.0);
    EXPECT_EQ(MeasurePitch(std::vector<float>(8, 0.5f), RATE), 0.0);
    EXPECT_EQ(MeasurePitch({}, RATE), 0.0);
}

TEST(PitchMeterTest, OneToneOfAChordIsFoundNearItsGuess)
{
    std::vector<float> vfChord = Tone(261.6255653, 1.0);
    const std::vector<float> vfOther = Tone(180.5, 1.0, 1.1);
    for (std::size_t i = 0; i < vfChord.size(); ++i)
        vfChord[i] += vfOther[i];
    EXPECT_NEAR(CentsBetween(ToneFrequency(vfChord, RATE, 261.6), 261.6255653), 0.0, 0.01);
    EXPECT_NEAR(CentsBetween(ToneFrequency(vfChord, RATE, 180.0), 180.5), 0.0, 0.01);
    EXPECT_NEAR(ToneLevel(vfChord, RATE, 180.5), 0.3, 0.01);
}

/// A one-second tone recorded in buffers of 256 frames, with a fault at buffer nAt.
enum class EFault
{
    None,
    Missed,   ///< the recorder missed a cycle: a buffer is lacking
    Silent,   ///< a buffer came silent
    Repeated, ///< a buffer came again
};

CRecording Recorded(EFault eFault, std::size_t nAt)
{
    const std::vector<float> vfTone = Tone(440.0, 1.2);
    CRecording Recording;
    Recording.m_dRate = RATE;
    Recording.m_nBufferFrames = 256;
    for (std::size_t nBuffer = 0; (nBuffer + 1) * 256 <= vfTone.size(); ++nBuffer)
    {
        const auto itBuffer = vfTone.begin() + static_cast<std::ptrdiff_t>(nBuffer * 256);
        if (nBuffer == nAt && eFault == EFault::Missed)
        {
            Recording.m_vnBreaks.push_back(Recording.m_vfSamples.size());
            continue;
        }
        if (nBuffer == nAt && eFault == EFault::Silent)
        {
            Recording.m_vfSamples.insert(Recording.m_vfSamples.end(), 256, 0.0f);
            continue;
        }
        Recording.m_vfSamples.insert(Recording.m_vfSamples.end(), itBuffer, itBuffer + 256);
        if (nBuffer == nAt && eFault == EFault::Repeated)
            Recording.m_vfSamples.insert(Recording.m_vfSamples.end(), itBuffer, itBuffer + 256);
    }
    return Recording;
}

::testing::AssertionResult StretchesAre(const CRecording& Recording,
                                        std::vector<std::pair<std::size_t, std::size_t>> vExpected)
{
    const auto vStretches = Recording.WholeStretches(0);
    if (vStretches == vExpected)
        return ::testing::AssertionSuccess();
    auto Failure = ::testing::AssertionFailure() << "stretches:";
    for (const auto& [nFrom, nTo] : vStretches)
        Failure << " [" << nFrom << ", " << nTo << ")";
    return Failure;
}

TEST(PitchMeterTest, RecordingsAreCutWhereABufferIsMissingSilentOrRepeated)
{
    const std::size_t nEnd = 225 * 256;
    EXPECT_TRUE(StretchesAre(Recorded(EFault::None, 0), {{0, nEnd}}));
    EXPECT_TRUE(StretchesAre(Recorded(EFault::Missed, 100), {{0, 25600}, {25600, nEnd - 256}}));
    EXPECT_TRUE(StretchesAre(Recorded(EFault::Silent, 100), {{0, 25600}, {25856, nEnd}}));
    EXPECT_TRUE(StretchesAre(Recorded(EFault::Repeated, 100), {{0, 25856}, {26112, nEnd + 256}}));
    // From a frame on: the first buffer that starts there or later.
    EXPECT_EQ(Recorded(EFault::None, 0).WholeStretches(300).front().first, 512u);
    EXPECT_EQ(Recorded(EFault::Silent, 100).WholeStretch(0, 30000),
              (std::pair<std::size_t, std::size_t>{25856, 55856}));
    EXPECT_EQ(Recorded(EFault::Silent, 100).WholeStretch(0, 40000),
              (std::pair<std::size_t, std::size_t>{0, 0}));
}

TEST(PitchMeterTest, APitchAcrossAMissedBufferIsOffAndWithinTheStretchesRight)
{
    for (EFault eFault : {EFault::Missed, EFault::Repeated})
    {
        const CRecording Recording = Recorded(eFault, 80);
        const double dAcross = CentsBetween(MeasurePitch(Recording.m_vfSamples, RATE), 440.0);
        EXPECT_GT(std::fabs(dAcross), 0.1) << "the fault is big enough to matter";
        const auto [nFrom, nTo] = Recording.WholeStretch(0, 24000);
        ASSERT_NE(nTo, 0u);
        const double dWhole = CentsBetween(
            MeasurePitch(std::span<const float>(Recording.m_vfSamples).subspan(nFrom, nTo - nFrom),
                         RATE),
            440.0);
        EXPECT_LT(std::fabs(dWhole), 0.06);
    }
}
} // namespace
} // namespace quenbar::test
