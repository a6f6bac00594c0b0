/*
 * Derives the step pattern and the rotations of a periodic scale. Make takes the N steps from
 * degree 0 up to the period and groups their cents into sizes, largest first. It names the sizes
 * with letters when there are two or three, then builds one mode per degree by measuring each
 * later degree from it and rotating the pattern. ToText prints the steps, pattern and signature,
 * then one line per mode.
 */
#include "analysis/CScaleModes.h"

#include <algorithm>
#include <cmath>

#include "analysis/AnalysedScale.h"

namespace quenbar
{
namespace
{
// The letter of each size, largest first, for two and three sizes.
std::string Letters(std::size_t nSizes)
{
    // Any other number of sizes gets no letters, and the signature falls back to a count.
    if (nSizes == 2)
        return "Ls";
    if (nSizes == 3)
        return "LMs";
    return std::string();
}

// The index in the sizes (largest first) that a step belongs to.
std::size_t SizeOf(double dStep, const std::vector<double>& vdSizes)
{
    // The nearest size wins, the first one on a tie; each step has a size, since the steps' own
    // cents made the sizes.
    std::size_t nBest = 0;
    for (std::size_t i = 1; i < vdSizes.size(); ++i)
    {
        if (std::abs(vdSizes[i] - dStep) < std::abs(vdSizes[nBest] - dStep))
            nBest = i;
    }
    return nBest;
}
} // namespace

CScaleModes CScaleModes::Make(const CPeriodicScale& Scale)
{
    CScaleModes Modes;
    const int nCount = Scale.GetDegreeCount();
    Modes.m_strNote = TooManyDegreesNote(nCount, "modes are");
    if (!Modes.m_strNote.empty())
        return Modes;
    // An empty scale gives no steps, sizes or modes, and an empty signature.
    if (nCount == 0)
        return Modes;
    // j runs up to nCount so that the last step reaches the period; the N steps add up to it.
    for (int j = 1; j <= nCount; ++j)
        Modes.m_vSteps.push_back(Scale.GetDegree(j).Minus(Scale.GetDegree(j - 1)));

    // Sizes from the largest down; a step within SAME_STEP_CENTS of the size
    // before it is that size, so that rounding in the keys splits no size.
    std::vector<double> vdSorted;
    for (const CInterval& Step : Modes.m_vSteps)
        vdSorted.push_back(Step.m_dCents);
    // Sorting in descending order lets each step be compared only with the size just before it.
    std::sort(vdSorted.rbegin(), vdSorted.rend());
    for (double dStep : vdSorted)
    {
        // A new size starts when a step lies more than SAME_STEP_CENTS below the first value of
        // the current size: 203.9104, 203.9100 and 90.225 give the sizes 203.9104 (count 2) and
        // 90.225 (count 1).
        if (Modes.m_vdStepSizes.empty() || Modes.m_vdStepSizes.back() - dStep > SAME_STEP_CENTS)
        {
            Modes.m_vdStepSizes.push_back(dStep);
            Modes.m_vnStepCounts.push_back(0);
        }
        ++Modes.m_vnStepCounts.back();
    }

    const std::string strLetters = Letters(Modes.m_vdStepSizes.size());
    std::string strPattern;
    if (!strLetters.empty())
    {
        for (const CInterval& Step : Modes.m_vSteps)
            strPattern += strLetters[SizeOf(Step.m_dCents, Modes.m_vdStepSizes)];
        for (std::size_t i = 0; i < strLetters.size(); ++i)
        {
            if (i > 0)
                Modes.m_strSignature += ' ';
            // The counts, in size order, give "5L 2s" for the diatonic scale.
            Modes.m_strSignature +=
                std::to_string(Modes.m_vnStepCounts[i]) + std::string(1, strLetters[i]);
        }
    }
    else if (Modes.m_vdStepSizes.size() == 1)
        Modes.m_strSignature = std::to_string(nCount) + (nCount == 1 ? " step" : " equal steps");
    else
        Modes.m_strSignature = std::to_string(Modes.m_vdStepSizes.size()) + " step sizes";
    Modes.m_strPattern = strPattern;

    for (int i = 0; i < nCount; ++i)
    {
        CScaleMode Mode;
        Mode.m_nDegree = i;
        const CInterval From = Scale.GetDegree(i);
        // Degrees i + j past N-1 come from the next period; subtracting From measures them from
        // the mode's first degree.
        for (int j = 1; j < nCount; ++j)
            Mode.m_vDegrees.push_back(Scale.GetDegree(i + j).Minus(From));
        // A mode repeats by the scale's own period, exact or not.
        Mode.m_vDegrees.push_back(Scale.GetPeriod());
        if (!strPattern.empty())
            Mode.m_strPattern = strPattern.substr(static_cast<std::size_t>(i)) +
                                strPattern.substr(0, static_cast<std::size_t>(i));
        Modes.m_vModes.push_back(std::move(Mode));
    }
    return Modes;
}

std::string CScaleModes::ToText() const
{
    if (!m_strNote.empty())
        return m_strNote + "\n";
    std::string strText = "Steps";
    for (const CInterval& Step : m_vSteps)
        strText += '\t' + DegreeText(Step);
    strText += "\nPattern\t" + (m_strPattern.empty() ? std::string("-") : m_strPattern) + '\t' +
               m_strSignature + "\n";
    strText += "Mode on degree\tPattern";
    // Column heads 1..N count degrees above the mode's first degree, matching m_vDegrees, whose
    // last entry is the period.
    for (std::size_t j = 1; j <= m_vSteps.size(); ++j)
        strText += '\t' + std::to_string(j);
    strText += '\n';
    for (const CScaleMode& Mode : m_vModes)
    {
        strText += std::to_string(Mode.m_nDegree) + '\t' +
                   (Mode.m_strPattern.empty() ? std::string("-") : Mode.m_strPattern);
        for (const CInterval& Degree : Mode.m_vDegrees)
            strText += '\t' + DegreeText(Degree);
        strText += '\n';
    }
    return strText;
}
} // namespace quenbar
