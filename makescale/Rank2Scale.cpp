/*
 * Builds rank-2 scales by stacking a generator up and down, folding each pitch into one period
 * with ReduceIntoPeriod, sorting the pitches and closing with the period. Whole periods are taken
 * off through CInterval arithmetic, so ratios stay exact where both intervals carry them.
 */
#include "makescale/Rank2Scale.h"

#include <algorithm>
#include <cmath>

#include "makescale/GenerateLimits.h"
#include "text/IntToString.h"

namespace quenbar
{
CInterval ReduceIntoPeriod(const CInterval& Interval, const CInterval& Period)
{
    // For 1900 cents in a 1200-cent period, the floor is 1 and 700 remains. For -700 cents, the
    // floor is -1, giving -700 + 1200 = 500.
    const double dPeriods = std::floor(Interval.m_dCents / Period.m_dCents);
    // Beyond 2^62 periods no ratio is exact any more and the count has no
    // integer: the remainder of the cents serves.
    if (!(std::fabs(dPeriods) < 4.6e18))
        return CInterval::FromCents(std::fmod(
            std::fmod(Interval.m_dCents, Period.m_dCents) + Period.m_dCents, Period.m_dCents));
    CInterval Reduced = Interval.Minus(Period.Times(static_cast<std::int64_t>(dPeriods)));
    // Rounding can leave a pitch a hair below the period or below the unison.
    if (Reduced.m_dCents >= Period.m_dCents - SAME_PITCH_CENTS)
        Reduced = Reduced.Minus(Period);
    if (Reduced.m_dCents < 0.0)
        Reduced = Reduced.m_dCents > -SAME_PITCH_CENTS ? CInterval::FromRatio(1, 1)
                                                       : Reduced.Plus(Period);
    // Cents this close to zero without a ratio become the exact unison, so every reduced unison
    // compares alike.
    if (std::fabs(Reduced.m_dCents) < SAME_PITCH_CENTS && !Reduced.HasRatio())
        Reduced = CInterval::FromRatio(1, 1);
    return Reduced;
}

std::optional<CPeriodicScale> MakeRank2(const CInterval& Generator, const CInterval& Period,
                                        int nUp, int nDown, std::string& strError)
{
    strError.clear();
    if (nUp < 0 || nUp > MAX_CHAIN_STEPS || nDown < 0 || nDown > MAX_CHAIN_STEPS)
    {
        strError = "Steps up " + IntToString(nUp) + " and down " + IntToString(nDown) +
                   ": each must be 0 to " + IntToString(MAX_CHAIN_STEPS) + ".";
        return std::nullopt;
    }
    if (!(Period.m_dCents > 0.0) || !std::isfinite(Period.m_dCents))
    {
        strError = "The period " + Period.ToText() +
                   " is not above 1/1: a scale must repeat at a higher pitch.";
        return std::nullopt;
    }
    if (Generator.m_dCents == 0.0 || !std::isfinite(Generator.m_dCents))
    {
        strError = "The generator " + Generator.ToText() +
                   " is the unison: a chain of it stays on one pitch.";
        return std::nullopt;
    }
    CPeriodicScale Scale;
    // k runs from -nDown to nUp, and skipping k = 0 leaves nUp + nDown pitches before the period
    // is added.
    for (int k = -nDown; k <= nUp; ++k)
    {
        if (k != 0)
            Scale.m_vDegrees.push_back(ReduceIntoPeriod(Generator.Times(k), Period));
    }
    // The stable sort keeps chain order among equal cents, and duplicates are kept.
    std::stable_sort(Scale.m_vDegrees.begin(), Scale.m_vDegrees.end(),
                     [](const CInterval& a, const CInterval& b)
                     { return a.m_dCents < b.m_dCents; });
    Scale.m_vDegrees.push_back(Period);
    return Scale;
}
} // namespace quenbar
