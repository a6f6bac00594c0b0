/*
 * Maps any degree number, negative ones included, onto whole periods plus one degree inside a
 * period. GetDegreeCents works in cents alone; GetDegree tries the exact ratio first and falls
 * back to those cents when a piece has no ratio or the period's powers overflow.
 */
#include "makescale/CPeriodicScale.h"

namespace quenbar
{
double CPeriodicScale::GetDegreeCents(std::int64_t nDegree) const
{
    const std::int64_t nCount = static_cast<std::int64_t>(m_vDegrees.size());
    if (nCount == 0)
        return 0.0;
    // Floor division, so that degree -1 is the top degree one period down.
    std::int64_t nPeriods = nDegree / nCount;
    std::int64_t nWithin = nDegree % nCount;
    // With 12 degrees, degree -1 gives quotient 0 and remainder -1, which becomes remainder 11 in
    // period -1: with a 1200-cent period and 1100 at degree 11, that is -100 cents.
    if (nWithin < 0)
    {
        nWithin += nCount;
        --nPeriods;
    }
    // Remainder 0 is the unison; the vector starts at degree 1, so it is indexed one below the
    // remainder.
    const double dWithin =
        nWithin == 0 ? 0.0 : m_vDegrees[static_cast<std::size_t>(nWithin - 1)].m_dCents;
    return static_cast<double>(nPeriods) * GetPeriod().m_dCents + dWithin;
}

CInterval CPeriodicScale::GetDegree(std::int64_t nDegree) const
{
    const std::int64_t nCount = static_cast<std::int64_t>(m_vDegrees.size());
    if (nCount == 0)
        return CInterval::FromRatio(1, 1);
    std::int64_t nPeriods = nDegree / nCount;
    std::int64_t nWithin = nDegree % nCount;
    if (nWithin < 0)
    {
        nWithin += nCount;
        --nPeriods;
    }
    const CInterval Within = nWithin == 0 ? CInterval::FromRatio(1, 1)
                                          : m_vDegrees[static_cast<std::size_t>(nWithin - 1)];
    const CInterval Result = GetPeriod().Times(nPeriods).Plus(Within);
    if (Result.HasRatio())
        return Result;
    // The sum of cents of the two pieces, as GetDegreeCents gives it.
    return CInterval::FromCents(GetDegreeCents(nDegree));
}
} // namespace quenbar
