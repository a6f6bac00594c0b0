#include "makescale/RecoveredRatio.h"

#include <cmath>

namespace quenbar
{
std::optional<CInterval> RecoverRatio(double dCents)
{
    if (!std::isfinite(dCents) || std::fabs(dCents) > 1200.0 * 26.0)
        return std::nullopt;
    const double dRatio = std::exp2(dCents / 1200.0);
    // For a fixed denominator b the nearest numerator is the only candidate,
    // and a smaller b gives a smaller product: the first b that fits gives
    // the simplest ratio. The product bounds b by sqrt(limit / ratio); far
    // fewer denominators than FindSimplestRatio's search, which a scale of
    // tempered degrees would run to its end for every degree.
    const double dLargestB =
        std::floor(std::sqrt(static_cast<double>(RATIO_RECOVERY_MAX_PRODUCT) / dRatio));
    for (double dB = 1.0; dB <= dLargestB; ++dB)
    {
        const double dA = std::round(dB * dRatio);
        if (dA < 1.0 || dA * dB > static_cast<double>(RATIO_RECOVERY_MAX_PRODUCT) ||
            std::fabs(dA / dB - dRatio) > dRatio * 1e-9)
            continue;
        const CInterval Ratio =
            CInterval::FromRatio(static_cast<std::int64_t>(dA), static_cast<std::int64_t>(dB));
        if (std::fabs(Ratio.m_dCents - dCents) <= RATIO_RECOVERY_CENTS)
            return Ratio;
    }
    return std::nullopt;
}

CPeriodicScale WithRecoveredRatios(const CPeriodicScale& Scale)
{
    CPeriodicScale Result = Scale;
    for (CInterval& Degree : Result.m_vDegrees)
    {
        if (Degree.HasRatio())
            continue;
        if (std::optional<CInterval> Ratio = RecoverRatio(Degree.m_dCents))
            Degree = *Ratio;
    }
    return Result;
}

} // namespace quenbar
