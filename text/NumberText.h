#pragma once
// Number scanning and formatting that behave as in the "C" locale whatever the
// process locale is, and that accept only the decimal grammar of the format.

#include <charconv>
#include <concepts>
#include <cstddef>
#include <string>
#include <string_view>
#include <system_error>

namespace quenbar
{
/// Reads a decimal float (sign, digits, "." fraction, exponent; leading white
/// space skipped) at nPos and advances nPos past it. Refuses "inf", "nan",
/// hexadecimal numbers and numbers that overflow to infinity: false, nPos unchanged,
/// dResult 0. Underflow gives 0 or a denormal.
bool ScanFloat(std::string_view strText, int& nPos, double& dResult);
/// Reads a base-10 integer with optional sign at nPos and advances nPos past it.
/// Values beyond 32 bits saturate to INT_MIN / INT_MAX.
bool ScanInteger(std::string_view strText, int& nPos, int& nResult);

/// 17 significant digits, the formula-text form: "3.", "0.10000000000000001", "1.e-002".
std::string FloatToString(double dValue);
/// FloatToString's text appended to strOut.
void AppendFloatText(std::string& strOut, double dValue);
/// 10 significant digits in general notation with an exponent of at least three
/// digits, the key-value form: "440", "8.175798916", "1e-008", "1e+010".
std::string FormatGeneral10(double dValue);
/// FormatGeneral10's text appended to strOut.
void AppendGeneral10(std::string& strOut, double dValue);
/// The longest text that FloatToString or FormatGeneral10 make.
inline constexpr std::size_t NUMBER_TEXT_MAX = 48;
/// FormatGeneral10's text written at pOut, which has room for NUMBER_TEXT_MAX
/// bytes; returns its end.
char* WriteGeneral10(char* pOut, double dValue);
/// The value that ScanFloat reads from FormatGeneral10's text of dValue; false
/// when it reads none (the text of an infinity or of not-a-number).
bool ScanGeneral10(double dValue, double& dReadBack);

/// How the reading of a whole text as one number fared: a text of the form
/// that its type cannot hold is told apart, so that a message can say "too large".
enum class ENumberRead
{
    OK,
    NOT_A_NUMBER,
    OUT_OF_RANGE
};

/// Whether a "+" may stand before a number read as a whole text. A "-" always
/// may where the type holds negative values; a sign is never followed by another.
enum class EPlusSign
{
    REFUSED,
    ALLOWED
};

/// The whole text as a base-10 integer of TInt: digits after an optional sign,
/// nothing before or after them (no blanks). OUT_OF_RANGE for digits beyond
/// TInt; nValue is 0 unless OK.
template <std::integral TInt>
ENumberRead ParseWholeNumber(std::string_view strText, TInt& nValue,
                             EPlusSign ePlus = EPlusSign::REFUSED)
{
    nValue = 0;
    if (ePlus == EPlusSign::ALLOWED && !strText.empty() && strText.front() == '+')
    {
        strText.remove_prefix(1);
        if (!strText.empty() && strText.front() == '-')
            return ENumberRead::NOT_A_NUMBER;
    }
    // std::from_chars takes no "+", no blanks and no base prefix, and for an
    // unsigned type no "-": the grammar wanted, whatever the process locale.
    const char* const pEnd = strText.data() + strText.size();
    TInt nRead = 0;
    const auto Result = std::from_chars(strText.data(), pEnd, nRead);
    if (Result.ptr != pEnd || Result.ec == std::errc::invalid_argument)
        return ENumberRead::NOT_A_NUMBER;
    if (Result.ec != std::errc())
        return ENumberRead::OUT_OF_RANGE;
    nValue = nRead;
    return ENumberRead::OK;
}

/// The whole text as a decimal number of ScanFloat's grammar (sign, digits,
/// "." fraction, exponent), nothing before or after it: no blanks, "inf",
/// "nan", hexadecimal or group separators. OUT_OF_RANGE when it overflows to
/// infinity; underflow gives 0 or a denormal, as ScanFloat does. dValue is 0
/// unless OK.
ENumberRead ParseDecimal(std::string_view strText, double& dValue,
                         EPlusSign ePlus = EPlusSign::REFUSED);
} // namespace quenbar
