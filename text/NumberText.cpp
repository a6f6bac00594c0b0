#include "text/NumberText.h"

#include <charconv>
#include <climits>
#include <cmath>
#include <cstdint>
#include <system_error>

#include "text/IntToString.h"
#include "text/TextUtil.h"

namespace quenbar
{
namespace
{
// Exponents beyond this only decide overflow or underflow; saturating keeps the
// arithmetic on them safe for any number of digits.
constexpr std::int64_t EXPONENT_LIMIT = 1000000000;

std::size_t SkipSpace(std::string_view strText, std::size_t nPos)
{
    while (nPos < strText.size() && IsSpaceChar(strText[nPos]))
        ++nPos;
    return nPos;
}

std::size_t SkipDigits(std::string_view strText, std::size_t nPos)
{
    while (nPos < strText.size() && IsDigitChar(strText[nPos]))
        ++nPos;
    return nPos;
}

// The decimal exponent of the first significant digit of a number that
// std::from_chars found out of range: above 0 it overflowed, otherwise it underflowed.
std::int64_t LeadingDecimalExponent(std::string_view strText, std::size_t nIntBegin,
                                    std::size_t nIntEnd, std::size_t nFracBegin,
                                    std::size_t nFracEnd, std::size_t nExpBegin,
                                    std::size_t nExpEnd)
{
    std::int64_t nExponent = 0;
    bool bNegative = false;
    std::size_t i = nExpBegin;
    if (i < nExpEnd && (strText[i] == '+' || strText[i] == '-'))
        bNegative = strText[i++] == '-';
    for (; i < nExpEnd; ++i)
    {
        if (nExponent < EXPONENT_LIMIT)
            nExponent = nExponent * 10 + (strText[i] - '0');
    }
    if (bNegative)
        nExponent = -nExponent;

    for (std::size_t j = nIntBegin; j < nIntEnd; ++j)
    {
        if (strText[j] != '0')
            return nExponent + static_cast<std::int64_t>(nIntEnd - j - 1);
    }
    for (std::size_t j = nFracBegin; j < nFracEnd; ++j)
    {
        if (strText[j] != '0')
            return nExponent - static_cast<std::int64_t>(j - nFracBegin + 1);
    }
    return 0;
}

std::string ExponentText(int nExponent)
{
    std::string strText(1, nExponent < 0 ? '-' : '+');
    const std::string strDigits = IntToString(nExponent < 0 ? -nExponent : nExponent);
    if (strDigits.size() < 3)
        strText.append(3 - strDigits.size(), '0');
    return strText + strDigits;
}

// The exponent that std::to_chars wrote after the "e": a sign and digits.
int ParseExponent(const std::string& strText, std::size_t nAfterE)
{
    const bool bNegative = strText[nAfterE] == '-';
    int nValue = 0;
    for (std::size_t i = nAfterE + 1; i < strText.size(); ++i)
        nValue = nValue * 10 + (strText[i] - '0');
    return bNegative ? -nValue : nValue;
}

// Removes the zeros at the end of the fraction; the decimal point itself stays.
void TrimFractionZeros(std::string& strText)
{
    const std::size_t nPoint = strText.find('.');
    if (nPoint == std::string::npos)
        return;
    std::size_t nEnd = strText.size();
    while (nEnd > nPoint + 1 && strText[nEnd - 1] == '0')
        --nEnd;
    strText.erase(nEnd);
}

std::string NonFiniteText(double dValue)
{
    if (std::isnan(dValue))
        return "nan";
    return dValue < 0 ? "-inf" : "inf";
}
} // namespace

bool ScanFloat(std::string_view strText, int& nPos, double& dResult)
{
    dResult = 0.0;
    if (nPos < 0 || static_cast<std::size_t>(nPos) > strText.size())
        return false;

    // Only the decimal grammar is taken: no "inf", "nan" or hexadecimal forms,
    // which the C library's conversion would also accept.
    std::size_t i = SkipSpace(strText, static_cast<std::size_t>(nPos));
    bool bNegative = false;
    if (i < strText.size() && (strText[i] == '+' || strText[i] == '-'))
        bNegative = strText[i++] == '-';
    const std::size_t nIntBegin = i;
    const std::size_t nIntEnd = SkipDigits(strText, nIntBegin);
    std::size_t nFracBegin = nIntEnd;
    std::size_t nFracEnd = nIntEnd;
    i = nIntEnd;
    if (i < strText.size() && strText[i] == '.')
    {
        nFracBegin = i + 1;
        nFracEnd = SkipDigits(strText, nFracBegin);
        i = nFracEnd;
    }
    if (nIntEnd == nIntBegin && nFracEnd == nFracBegin)
        return false;
    std::size_t nExpBegin = i;
    std::size_t nExpEnd = i;
    if (i < strText.size() && (strText[i] == 'e' || strText[i] == 'E'))
    {
        std::size_t j = i + 1;
        if (j < strText.size() && (strText[j] == '+' || strText[j] == '-'))
            ++j;
        const std::size_t nDigitsEnd = SkipDigits(strText, j);
        if (nDigitsEnd > j)
        {
            nExpBegin = i + 1;
            nExpEnd = nDigitsEnd;
            i = nDigitsEnd;
        }
    }

    double dValue = 0.0;
    const char* pBegin = strText.data() + nIntBegin;
    const char* pEnd = strText.data() + i;
    const auto Result = std::from_chars(pBegin, pEnd, dValue, std::chars_format::general);
    if (Result.ec == std::errc::result_out_of_range)
    {
        if (LeadingDecimalExponent(strText, nIntBegin, nIntEnd, nFracBegin, nFracEnd, nExpBegin,
                                   nExpEnd) > 0)
            return false; // Overflow to infinity is no number the format can hold.
        dValue = 0.0;     // Underflow gives zero, as the C conversion does.
    }
    else if (Result.ec != std::errc() || Result.ptr != pEnd)
    {
        return false;
    }
    if (i > static_cast<std::size_t>(INT_MAX))
        return false; // the cursor could not name the end
    dResult = bNegative ? -dValue : dValue;
    nPos = static_cast<int>(i);
    return true;
}

bool ScanInteger(std::string_view strText, int& nPos, int& nResult)
{
    nResult = 0;
    if (nPos < 0 || static_cast<std::size_t>(nPos) > strText.size())
        return false;

    std::size_t i = SkipSpace(strText, static_cast<std::size_t>(nPos));
    bool bNegative = false;
    if (i < strText.size() && (strText[i] == '+' || strText[i] == '-'))
        bNegative = strText[i++] == '-';
    const std::size_t nDigitsBegin = i;
    // Accumulated as a magnitude in 64 bits and saturated, so a value beyond 32
    // bits becomes INT_MIN or INT_MAX and never wraps into a valid-looking number.
    constexpr std::int64_t MAGNITUDE_LIMIT = static_cast<std::int64_t>(INT_MAX) + 1;
    std::int64_t nMagnitude = 0;
    for (; i < strText.size() && IsDigitChar(strText[i]); ++i)
    {
        nMagnitude = nMagnitude * 10 + (strText[i] - '0');
        if (nMagnitude > MAGNITUDE_LIMIT)
            nMagnitude = MAGNITUDE_LIMIT;
    }
    if (i == nDigitsBegin || i > static_cast<std::size_t>(INT_MAX))
        return false;
    const std::int64_t nValue = bNegative ? -nMagnitude : nMagnitude;
    if (nValue > INT_MAX)
        nResult = INT_MAX;
    else
        nResult = static_cast<int>(nValue);
    nPos = static_cast<int>(i);
    return true;
}

std::string FloatToString(double dValue)
{
    if (!std::isfinite(dValue))
        return NonFiniteText(dValue);
    // Zero, negative zero included, is written without a sign.
    if (dValue == 0.0)
        return "0.";

    // 17 significant digits: "d.dddddddddddddddde+XX".
    char szBuffer[64];
    const auto Result = std::to_chars(szBuffer, szBuffer + sizeof(szBuffer), std::fabs(dValue),
                                      std::chars_format::scientific, 16);
    const std::string strScientific(szBuffer, Result.ptr);
    const std::size_t nE = strScientific.find('e');
    std::string strDigits = strScientific.substr(0, 1) + strScientific.substr(2, nE - 2);
    const int nExponent = ParseExponent(strScientific, nE + 1);

    std::string strText = dValue < 0 ? "-" : "";
    if (nExponent >= -1 && nExponent <= 19)
    {
        // Fixed notation with 19 - e places after the point; the places beyond the
        // 17th significant digit are zeros.
        strDigits.append(20 - strDigits.size(), '0');
        const int nIntDigits = nExponent + 1;
        if (nIntDigits <= 0)
        {
            strText += "0." + strDigits;
        }
        else
        {
            strText += strDigits.substr(0, static_cast<std::size_t>(nIntDigits));
            if (nExponent < 19)
                strText += "." + strDigits.substr(static_cast<std::size_t>(nIntDigits));
        }
        TrimFractionZeros(strText);
        return strText;
    }
    // Exponent notation: one digit, the point, 19 places, "e", the signed exponent.
    strDigits.append(20 - strDigits.size(), '0');
    std::string strMantissa = strDigits.substr(0, 1) + "." + strDigits.substr(1);
    TrimFractionZeros(strMantissa);
    return strText + strMantissa + "e" + ExponentText(nExponent);
}

std::string FormatGeneral10(double dValue)
{
    // std::to_chars in general form with a precision is printf's "%.10g" in the
    // "C" locale; only the exponent is widened to at least three digits.
    char szBuffer[64];
    const auto Result = std::to_chars(szBuffer, szBuffer + sizeof(szBuffer), dValue,
                                      std::chars_format::general, 10);
    std::string strText(szBuffer, Result.ptr);
    const std::size_t nE = strText.find('e');
    if (nE == std::string::npos)
        return strText;
    const int nExponent = ParseExponent(strText, nE + 1);
    return strText.substr(0, nE + 1) + ExponentText(nExponent);
}
} // namespace quenbar
