/*
 * Comparisons the fuzz targets use to decide whether a value survived its text form. SameDouble
 * underlies the frequency and formula comparisons, SameDataset builds on SameFrequencies, and the
 * list functions apply the per-item checks in step after matching the sizes. MessageLineNumber and
 * CountLineEnds together let a target check that a reader's message names a line inside its input.
 */
#include "FuzzCompare.h"

#include <cmath>

#include "FuzzTarget.h"

namespace quenbar::fuzz
{
bool SameDouble(double dA, double dB)
{
    // NaN never equals itself with ==, so two NaNs are matched here; -0.0 == 0.0 already holds
    // below.
    if (std::isnan(dA) || std::isnan(dB))
        return std::isnan(dA) && std::isnan(dB);
    return dA == dB;
}

bool SameFrequencies(const std::vector<double>& vdA, const std::vector<double>& vdB, int& nIndex)
{
    nIndex = -1;
    if (vdA.size() != vdB.size())
        return false;
    for (std::size_t i = 0; i < vdA.size(); ++i)
    {
        if (!SameDouble(vdA[i], vdB[i]))
        {
            // Only the first mismatch is reported, for the message of the failing property.
            nIndex = static_cast<int>(i);
            return false;
        }
    }
    return true;
}

namespace
{
bool SameParam(const CFormulaParam& A, const CFormulaParam& B)
{
    if (A.m_nKind != B.m_nKind)
        return false;
    // A value parameter compares its number; any other kind compares only its note.
    if (A.m_nKind == PARAM_VALUE)
        return SameDouble(A.m_dValue, B.m_dValue);
    return A.m_nNote == B.m_nNote;
}
} // namespace

bool SameFormula(const CTuningFormula& A, const CTuningFormula& B)
{
    if (A.m_nNote != B.m_nNote)
        return false;
    const bool bRescaleA = A.m_dFreq > 0;
    const bool bRescaleB = B.m_dFreq > 0;
    // A positive m_dFreq marks a rescale; then only that frequency counts, e.g. 440 against 0
    // gives false.
    if (bRescaleA || bRescaleB)
        return bRescaleA && bRescaleB && A.m_dFreq == B.m_dFreq;
    return SameParam(A.m_Param1, B.m_Param1) && SameDouble(A.m_dMul, B.m_dMul) &&
           SameDouble(A.m_dDiv, B.m_dDiv) && SameDouble(A.m_dCents, B.m_dCents) &&
           SameParam(A.m_Param2, B.m_Param2) && A.m_nCount == B.m_nCount;
}

bool SameDataset(const CScaleDataset& A, const CScaleDataset& B)
{
    int nIndex = -1;
    if (!SameFrequencies(A.m_vdFreq, B.m_vdFreq, nIndex))
        return false;
    // Not-a-number never equals itself: the frequencies were compared above.
    CScaleDataset First = A;
    CScaleDataset Second = B;
    // The copies leave A and B untouched; with the frequencies emptied, == judges only the other
    // fields.
    First.m_vdFreq.clear();
    Second.m_vdFreq.clear();
    return First == Second;
}

bool SameDatasetLists(const std::list<CScaleDataset>& lstA, const std::list<CScaleDataset>& lstB)
{
    if (lstA.size() != lstB.size())
        return false;
    auto itB = lstB.begin();
    for (const CScaleDataset& A : lstA)
    {
        if (!SameDataset(A, *itB))
            return false;
        ++itB;
    }
    return true;
}

CFormulaList WrittenFormulas(const CFormulaList& lstFormulas)
{
    CFormulaList lstWritten;
    for (const CTuningFormula& Formula : lstFormulas)
    {
        if (!Formula.ToText().empty())
            lstWritten.push_back(Formula);
    }
    return lstWritten;
}

bool SameFormulaLists(const CFormulaList& lstA, const CFormulaList& lstB)
{
    if (lstA.size() != lstB.size())
        return false;
    auto itB = lstB.begin();
    for (const CTuningFormula& A : lstA)
    {
        if (!SameFormula(A, *itB))
            return false;
        ++itB;
    }
    return true;
}

long long MessageLineNumber(const std::string& strError)
{
    const std::string strPrefix = "Line ";
    if (strError.compare(0, strPrefix.size(), strPrefix) != 0)
        return -1;
    long long nLine = 0;
    std::size_t i = strPrefix.size();
    // Digits stop once nLine reaches 2^40, which keeps nLine * 10 + 9 far inside long long.
    for (; i < strError.size() && strError[i] >= '0' && strError[i] <= '9' && nLine < (1LL << 40);
         ++i)
        nLine = nLine * 10 + (strError[i] - '0');
    CheckProperty(i > strPrefix.size() && strError.compare(i, 2, ": ") == 0,
                  "a message that starts with \"Line \" carries \"N: \"");
    return nLine;
}

long long CountLineEnds(const std::string& strText)
{
    long long nCount = 0;
    for (char ch : strText)
    {
        // Each of these bytes counts on its own, so "a\r\nb" gives 2: a CR LF pair counts twice
        // and the total errs high.
        if (ch == '\n' || ch == '\r' || ch == '\0')
            ++nCount;
    }
    return nCount;
}

std::string Excerpt(const std::string& strText, std::size_t nMax)
{
    if (strText.size() <= nMax)
        return strText;
    // E.g. 1000 bytes with nMax 400 give the first 400 bytes followed by "...".
    return strText.substr(0, nMax) + "...";
}
} // namespace quenbar::fuzz
