#include "text/NumberText.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdint>
#include <system_error>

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

// The texts are built in a buffer on the stack: the writer formats hundreds of
// numbers per dataset, and a string or two for each showed in its profile.

// The exponent that std::to_chars wrote after the "e": a sign and digits.
int ParseExponent(const char* p, const char* pEnd)
{
    const bool bNegative = *p == '-';
    int nValue = 0;
    for (++p; p != pEnd; ++p)
        nValue = nValue * 10 + (*p - '0');
    return bNegative ? -nValue : nValue;
}

// A sign and at least three digits: "+010", "-308".
char* WriteExponent(char* pOut, int nExponent)
{
    *pOut++ = nExponent < 0 ? '-' : '+';
    const int nMagnitude = nExponent < 0 ? -nExponent : nExponent;
    if (nMagnitude < 100)
        *pOut++ = '0';
    if (nMagnitude < 10)
        *pOut++ = '0';
    return std::to_chars(pOut, pOut + 8, nMagnitude).ptr;
}

// Drops the zeros at the end of the fraction that begins at pPoint; the
// decimal point itself stays.
char* TrimFractionZeros(char* pPoint, char* pEnd)
{
    while (pEnd > pPoint + 1 && pEnd[-1] == '0')
        --pEnd;
    return pEnd;
}

char* CopyText(char* pOut, const char* pszText)
{
    while (*pszText != '\0')
        *pOut++ = *pszText++;
    return pOut;
}

// FloatToString's text into pOut; returns its end.
char* WriteFloatText(char* pOut, double dValue)
{
    if (std::isnan(dValue))
        return CopyText(pOut, "nan");
    if (std::isinf(dValue))
        return CopyText(pOut, dValue < 0 ? "-inf" : "inf");
    // Zero, negative zero included, is written without a sign.
    if (dValue == 0.0)
        return CopyText(pOut, "0.");

    // 17 significant digits: "d.dddddddddddddddde+XX".
    char achScientific[NUMBER_TEXT_MAX];
    char* const pScientificEnd = std::to_chars(achScientific, achScientific + sizeof(achScientific),
                                               std::fabs(dValue), std::chars_format::scientific, 16)
                                     .ptr;
    char* const pE = std::find(achScientific, pScientificEnd, 'e');
    const int nExponent = ParseExponent(pE + 1, pScientificEnd);
    // The 17 digits without the point, padded with zeros to 20.
    constexpr int DIGIT_COUNT = 20;
    char achDigits[DIGIT_COUNT];
    char* pDigit = achDigits;
    *pDigit++ = achScientific[0];
    pDigit = std::copy(achScientific + 2, pE, pDigit);
    std::fill(pDigit, achDigits + DIGIT_COUNT, '0');

    if (dValue < 0)
        *pOut++ = '-';
    if (nExponent >= -1 && nExponent <= 19)
    {
        // Fixed notation with 19 - e places after the point; the places beyond the
        // 17th significant digit are zeros.
        const int nIntDigits = nExponent + 1;
        if (nIntDigits <= 0)
        {
            pOut = CopyText(pOut, "0.");
            return TrimFractionZeros(pOut - 1, std::copy(achDigits, achDigits + DIGIT_COUNT, pOut));
        }
        pOut = std::copy(achDigits, achDigits + nIntDigits, pOut);
        if (nExponent == 19)
            return pOut;
        char* const pPoint = pOut;
        *pOut++ = '.';
        return TrimFractionZeros(pPoint,
                                 std::copy(achDigits + nIntDigits, achDigits + DIGIT_COUNT, pOut));
    }
    // Exponent notation: one digit, the point, 19 places, "e", the signed exponent.
    *pOut++ = achDigits[0];
    char* const pPoint = pOut;
    *pOut++ = '.';
    pOut = TrimFractionZeros(pPoint, std::copy(achDigits + 1, achDigits + DIGIT_COUNT, pOut));
    *pOut++ = 'e';
    return WriteExponent(pOut, nExponent);
}

} // namespace

char* WriteGeneral10(char* pOut, double dValue)
{
    // std::to_chars in general form with a precision is printf's "%.10g" in the
    // "C" locale; only the exponent is widened to at least three digits.
    char* const pEnd =
        std::to_chars(pOut, pOut + NUMBER_TEXT_MAX, dValue, std::chars_format::general, 10).ptr;
    char* const pE = std::find(pOut, pEnd, 'e');
    if (pE == pEnd)
        return pEnd;
    return WriteExponent(pE + 1, ParseExponent(pE + 1, pEnd));
}

