#include "scala/ScalaText.h"

#include <cmath>

#include "text/NumberText.h"
#include "text/TextUtil.h"

namespace quenbar
{
bool IsScalaComment(const std::string& strLine)
{
    return !strLine.empty() && strLine[0] == '!';
}

bool IsBlankLine(const std::string& strLine)
{
    for (char ch : strLine)
    {
        if (!IsSpaceChar(ch))
            return false;
    }
    return true;
}

std::string FirstWord(const std::string& strLine)
{
    std::size_t nStart = 0;
    while (nStart < strLine.size() && IsSpaceChar(strLine[nStart]))
        ++nStart;
    std::size_t nEnd = nStart;
    while (nEnd < strLine.size() && !IsSpaceChar(strLine[nEnd]))
        ++nEnd;
    return strLine.substr(nStart, nEnd - nStart);
}

namespace
{
EValueCheck ParseDecimalCents(const std::string& strText, double& dResult)
{
    std::size_t nPos = 0;
    if (nPos < strText.size() && (strText[nPos] == '-' || strText[nPos] == '+'))
        ++nPos;
    bool bDigits = false;
    bool bPoint = false;
    for (; nPos < strText.size(); ++nPos)
    {
        const char ch = strText[nPos];
        if (IsDigitChar(ch))
            bDigits = true;
        else if (ch == '.' && !bPoint)
            bPoint = true;
        else
            return EValueCheck::MALFORMED;
    }
    if (!bDigits || !bPoint)
        return EValueCheck::MALFORMED;

    // The form is checked above; what the reader still refuses overflows.
    if (ParseDecimal(strText, dResult, EPlusSign::ALLOWED) != ENumberRead::OK)
        return EValueCheck::OUT_OF_RANGE;
    return EValueCheck::VALID;
}

// One term of a ratio: digits, or "-" and digits (only to say it is not positive).
EValueCheck ParseRatioTerm(const std::string& strText, std::uint64_t& nResult)
{
    nResult = 0;
    const bool bNegative = !strText.empty() && strText[0] == '-';
    const std::string strDigits = bNegative ? strText.substr(1) : strText;
    if (strDigits.empty() || strDigits.find_first_not_of("0123456789") != std::string::npos)
        return EValueCheck::MALFORMED;
    if (ParseWholeNumber(strDigits, nResult) != ENumberRead::OK)
        return EValueCheck::OUT_OF_RANGE;
    if (bNegative || nResult == 0)
        return EValueCheck::NOT_POSITIVE;
    return EValueCheck::VALID;
}
} // namespace

EValueCheck ParsePitch(const std::string& strWord, double& dCents)
{
    dCents = 0.0;
    if (strWord.find('.') != std::string::npos)
        return ParseDecimalCents(strWord, dCents);

    const std::size_t nSlash = strWord.find('/');
    const std::string strNum = strWord.substr(0, nSlash);
    const std::string strDen = nSlash == std::string::npos ? "1" : strWord.substr(nSlash + 1);
    std::uint64_t nNum = 0;
    std::uint64_t nDen = 0;
    const EValueCheck eNum = ParseRatioTerm(strNum, nNum);
    const EValueCheck eDen = ParseRatioTerm(strDen, nDen);
    // The worst finding wins, so "x/0" is malformed rather than not positive.
    for (EValueCheck eCheck :
         {EValueCheck::MALFORMED, EValueCheck::OUT_OF_RANGE, EValueCheck::NOT_POSITIVE})
    {
        if (eNum == eCheck || eDen == eCheck)
            return eCheck;
    }
    // Terms up to 2^64 - 1; a quotient of two doubles is accurate far beyond
    // what any ear can tell, and powers of two give whole octaves exactly.
    dCents = 1200.0 * std::log2(static_cast<double>(nNum) / static_cast<double>(nDen));
    return EValueCheck::VALID;
}
} // namespace quenbar
