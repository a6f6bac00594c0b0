#include "makescale/SimplestRatio.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace quenbar
{
namespace
{
// A candidate and how simple and how near it is.
class CCandidate
{
public:
    bool IsBetterThan(const CCandidate& Other) const
    {
        if (!Other.m_bFound)
            return true;
        if (m_dHeight != Other.m_dHeight)
            return m_dHeight < Other.m_dHeight;
        return m_dOff < Other.m_dOff;
    }

    bool m_bFound = false;
    std::int64_t m_nNumerator = 0;
    std::int64_t m_nDenominator = 0;
    double m_dHeight = 0.0; // log2(a * b)
    double m_dOff = 0.0;    // cents away from the target
};

// The candidate a/b when it lies within the tolerance.
bool Consider(std::int64_t nNumerator, std::int64_t nDenominator, double dCents,
              double dToleranceCents, CCandidate& Best)
{
    const CInterval Ratio = CInterval::FromRatio(nNumerator, nDenominator);
    const double dOff = std::fabs(Ratio.m_dCents - dCents);
    if (!(dOff <= dToleranceCents))
        return false;
    CCandidate Candidate;
    Candidate.m_bFound = true;
    Candidate.m_nNumerator = Ratio.m_nNumerator;
    Candidate.m_nDenominator = Ratio.m_nDenominator;
    Candidate.m_dHeight = std::log2(static_cast<double>(Ratio.m_nNumerator)) +
                          std::log2(static_cast<double>(Ratio.m_nDenominator));
    Candidate.m_dOff = dOff;
    if (Candidate.IsBetterThan(Best))
        Best = Candidate;
    return true;
}

// Every denominator b in turn with the smallest numerator in reach: a/b for a
// fixed b is simplest with the smallest a, and a ratio that is not reduced
// was met before in its reduced form, which is simpler.
void SearchDenominators(double dCents, double dToleranceCents, CCandidate& Best)
{
    const double dLowRatio = std::exp2((dCents - dToleranceCents) / 1200.0);
    const double dHighRatio = std::exp2((dCents + dToleranceCents) / 1200.0);
    const double dLargest = 9.0e18;
    for (std::int64_t b = 1; b <= SIMPLEST_RATIO_MAX_DENOMINATOR; ++b)
    {
        const double dB = static_cast<double>(b);
        // Every a from here on gives a * b at least b * b * low ratio.
        if (Best.m_bFound && std::log2(dB * dB * dLowRatio) > Best.m_dHeight)
            break;
        const double dFirst = std::max(1.0, std::floor(dB * dLowRatio));
        const double dLast = std::ceil(dB * dHighRatio);
        if (dLast > dLargest)
            break;
        for (double dA = dFirst; dA <= dLast; ++dA)
        {
            if (Consider(static_cast<std::int64_t>(dA), b, dCents, dToleranceCents, Best))
                break;
        }
    }
}

// Every pair of odd parts o1/o2 up to the limit, raised or lowered by the
// power of two nearest 1/1 that brings it within the tolerance.
void SearchOddPairs(double dCents, double dToleranceCents, std::int64_t nOddLimit, CCandidate& Best)
{
    const double dLow = (dCents - dToleranceCents) / 1200.0;
    const double dHigh = (dCents + dToleranceCents) / 1200.0;
    std::vector<double> vdLog2; // of 1, 3, 5, ...
    for (std::int64_t o = 1; o <= nOddLimit; o += 2)
        vdLog2.push_back(std::log2(static_cast<double>(o)));
    for (std::int64_t o1 = 1; o1 <= nOddLimit; o1 += 2)
    {
        for (std::int64_t o2 = 1; o2 <= nOddLimit; o2 += 2)
        {
            const double dOdd =
                vdLog2[static_cast<std::size_t>(o1 / 2)] - vdLog2[static_cast<std::size_t>(o2 / 2)];
            const double dFirst = std::ceil(dLow - dOdd);
            const double dLast = std::floor(dHigh - dOdd);
            if (dFirst > dLast)
                continue;
            // The exponent nearest 0 makes the smallest product.
            const double dExponent = dFirst > 0.0 ? dFirst : (dLast < 0.0 ? dLast : 0.0);
            if (std::fabs(dExponent) > 52.0)
                continue;
            const std::int64_t nPower = std::int64_t{1} << static_cast<int>(std::fabs(dExponent));
            const std::int64_t nNumerator = dExponent > 0.0 ? o1 * nPower : o1;
            const std::int64_t nDenominator = dExponent < 0.0 ? o2 * nPower : o2;
            Consider(nNumerator, nDenominator, dCents, dToleranceCents, Best);
        }
    }
}
} // namespace

std::int64_t OddPart(std::int64_t nValue)
{
    if (nValue <= 0)
        return nValue;
    while (nValue % 2 == 0)
        nValue /= 2;
    return nValue;
}

std::optional<CInterval> FindSimplestRatio(double dCents, double dToleranceCents,
                                           std::int64_t nOddLimit)
{
    if (!std::isfinite(dCents) || !std::isfinite(dToleranceCents) || !(dToleranceCents > 0.0) ||
        nOddLimit < 0 || nOddLimit > SIMPLEST_RATIO_MAX_ODD_LIMIT)
        return std::nullopt;
    CCandidate Best;
    if (nOddLimit > 0)
        SearchOddPairs(dCents, dToleranceCents, nOddLimit, Best);
    else
        SearchDenominators(dCents, dToleranceCents, Best);
    if (!Best.m_bFound)
        return std::nullopt;
    return CInterval::FromRatio(Best.m_nNumerator, Best.m_nDenominator);
}
} // namespace quenbar
