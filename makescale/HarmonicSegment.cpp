/*
 * Builds one period of a harmonic or subharmonic segment from exact ratios, after checking that
 * the bounds give at least one and at most MAX_PERIOD_DEGREES degrees. In both forms the last
 * degree is nHigh/nLow, the period.
 */
#include "makescale/HarmonicSegment.h"

#include "makescale/GenerateLimits.h"
#include "text/IntToString.h"

namespace quenbar
{
std::optional<CPeriodicScale> MakeHarmonicSegment(std::int64_t nLow, std::int64_t nHigh,
                                                  bool bSubharmonic, std::string& strError)
{
    strError.clear();
    if (nLow < 1)
    {
        strError = "The lowest harmonic is " + IntToString(nLow) + ": it must be 1 or more.";
        return std::nullopt;
    }
    if (nHigh <= nLow)
    {
        strError = "The highest harmonic, " + IntToString(nHigh) + ", must lie above the lowest, " +
                   IntToString(nLow) + ": harmonics " + IntToString(nLow) + " to " +
                   IntToString(nHigh) + " would repeat by 1/1.";
        return std::nullopt;
    }
    // Both bounds are at least 1 here, so this difference cannot overflow, and it is the number of
    // degrees that will be pushed.
    if (nHigh - nLow > MAX_PERIOD_DEGREES)
    {
        strError = "Harmonics " + IntToString(nLow) + " to " + IntToString(nHigh) +
                   " make more than " + IntToString(MAX_PERIOD_DEGREES) + " degrees.";
        return std::nullopt;
    }
    CPeriodicScale Scale;
    Scale.m_vDegrees.reserve(static_cast<std::size_t>(nHigh - nLow));
    for (std::int64_t k = nLow + 1; k <= nHigh; ++k)
    {
        // With nLow 4 and nHigh 8, harmonics give 5/4, 6/4, 7/4, 8/4, and subharmonics give 8/7,
        // 8/6, 8/5, 8/4; both orders ascend.
        if (bSubharmonic)
            Scale.m_vDegrees.push_back(CInterval::FromRatio(nHigh, nHigh - (k - nLow)));
        else
            Scale.m_vDegrees.push_back(CInterval::FromRatio(k, nLow));
    }
    return Scale;
}
} // namespace quenbar
