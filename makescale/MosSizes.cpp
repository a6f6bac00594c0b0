#include "makescale/MosSizes.h"

#include <cmath>
#include <cstdint>

namespace quenbar
{
namespace
{
// Fractions of the period closer than this to a whole number count as one:
// cents carry about 1e-13 of rounding, and a chain of 1e9 notes is beyond use.
constexpr double WHOLE_TOLERANCE = 1e-9;
} // namespace

std::vector<int> MosSizes(const CInterval& Generator, const CInterval& Period, int nLimit)
{
    std::vector<int> vnSizes;
    if (!(Period.m_dCents > 0.0) || !std::isfinite(Generator.m_dCents) ||
        !std::isfinite(Period.m_dCents) || nLimit < 2)
        return vnSizes;
    double dFraction = Generator.m_dCents / Period.m_dCents;
    dFraction -= std::floor(dFraction);
    if (dFraction < WHOLE_TOLERANCE || dFraction > 1.0 - WHOLE_TOLERANCE)
        return vnSizes;
    // Denominators q(n-2), q(n-1) of the last two convergents; the first term
    // of the fraction is 0, so q(-1) = 0 and q(0) = 1.
    std::int64_t nBefore = 0;
    std::int64_t nLast = 1;
    double dRest = dFraction;
    while (dRest > WHOLE_TOLERANCE)
    {
        const double dInverse = 1.0 / dRest;
        double dTerm = std::floor(dInverse);
        double dNext = dInverse - dTerm;
        // A remainder a hair below 1 is the next whole term.
        if (dNext > 1.0 - WHOLE_TOLERANCE * dInverse)
        {
            dTerm += 1.0;
            dNext = 0.0;
        }
        for (double j = 1.0; j <= dTerm; j += 1.0)
        {
            const double dSize = static_cast<double>(nBefore) + j * static_cast<double>(nLast);
            if (dSize > nLimit)
                return vnSizes;
            if (dSize >= 2.0)
                vnSizes.push_back(static_cast<int>(dSize));
        }
        const std::int64_t nNew = nBefore + static_cast<std::int64_t>(dTerm) * nLast;
        nBefore = nLast;
        nLast = nNew;
        dRest = dNext;
    }
    return vnSizes;
}
} // namespace quenbar
