/*
 * Turns a dataset into the scale the analyses read, and formats cents for their tables.
 * CScaleShape finds one period of degrees, and WithRecoveredRatios gives them back their ratios.
 * The text helpers round every value to three decimals, so signs and labels match what is shown.
 */
#include "analysis/AnalysedScale.h"

#include <charconv>
#include <cmath>

#include "makescale/CScaleShape.h"
#include "makescale/RecoveredRatio.h"

namespace quenbar
{
CPeriodicScale AnalysedScale(const CScaleDataset& Dataset)
{
    return WithRecoveredRatios(CScaleShape::FromDataset(Dataset).m_Scale);
}

std::string CentsText(double dCents)
{
    // A non-finite value prints as "nan", which SignedCentsText then leaves without a sign.
    if (!std::isfinite(dCents))
        return "nan";
    char szBuffer[400];
    const auto Result =
        std::to_chars(szBuffer, szBuffer + sizeof szBuffer, dCents, std::chars_format::fixed, 3);
    std::string strText(szBuffer, Result.ptr);
    // A tiny negative such as -0.0004 rounds to "-0.000"; it is shown as zero, so nothing that
    // reads as none carries a minus sign.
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
std::string TooManyDegreesNote(int nDegrees, const std::string& strWhat)
{
    if (nDegrees <= MAX_ANALYSED_DEGREES)
        return std::string();
    return "The scale has " + std::to_string(nDegrees) + " degrees; " + strWhat +
           " made for at most " + std::to_string(MAX_ANALYSED_DEGREES) + ".";
}
} // namespace quenbar
