#include "PitchMeter.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <numbers>
#include <utility>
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

// In-place radix-2 transform; the size is a power of two. bInverse leaves
// out the 1/N scaling.
void Fft(std::vector<std::complex<double>>& vData, bool bInverse)
{
    const std::size_t nSize = vData.size();
    for (std::size_t i = 1, j = 0; i < nSize; ++i)
    {
        std::size_t nBit = nSize >> 1;
        for (; (j & nBit) != 0; nBit >>= 1)
            j ^= nBit;
        j ^= nBit;
        if (i < j)
            std::swap(vData[i], vData[j]);
    }
    for (std::size_t nLength = 2; nLength <= nSize; nLength <<= 1)
    {
        const double dAngle =
            (bInverse ? 2.0 : -2.0) * std::numbers::pi / static_cast<double>(nLength);
        for (std::size_t nStart = 0; nStart < nSize; nStart += nLength)
        {
            for (std::size_t k = 0; k < nLength / 2; ++k)
            {
                // Each twiddle computed directly: a recurrence would drift over long transforms.
                const std::complex<double> Twiddle =
                    std::polar(1.0, dAngle * static_cast<double>(k));
                const std::complex<double> Even = vData[nStart + k];
                const std::complex<double> Odd = vData[nStart + k + nLength / 2] * Twiddle;
                vData[nStart + k] = Even + Odd;
                vData[nStart + k + nLength / 2] = Even - Odd;
            }
        }
    }
}

// The autocorrelation of Samples under a Hann window, at lags 0 to nMaxLag,
// each lag divided by the window's own autocorrelation there (so that a
// steady tone keeps its peaks' height at every lag, and the stretch's ends
// leak little), and scaled so that lag 0 is 1.
std::vector<double> Autocorrelation(std::span<const float> Samples, std::size_t nMaxLag)
{
    const std::size_t nCount = Samples.size();
    std::size_t nSize = 1;
    while (nSize < 2 * nCount)
        nSize <<= 1;
    std::vector<std::complex<double>> vSignal(nSize);
    std::vector<std::complex<double>> vWindow(nSize);
    double dWeighted = 0.0;
    double dWeights = 0.0;
    for (std::size_t i = 0; i < nCount; ++i)
    {
        const double dWindow =
            0.5 - 0.5 * std::cos(2.0 * std::numbers::pi * (static_cast<double>(i) + 0.5) /
                                 static_cast<double>(nCount));
        vWindow[i] = dWindow;
        dWeighted += dWindow * static_cast<double>(Samples[i]);
        dWeights += dWindow;
    }
    const double dMean = dWeighted / dWeights;
    for (std::size_t i = 0; i < nCount; ++i)
        vSignal[i] = vWindow[i].real() * (static_cast<double>(Samples[i]) - dMean);
    for (std::vector<std::complex<double>>* pData : {&vSignal, &vWindow})
    {
        Fft(*pData, false);
        for (std::complex<double>& Value : *pData)
            Value = std::norm(Value);
        Fft(*pData, true);
    }
    std::vector<double> vdCorr(nMaxLag + 1, 0.0);
    const double dZero = vSignal[0].real() / vWindow[0].real();
    if (!(dZero > 0.0))
        return vdCorr;
    for (std::size_t nLag = 0; nLag <= nMaxLag; ++nLag)
    {
        const double dWindow = vWindow[nLag].real();
        vdCorr[nLag] = dWindow > 0.0 ? vSignal[nLag].real() / dWindow / dZero : 0.0;
    }
    return vdCorr;
}

