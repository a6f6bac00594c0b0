/*
 * Lines two scales up degree by degree, keeping each degree's cents, their signed difference, and
 * the largest and mean absolute difference. Make does all the arithmetic and ToText only formats
 * it, printing "-" for a missing value.
 */
#include "analysis/CScaleComparison.h"

#include <algorithm>
#include <cmath>

#include "analysis/AnalysedScale.h"

namespace quenbar
{
namespace
{
std::string OptionalCents(const std::optional<double>& dCents, bool bSigned)
{
    if (!dCents)
        return "-";
    return bSigned ? SignedCentsText(*dCents) : CentsText(*dCents);
}
} // namespace

CScaleComparison CScaleComparison::Make(const CPeriodicScale& First, const CPeriodicScale& Second)
{
    CScaleComparison Comparison;
    const int nFirst = First.GetDegreeCount();
    const int nSecond = Second.GetDegreeCount();
    const int nLast = std::max(nFirst, nSecond);
    double dSum = 0.0;
    int nBoth = 0;
    // i runs up to the larger count inclusive, so both periods are compared too; 12 and 7 degrees
    // give 13 lines, and degrees 8..12 have only the first scale.
    for (int i = 0; i <= nLast; ++i)
    {
        CComparedDegree Degree;
        Degree.m_nDegree = i;
        if (i <= nFirst)
            Degree.m_dFirst = First.GetDegreeCents(i);
        if (i <= nSecond)
            Degree.m_dSecond = Second.GetDegreeCents(i);
        if (Degree.m_dFirst && Degree.m_dSecond)
        {
            // The difference is positive when the second scale's degree is the higher one.
            Degree.m_dApart = *Degree.m_dSecond - *Degree.m_dFirst;
            Comparison.m_dLargestApart =
                std::max(Comparison.m_dLargestApart, std::fabs(*Degree.m_dApart));
            // Absolute values go into the sum so that differences in opposite directions do not
            // cancel in the mean.
            dSum += std::fabs(*Degree.m_dApart);
            ++nBoth;
        }
        Comparison.m_vDegrees.push_back(Degree);
    }
    Comparison.m_dMeanApart = nBoth > 0 ? dSum / nBoth : 0.0;
    return Comparison;
}

std::string CScaleComparison::ToText(const std::string& strFirstName,
                                     const std::string& strSecondName) const
{
    std::string strText = "Degree\t" + strFirstName + "\t" + strSecondName + "\tApart\n";
    for (const CComparedDegree& Degree : m_vDegrees)
        strText += std::to_string(Degree.m_nDegree) + '\t' + OptionalCents(Degree.m_dFirst, false) +
                   '\t' + OptionalCents(Degree.m_dSecond, false) + '\t' +
                   OptionalCents(Degree.m_dApart, true) + '\n';
    // The summary values fall under the Apart column, after two empty cells.
    strText += "Largest\t\t\t" + CentsText(m_dLargestApart) + "\nMean\t\t\t" +
               CentsText(m_dMeanApart) + '\n';
    return strText;
}
} // namespace quenbar
