/*
 * Builds periodic scales in two ways: MakeEqualDivision splits a period into nSteps equal parts in
 * cents, and MakeEqualSteps stacks one step until it reaches the period. Both clear strError
 * first, fill it with a sentence and return nothing on failure, and check the period with
 * CheckPeriod. Each list of degrees runs from the first degree above 1/1 up to the period itself,
 * which is appended as given so that it keeps its own form.
 */
#include "makescale/EqualDivision.h"

#include <cmath>

#include "makescale/GenerateLimits.h"
#include "text/IntToString.h"

namespace quenbar
{
namespace
{
bool CheckPeriod(const CInterval& Period, std::string& strError)
{
    // A NaN fails the first test as well as infinity failing the second.
    if (!(Period.m_dCents > 0.0) || !std::isfinite(Period.m_dCents))
    {
        strError = "The period " + Period.ToText() +
                   " is not above 1/1: a scale must repeat at a higher pitch.";
        return false;
    }
    return true;
}
} // namespace

std::optional<CPeriodicScale> MakeEqualDivision(int nSteps, const CInterval& Period,
                                                std::string& strError)
{
    strError.clear();
    if (nSteps < 1 || nSteps > MAX_PERIOD_DEGREES)
    {
        strError = "The number of steps is " + IntToString(nSteps) + ": it must be 1 to " +
                   IntToString(MAX_PERIOD_DEGREES) + ".";
        return std::nullopt;
    }
    if (!CheckPeriod(Period, strError))
        return std::nullopt;
    CPeriodicScale Scale;
    Scale.m_vDegrees.reserve(static_cast<std::size_t>(nSteps));
    // For 12 steps of a 1200-cent period this gives 100 to 1100 cents; with 1 step only the period
    // is appended.
    for (int k = 1; k < nSteps; ++k)
        Scale.m_vDegrees.push_back(CInterval::FromCents(static_cast<double>(k) * Period.m_dCents /
                                                        static_cast<double>(nSteps)));
    Scale.m_vDegrees.push_back(Period);
    return Scale;
}

std::optional<CPeriodicScale>
MakeEqualSteps(const CInterval& Step, const std::optional<CInterval>& Period, std::string& strError)
{
    strError.clear();
    if (!(Step.m_dCents > 0.0) || !std::isfinite(Step.m_dCents))
    {
        strError = "The step " + Step.ToText() + " is not above 1/1: steps must go upward.";
        return std::nullopt;
    }
    CPeriodicScale Scale;
    // Without a period the step itself repeats, making a scale of one degree.
    if (!Period)
    {
        Scale.m_vDegrees.push_back(Step);
        return Scale;
    }
    if (!CheckPeriod(*Period, strError))
        return std::nullopt;
    // A period below the step by no more than SAME_PITCH_CENTS still passes and becomes the only
    // degree.
    if (Period->m_dCents < Step.m_dCents - SAME_PITCH_CENTS)
    {
        strError =
            "The period " + Period->ToText() + " is smaller than the step " + Step.ToText() + ".";
        return std::nullopt;
    }
    // The small addition keeps a step that divides the period exactly from being counted one short
    // by rounding.
    const double dCount = std::floor(Period->m_dCents / Step.m_dCents + 1e-12);
    if (dCount > MAX_PERIOD_DEGREES)
    {
        strError = "Steps of " + Step.ToText() + " make more than " +
                   IntToString(MAX_PERIOD_DEGREES) + " degrees in the period " + Period->ToText() +
                   ".";
        return std::nullopt;
    }
    // Stacking stops at the first multiple that reaches the period or lies within SAME_PITCH_CENTS
    // of it, and the period then takes its place. For example, a step of 3/2 (701.955 cents) in
    // 2/1 gives 3/2 and then 2/1, since the second step, 1403.91 cents, passes 1200.
    for (std::int64_t k = 1;; ++k)
    {
        const CInterval Degree = Step.Times(k);
        if (Degree.m_dCents >= Period->m_dCents - SAME_PITCH_CENTS)
            break;
        Scale.m_vDegrees.push_back(Degree);
    }
    Scale.m_vDegrees.push_back(*Period);
    return Scale;
}
} // namespace quenbar