// The peak of vdCorr within nReach of nGuess, placed between lags through the
// three values around it: by a parabola, or, knowing the period (in lags), by
// a cosine of that period, which a tone's autocorrelation near a peak is and
// which stays exact where a peak is only a few lags wide. Its height in
// *pdHeight.
double RefinePeak(const std::vector<double>& vdCorr, std::size_t nGuess, std::size_t nReach,
                  double dPeriod = 0.0, double* pdHeight = nullptr)
{
    std::size_t nBest = nGuess;
    for (std::size_t nLag = nGuess > nReach ? nGuess - nReach : 1;
         nLag <= nGuess + nReach && nLag + 1 < vdCorr.size(); ++nLag)
    {
        if (vdCorr[nLag] > vdCorr[nBest])
            nBest = nLag;
    }
    double dShift = 0.0;
    double dHeight = vdCorr[nBest];
    if (nBest > 0 && nBest + 1 < vdCorr.size())
    {
        const double dLeft = vdCorr[nBest - 1];
        const double dRight = vdCorr[nBest + 1];
        const double dCurve = dLeft - 2.0 * vdCorr[nBest] + dRight;
        if (dCurve < 0.0)
        {
            dShift = 0.5 * (dLeft - dRight) / dCurve;
            dHeight = vdCorr[nBest] - 0.25 * (dLeft - dRight) * dShift;
            if (dPeriod > 2.0)
            {
                // y(j) = A cos(w (j - d)) + C at j = -1, 0, 1 gives
                // tan(w d) = (y(1) - y(-1)) / (2 y(0) - y(1) - y(-1)) * tan(w / 2).
                const double dOmega = 2.0 * std::numbers::pi / dPeriod;
                dShift = std::atan((dRight - dLeft) / -dCurve * std::tan(0.5 * dOmega)) / dOmega;
            }
        }
    }
    if (pdHeight != nullptr)
        *pdHeight = dHeight;
    return static_cast<double>(nBest) + dShift;
}
} // namespace

double MeasurePitch(std::span<const float> Samples, double dSampleRate)
{
    // Periods from 16 kHz down to 8 Hz, at least two of them in the stretch.
    if (Samples.size() < 16)
        return 0.0;
    const std::size_t nMaxLag =
        std::min(static_cast<std::size_t>(dSampleRate / 7.5), Samples.size() / 2 - 2);
    const double dMinPeriod = dSampleRate / 16500.0;
    if (nMaxLag < 4)
        return 0.0;
    const std::vector<double> vdCorr = Autocorrelation(Samples, Samples.size() / 2);
    // The peaks of the period and its multiples lie beyond the lobe around lag 0.
    std::size_t nStart = 1;
    while (nStart < nMaxLag && vdCorr[nStart] > 0.0)
        ++nStart;
    // Each peak's height is taken between lags: a period of a few lags falls
    // between them, and its sampled peak would look lower than its multiples.
    std::vector<std::pair<double, double>> vPeaks; // lag, height
    double dMax = 0.0;
    for (std::size_t nLag = nStart; nLag < nMaxLag; ++nLag)
    {
        if (vdCorr[nLag] > 0.0 && vdCorr[nLag] >= vdCorr[nLag - 1] &&
            vdCorr[nLag] > vdCorr[nLag + 1])
        {
            double dHeight = 0.0;
            const double dLag = RefinePeak(vdCorr, nLag, 0, 0.0, &dHeight);
            vPeaks.emplace_back(dLag, dHeight);
            dMax = std::max(dMax, dHeight);
        }
    }
    if (dMax < 0.5)
        return 0.0;
    // The first peak that comes close to the best one is the fundamental, not a multiple.
    double dPeriod = 0.0;
    for (const auto& [dLag, dHeight] : vPeaks)
    {
        if (dHeight >= 0.9 * dMax && dLag >= dMinPeriod)
        {
            dPeriod = dLag;
            break;
        }
    }
    if (dPeriod == 0.0)
        return 0.0;
    // Twice, four times ... as many periods later the same peak pins the
    // period down ever more finely; each step starts from the last estimate.
    // Lags up to half the stretch still overlap enough of the window.
    const double dReach = static_cast<double>(Samples.size()) / 2.0 - 4.0;
    for (std::size_t nPeriods = 2; dPeriod * static_cast<double>(nPeriods) < dReach; nPeriods *= 2)
    {
        const auto nGuess =
            static_cast<std::size_t>(std::llround(dPeriod * static_cast<double>(nPeriods)));
        dPeriod = RefinePeak(vdCorr, nGuess, 2, dPeriod) / static_cast<double>(nPeriods);
    }
    return dSampleRate / dPeriod;
}

double ToneLevel(std::span<const float> Samples, double dSampleRate, double dFreq)
{
    if (Samples.empty())
        return 0.0;
    const double dOmega = 2.0 * std::numbers::pi * dFreq / dSampleRate;
    // The Hann window sums to half the length.
    return 2.0 * std::abs(Transform(Samples, dOmega)) / (0.5 * Samples.size());
}

double ToneFrequency(std::span<const float> Samples, double dSampleRate, double dGuess)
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

double CentsBetween(double dMeasured, double dExpected)
{
    return 1200.0 * std::log2(dMeasured / dExpected);
}
} // namespace quenbar::test
