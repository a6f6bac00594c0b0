/*
 * Reads a WAV file into one mono track of doubles and estimates its fundamental frequency.
 * ReadWave walks the RIFF chunks, takes rate, channel count, format and bit depth from fmt, and
 * sums the channels of each data frame. MeasurePitch scans normalised autocorrelation over lags
 * for 50 to 2000 Hz and takes the first strong peak as the period. RefinePeak then sharpens that
 * period with a parabola fit at growing multiples of it.
 */
#include "WavePitch.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>

namespace quenbar::jack::test
{
namespace
{
// Assembles nBytes little-endian bytes starting at nPos, highest byte first, e.g. bytes 0x34 0x12
// give 0x1234.
std::uint32_t Little(const std::string& strBytes, std::size_t nPos, int nBytes)
{
    std::uint32_t nValue = 0;
    for (int i = nBytes - 1; i >= 0; --i)
        nValue = (nValue << 8) |
                 static_cast<unsigned char>(strBytes[nPos + static_cast<std::size_t>(i)]);
    return nValue;
}

// Normalised correlation of the signal with itself nLag frames later.
double Correlation(const std::vector<double>& vd, std::size_t nFrom, std::size_t nLength,
                   std::size_t nLag)
{
    double dCross = 0.0, dA = 0.0, dB = 0.0;
    // Only pairs whose later frame still lies in the window are counted, so larger lags use fewer
    // products. A silent stretch yields 0 rather than a division by zero.
    for (std::size_t i = nFrom; i + nLag < nFrom + nLength; ++i)
    {
        dCross += vd[i] * vd[i + nLag];
        dA += vd[i] * vd[i];
        dB += vd[i + nLag] * vd[i + nLag];
    }
    return dA > 0.0 && dB > 0.0 ? dCross / std::sqrt(dA * dB) : 0.0;
}

// The peak near nGuess, refined between frames by a parabola through three points.
double RefinePeak(const std::vector<double>& vd, std::size_t nFrom, std::size_t nLength,
                  std::size_t nGuess, std::size_t nReach)
{
    std::size_t nBest = nGuess;
    double dBest = -2.0;
    // Scans nGuess plus or minus nReach for the highest correlation, then fits a parabola through
    // that lag and its two neighbours. With a downward curve, the vertex moves the lag toward the
    // higher neighbour.
    for (std::size_t nLag = nGuess - nReach; nLag <= nGuess + nReach; ++nLag)
    {
        const double dValue = Correlation(vd, nFrom, nLength, nLag);
        if (dValue > dBest)
        {
            dBest = dValue;
            nBest = nLag;
        }
    }
    const double dLeft = Correlation(vd, nFrom, nLength, nBest - 1);
    const double dRight = Correlation(vd, nFrom, nLength, nBest + 1);
    const double dCurve = dLeft - 2.0 * dBest + dRight;
    const double dShift = dCurve < 0.0 ? 0.5 * (dLeft - dRight) / dCurve : 0.0;
    return static_cast<double>(nBest) + dShift;
}
} // namespace

bool ReadWave(const std::string& strPath, CWave& Wave, std::string& strError)
{
    std::ifstream Stream(strPath, std::ios::binary);
    const std::string strBytes((std::istreambuf_iterator<char>(Stream)),
                               std::istreambuf_iterator<char>());
    if (strBytes.size() < 12 || strBytes.compare(0, 4, "RIFF") != 0 ||
        strBytes.compare(8, 4, "WAVE") != 0)
    {
        strError = strPath + ": no WAV file (" + std::to_string(strBytes.size()) + " bytes)";
        return false;
    }
    int nFormat = 0, nChannels = 0, nBits = 0;
    std::size_t nPos = 12;
    while (nPos + 8 <= strBytes.size())
    {
        const std::string strId = strBytes.substr(nPos, 4);
        const std::size_t nSize = Little(strBytes, nPos + 4, 4);
        const std::size_t nData = nPos + 8;
        // The fmt chunk has fixed offsets: format at 0, channels at 2, rate at 4 and bits per
        // sample at 14.
        if (strId == "fmt " && nSize >= 16 && nData + 16 <= strBytes.size())
        {
            nFormat = static_cast<int>(Little(strBytes, nData, 2));
            nChannels = static_cast<int>(Little(strBytes, nData + 2, 2));
            Wave.m_nRate = static_cast<int>(Little(strBytes, nData + 4, 4));
            nBits = static_cast<int>(Little(strBytes, nData + 14, 2));
            // WAVE_FORMAT_EXTENSIBLE keeps the real format in its sub-format.
            if (nFormat == 0xFFFE && nSize >= 26 && nData + 26 <= strBytes.size())
                nFormat = static_cast<int>(Little(strBytes, nData + 24, 2));
        }
        else if (strId == "data" && nChannels > 0 && nBits % 8 == 0 && nBits > 0)
        {
            // Channels are summed rather than averaged, so two identical channels give twice the
            // amplitude; the pitch measure is unaffected because its correlation is normalised.
            const std::size_t nBytesPerSample = static_cast<std::size_t>(nBits / 8);
            const std::size_t nFrameBytes = nBytesPerSample * static_cast<std::size_t>(nChannels);
            const std::size_t nEnd = std::min(strBytes.size(), nData + nSize);
            for (std::size_t nFrame = nData; nFrame + nFrameBytes <= nEnd; nFrame += nFrameBytes)
            {
                double dSum = 0.0;
                for (int c = 0; c < nChannels; ++c)
                {
                    const std::size_t nAt = nFrame + static_cast<std::size_t>(c) * nBytesPerSample;
                    if (nFormat == 3 && nBits == 32)
                    {
                        float fValue = 0;
                        std::memcpy(&fValue, strBytes.data() + nAt, 4);
                        dSum += fValue;
                    }
                    else if (nFormat == 1)
                    {
                        const std::uint32_t nRaw =
                            Little(strBytes, nAt, static_cast<int>(nBytesPerSample));
                        // Shifting the sample into the top bits lets the int32 cast carry its
                        // sign, e.g. 16-bit 0x8000 becomes -2147483648 and divides to -1.0.
                        const int nShift = 32 - nBits;
                        dSum += static_cast<double>(static_cast<std::int32_t>(nRaw << nShift)) /
                                2147483648.0;
                    }
                }
                Wave.m_vdSamples.push_back(dSum);
            }
            if (nFormat != 1 && nFormat != 3)
            {
                strError = strPath + ": WAV sample format " + std::to_string(nFormat);
                return false;
            }
            return true;
        }
        // Chunks are padded to an even length, e.g. an 11-byte chunk at 12 puts the next chunk at
        // 12 + 8 + 11 + 1 = 32.
        nPos = nData + nSize + (nSize & 1);
    }
    strError = strPath + ": no sample data";
    return false;
}

double MeasurePitch(const CWave& Wave, double dSkip, double dLength)
{
    // dSkip and dLength are in seconds; at 48000 Hz, 0.5 and 1.0 select frames 24000 to 72000.
    const auto nFrom = static_cast<std::size_t>(dSkip * Wave.m_nRate);
    const auto nLength = static_cast<std::size_t>(dLength * Wave.m_nRate);
    if (Wave.m_nRate <= 0 || nFrom + nLength > Wave.m_vdSamples.size())
        return 0.0;
    // Periods from 2000 Hz down to 50 Hz; the first lag that comes close to
    // the best one is the fundamental, not a multiple of it.
    const auto nMinLag = static_cast<std::size_t>(Wave.m_nRate / 2000);
    const auto nMaxLag = static_cast<std::size_t>(Wave.m_nRate / 50);
    // At 48000 Hz, lags 24 to 960 are checked. vdCorr holds one extra entry so the neighbour test
    // at nMaxLag can read nMaxLag + 1, and only the first half of the window is correlated here.
    std::vector<double> vdCorr(nMaxLag + 2, 0.0);
    double dMax = 0.0;
    for (std::size_t nLag = nMinLag; nLag <= nMaxLag + 1; ++nLag)
    {
        vdCorr[nLag] = Correlation(Wave.m_vdSamples, nFrom, nLength / 2, nLag);
        dMax = std::max(dMax, vdCorr[nLag]);
    }
    // A best correlation below 0.5 means no clear periodic signal, and 0 is returned as no pitch.
    if (dMax < 0.5)
        return 0.0;
    std::size_t nPeriod = 0;
    for (std::size_t nLag = nMinLag + 1; nLag <= nMaxLag && nPeriod == 0; ++nLag)
    {
        // The first local maximum within 90 % of the best value is taken. For example, a 440 Hz
        // tone at 48000 Hz peaks near lag 109 and again near 218, and the scan stops at 109.
        if (vdCorr[nLag] >= 0.9 * dMax && vdCorr[nLag] >= vdCorr[nLag - 1] &&
            vdCorr[nLag] >= vdCorr[nLag + 1])
            nPeriod = nLag;
    }
    if (nPeriod == 0)
        return 0.0;
    // Twice, four times ... as many periods later the same peak pins the
    // period down ever more finely; each step starts from the last estimate.
    double dPeriod = RefinePeak(Wave.m_vdSamples, nFrom, nLength, nPeriod, 1);
    // Refining at a multiple divides the fitting error by that multiple. With a 1 s window at
    // 48000 Hz and a period near 109.09, multiples 2 to 128 are used, since 256 periods (about
    // 27927 frames) exceed the 24000-frame half window.
    for (std::size_t nPeriods = 2; dPeriod * static_cast<double>(nPeriods) < 0.5 * nLength;
         nPeriods *= 2)
    {
        const auto nGuess = static_cast<std::size_t>(std::llround(dPeriod * nPeriods));
        dPeriod =
            RefinePeak(Wave.m_vdSamples, nFrom, nLength, nGuess, 2) / static_cast<double>(nPeriods);
    }
    // Frequency is the rate divided by the period in frames, e.g. 48000 / 109.09 gives about 440
    // Hz.
    return Wave.m_nRate / dPeriod;
}
} // namespace quenbar::jack::test
