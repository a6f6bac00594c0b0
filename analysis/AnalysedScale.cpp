#include "analysis/AnalysedScale.h"

#include <charconv>
#include <cmath>

#include "generate/CScaleShape.h"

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

CPeriodicScale AnalysedScale(const CScaleDataset& Dataset)
{
    return WithRecoveredRatios(CScaleShape::FromDataset(Dataset).m_Scale);
}

std::string CentsText(double dCents)
{
    if (!std::isfinite(dCents))
        return "nan";
    char szBuffer[400];
    const auto Result =
        std::to_chars(szBuffer, szBuffer + sizeof szBuffer, dCents, std::chars_format::fixed, 3);
    std::string strText(szBuffer, Result.ptr);
    if (strText == "-0.000")
        strText = "0.000";
    return strText;
}

std::string SignedCentsText(double dCents)
{
    const std::string strText = CentsText(dCents);
    if (strText == "0.000" || strText.front() == '-' || strText == "nan")
        return strText;
    return "+" + strText;
}

std::string DegreeText(const CInterval& Interval)
{
    const std::string strCents = CentsText(Interval.m_dCents);
    return Interval.HasRatio() ? strCents + " (" + Interval.ToText() + ")" : strCents;
}
} // namespace quenbar