namespace
{
// ScanFloat after the common case failed: the number's parts are found first,
// so that a number out of range can be told apart as overflow or underflow.
bool ScanFloatByParts(std::string_view strText, int& nPos, double& dResult)
{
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
} // namespace

bool ScanFloat(std::string_view strText, int& nPos, double& dResult)
{
    dResult = 0.0;
    if (nPos < 0 || static_cast<std::size_t>(nPos) > strText.size())
        return false;
    // The common case in one pass: a number in range that begins with a digit
    // or a point after the sign, so that std::from_chars, whose grammar after
    // that is the decimal one, takes neither "inf", "nan" nor a second sign.
    const char* const pText = strText.data();
    const char* const pEnd = pText + strText.size();
    const char* p = pText + nPos;
    while (p != pEnd && IsSpaceChar(*p))
        ++p;
    bool bNegative = false;
    if (p != pEnd && (*p == '+' || *p == '-'))
        bNegative = *p++ == '-';
    if (p != pEnd && (IsDigitChar(*p) || *p == '.'))
    {
        double dValue = 0.0;
        const auto Result = std::from_chars(p, pEnd, dValue, std::chars_format::general);
        if (Result.ec == std::errc() && Result.ptr - pText <= INT_MAX)
        {
            dResult = bNegative ? -dValue : dValue;
            nPos = static_cast<int>(Result.ptr - pText);
            return true;
        }
    }
    return ScanFloatByParts(strText, nPos, dResult);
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

namespace
{
// Appends the text that pWrite puts together on the stack.
void AppendWritten(std::string& strOut, char* (*pWrite)(char*, double), double dValue)
{
    char achText[NUMBER_TEXT_MAX];
    strOut.append(achText, pWrite(achText, dValue));
}
} // namespace

void AppendFloatText(std::string& strOut, double dValue)
{
    AppendWritten(strOut, WriteFloatText, dValue);
}

std::string FloatToString(double dValue)
{
    std::string strText;
    AppendFloatText(strText, dValue);
    return strText;
}

void AppendGeneral10(std::string& strOut, double dValue)
{
    AppendWritten(strOut, WriteGeneral10, dValue);
}

std::string FormatGeneral10(double dValue)
{
    std::string strText;
    AppendGeneral10(strText, dValue);
    return strText;
}

bool ScanGeneral10(double dValue, double& dReadBack)
{
    char achText[NUMBER_TEXT_MAX];
    const std::string_view strText(
        achText, static_cast<std::size_t>(WriteGeneral10(achText, dValue) - achText));
    int nPos = 0;
    return ScanFloat(strText, nPos, dReadBack) && static_cast<std::size_t>(nPos) == strText.size();
}

ENumberRead ParseDecimal(std::string_view strText, double& dValue, EPlusSign ePlus)
{
    dValue = 0.0;
    // ScanFloat skips blanks and takes a "+"; the whole text may begin with neither.
    std::string_view strUnsigned = strText;
    if (!strUnsigned.empty() && strUnsigned.front() == '+')
    {
        if (ePlus == EPlusSign::REFUSED)
            return ENumberRead::NOT_A_NUMBER;
        strUnsigned.remove_prefix(1);
    }
    if (strUnsigned.empty() || IsSpaceChar(strUnsigned.front()) || strUnsigned.front() == '+' ||
        (strUnsigned.front() == '-' && strText.front() == '+') ||
        strText.size() > static_cast<std::size_t>(INT_MAX))
        return ENumberRead::NOT_A_NUMBER;
    int nPos = 0;
    if (ScanFloat(strText, nPos, dValue) && static_cast<std::size_t>(nPos) == strText.size())
        return ENumberRead::OK;
    dValue = 0.0;
    // ScanFloat refuses a whole number of its grammar only when it overflows.
    // std::from_chars reads the same grammar after the sign (its "inf" and
    // "nan" are never out of range) and says whether the whole text overflowed.
    double dIgnored = 0.0;
    const char* const pEnd = strUnsigned.data() + strUnsigned.size();
    const auto Result = std::from_chars(strUnsigned.data(), pEnd, dIgnored);
    return Result.ec == std::errc::result_out_of_range && Result.ptr == pEnd
               ? ENumberRead::OUT_OF_RANGE
               : ENumberRead::NOT_A_NUMBER;
}
} // namespace quenbar
