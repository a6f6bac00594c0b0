#pragma once
// Number scanning and formatting that behave as in the "C" locale whatever the
// process locale is, and that accept only the decimal grammar of the format.

#include <cstddef>
#include <string>
#include <string_view>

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
} // namespace quenbar
