#include "analysis/AnalysedScale.h"

#include <charconv>
#include <cmath>

#include "generate/CScaleShape.h"
#include "generate/SimplestRatio.h"

namespace quenbar
{
std::optional<CInterval> RecoverRatio(double dCents)
{
    const std::optional<CInterval> Ratio = FindSimplestRatio(dCents, RATIO_RECOVERY_CENTS);
    if (!Ratio || !Ratio->HasRatio())
        return std::nullopt;
    // Both at most 2^26, so that the product cannot overflow.
    if (Ratio->m_nNumerator > RATIO_RECOVERY_MAX_PRODUCT ||
        Ratio->m_nDenominator > RATIO_RECOVERY_MAX_PRODUCT ||
        Ratio->m_nNumerator * Ratio->m_nDenominator > RATIO_RECOVERY_MAX_PRODUCT)
        return std::nullopt;
    return Ratio;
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
