#include "PitchMeasure.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <numbers>
#include <vector>

namespace quenbar::test
{
namespace
{
// Hann-windowed transform of Samples at one frequency (radians per sample),
// the phasor turned by recurrence and renormalised now and then.
std::complex<double> Transform(std::span<const float> Samples, double dOmega)
{
    const std::size_t nSize = Samples.size();
    const std::complex<double> Step = std::polar(1.0, -dOmega);
    const std::complex<double> WindowStep = std::polar(1.0, 2.0 * std::numbers::pi / nSize);
    std::complex<double> Phasor = 1.0;
    std::complex<double> Window = 1.0;
    std::complex<double> Sum = 0.0;
    for (std::size_t n = 0; n < nSize; ++n)
    {
        Sum += (0.5 - 0.5 * Window.real()) * static_cast<double>(Samples[n]) * Phasor;
        Phasor *= Step;
        Window *= WindowStep;
        if ((n & 1023) == 1023)
        {
            Phasor /= std::abs(Phasor);
            Window /= std::abs(Window);
        }
    }
    return Sum;
}
} // namespace

double ToneLevel(std::span<const float> Samples, double dSampleRate, double dFreq)
{
    if (Samples.empty())
        return 0.0;
    const double dOmega = 2.0 * std::numbers::pi * dFreq / dSampleRate;
    // The Hann window sums to half the length.
    return 2.0 * std::abs(Transform(Samples, dOmega)) / (0.5 * Samples.size());
}

double MeasureFrequency(std::span<const float> Samples, double dSampleRate, double dGuess)
{
    if (Samples.size() < 4)
        return 0.0;
    // Coarse: the peak of the windowed spectrum near the guess, on a grid finer
    // than the window's main lobe; the range stays within a semitone.
    const double dRange = std::min(dGuess * (std::exp2(1.0 / 12.0) - 1.0), 20.0);
    const int nSteps = std::max(8, static_cast<int>(2.0 * dRange / 0.25));
    double dBest = dGuess;
    double dBestLevel = -1.0;
    for (int i = 0; i <= nSteps; ++i)
    {
        const double dFreq = dGuess - dRange + 2.0 * dRange * i / nSteps;
        const double dLevel =
            std::abs(Transform(Samples, 2.0 * std::numbers::pi * dFreq / dSampleRate));
        if (dLevel > dBestLevel)
        {
            dBestLevel = dLevel;
            dBest = dFreq;
        }
    }
    // Fine: the phase the tone gains from the first half to the second, twice.
    const std::size_t nHalf = Samples.size() / 2;
    const std::span<const float> First = Samples.subspan(0, nHalf);
    const std::span<const float> Second = Samples.subspan(nHalf, nHalf);
    double dOmega = 2.0 * std::numbers::pi * dBest / dSampleRate;
    for (int nRound = 0; nRound < 2; ++nRound)
    {
        const std::complex<double> A = Transform(First, dOmega);
        // The second half's transform starts its phasor at 0, so shift it back.
        const std::complex<double> B = Transform(Second, dOmega) * std::polar(1.0, -dOmega * nHalf);
        const double dTurn = std::arg(B * std::conj(A));
        dOmega += dTurn / static_cast<double>(nHalf);
    }
    return dOmega * dSampleRate / (2.0 * std::numbers::pi);
}

double MedianFrequency(std::span<const float> Samples, double dSampleRate, double dGuess,
                       int nPieces)
{
    if (nPieces < 1)
        return 0.0;
    const std::size_t nPiece = Samples.size() / static_cast<std::size_t>(nPieces);
    std::vector<double> vFreqs;
    for (int i = 0; i < nPieces; ++i)
        vFreqs.push_back(
            MeasureFrequency(Samples.subspan(i * nPiece, nPiece), dSampleRate, dGuess));
    std::nth_element(vFreqs.begin(), vFreqs.begin() + nPieces / 2, vFreqs.end());
    return vFreqs[static_cast<std::size_t>(nPieces / 2)];
}

double CentsBetween(double dMeasured, double dExpected)
{
    return 1200.0 * std::log2(dMeasured / dExpected);
}
} // namespace quenbar::test
