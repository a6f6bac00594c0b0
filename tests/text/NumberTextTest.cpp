/*
 * Tests the locale-independent number text routines: ScanFloat and ScanInteger read a number at a
 * position in a text and move the position past it, FloatToString and FormatGeneral10 write
 * doubles, and ParseWholeNumber and ParseDecimal accept only a text that is entirely one number.
 * The helpers ExpectScanFloat, ExpectScanInteger and ExpectWhole start each call from a sentinel
 * value and compare outcome, value and end position, with doubles compared bit for bit. Randomised
 * tests check ScanFloat against strtod_l in the "C" locale, FloatToString by reading its output
 * back, and FormatGeneral10 against snprintf. CCommaLocale switches the process to a comma-decimal
 * locale for one test so that the same expectations can run again under it.
 */
#include <gtest/gtest.h>

#include <bit>
#include <cerrno>
#include <clocale>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <type_traits>
#include <vector>

#include <locale.h>
#include <stdlib.h>

#include "text/NumberText.h"

namespace quenbar
{
namespace
{
using namespace std::string_literals;

// Switches the process to a comma-decimal locale for one test, as a GUI toolkit
// does at start-up, and restores the previous locale afterwards.
class CCommaLocale
{
public:
    // Takes the current locale's name with a query call (a null locale argument changes nothing),
    // then tries the switch; the name is copied into a std::string because the C library may
    // overwrite the returned buffer on the next setlocale call.
    CCommaLocale()
    {
        const char* pszOld = std::setlocale(LC_ALL, nullptr);
        m_strOld = pszOld != nullptr ? pszOld : "C";
        // When the locale is not installed, setlocale returns null and leaves the locale as it
        // was, so m_bActive stays false and the test can skip instead of silently running under
        // the old locale.
        m_bActive = std::setlocale(LC_ALL, "de_DE.UTF-8") != nullptr;
    }
    // Restores the saved name even when the switch failed, which then just sets the locale it
    // already has.
    ~CCommaLocale() { std::setlocale(LC_ALL, m_strOld.c_str()); }
    // Copying is deleted so that exactly one object restores the locale, exactly once.
    CCommaLocale(const CCommaLocale&) = delete;
    CCommaLocale& operator=(const CCommaLocale&) = delete;

    bool IsActive() const { return m_bActive; }

private:
    // Falls back to "C" when the query gave no name.
    std::string m_strOld;
    bool m_bActive = false;
};

::testing::AssertionResult ExpectScanFloat(const std::string& strText, int nStart, bool bOk,
                                           double dValue, int nEnd)
{
    // Returns an AssertionResult instead of asserting, so the caller's EXPECT_TRUE reports the
    // failing line; dResult starts at -123.0, which no case expects, so every refusal case also
    // checks that ScanFloat writes 0.0 rather than leaving the value untouched.
    int nPos = nStart;
    double dResult = -123.0;
    const bool bResult = ScanFloat(strText, nPos, dResult);
    // The message is built only when a check fails, from the actual outcome, value and end
    // position.
    const auto Describe = [&]
    {
        return ::testing::PrintToString(strText) + " gave " + (bResult ? "true" : "false") + ", " +
               std::to_string(dResult) + ", end " + std::to_string(nPos);
    };
    // Outcome and end are checked before the value, so a value-only mismatch is tagged " (value)"
    // in the message.
    if (bResult != bOk || nPos != nEnd)
        return ::testing::AssertionFailure() << Describe();
    // Compared bit for bit, so that the sign of zero counts as well.
    if (std::bit_cast<std::uint64_t>(dResult) != std::bit_cast<std::uint64_t>(dValue))
        return ::testing::AssertionFailure() << Describe() << " (value)";
    return ::testing::AssertionSuccess();
}

// The grammar: optional leading whitespace, one optional sign, digits with an optional point and
// at least one digit on one side of it, then an optional e or E exponent with its own sign;
// "+.5e-3" uses all of it and ends at 6.
TEST(NumberTextTest, ScanFloatReadsTheDecimalGrammar)
{
    EXPECT_TRUE(ExpectScanFloat("1.5", 0, true, 1.5, 3));
    EXPECT_TRUE(ExpectScanFloat("1e3", 0, true, 1000.0, 3));
    EXPECT_TRUE(ExpectScanFloat("-0.5", 0, true, -0.5, 4));
    EXPECT_TRUE(ExpectScanFloat(".5", 0, true, 0.5, 2));
    EXPECT_TRUE(ExpectScanFloat("5.", 0, true, 5.0, 2));
    EXPECT_TRUE(ExpectScanFloat("+.5e-3", 0, true, 0.0005, 6));
    EXPECT_TRUE(ExpectScanFloat("2E+2", 0, true, 200.0, 4));
    EXPECT_TRUE(ExpectScanFloat(" \t\n1.25", 0, true, 1.25, 7));
    EXPECT_TRUE(ExpectScanFloat("-0", 0, true, -0.0, 2));
    // Seventeen significant digits are rounded to the nearest double, which here is the double
    // literal 0.1.
    EXPECT_TRUE(ExpectScanFloat("0.10000000000000001", 0, true, 0.1, 19));
    EXPECT_TRUE(
        ExpectScanFloat("1.7976931348623157e308", 0, true, std::numeric_limits<double>::max(), 22));
    // The scan stops where the grammar does.
    EXPECT_TRUE(ExpectScanFloat("1,5", 0, true, 1.0, 1));
    EXPECT_TRUE(ExpectScanFloat("1.5.2", 0, true, 1.5, 3));
    EXPECT_TRUE(ExpectScanFloat("440Hz", 0, true, 440.0, 3));
    // An exponent marker with no digit after it is not part of the number, so "1e", "1e+" and
    // "1e-x" all end at 1, just after the mantissa.
    EXPECT_TRUE(ExpectScanFloat("1e", 0, true, 1.0, 1));
    EXPECT_TRUE(ExpectScanFloat("1e+", 0, true, 1.0, 1));
    EXPECT_TRUE(ExpectScanFloat("1e-x", 0, true, 1.0, 1));
    EXPECT_TRUE(ExpectScanFloat("0x45", 0, true, 0.0, 1)); // no hexadecimal numbers
    // Starting at 1 skips the "*"; the scan reads "2.5" and stops at the slash, end 4.
    EXPECT_TRUE(ExpectScanFloat("*2.5/3", 1, true, 2.5, 4));
    // The "s literal keeps the embedded NUL inside the std::string, and the scan stops at it with
    // end 1 instead of reading on to "5".
    EXPECT_TRUE(ExpectScanFloat("7"s + '\0' + "5", 0, true, 7.0, 1));
}

TEST(NumberTextTest, ScanFloatRefusesWhatIsNoDecimalNumber)
{
    // Each text has no digit where the grammar needs one, so the scan fails, leaves the position
    // at 0 and writes 0.0; the list includes the infinity and NaN spellings strtod would accept,
    // doubled signs, and a leading byte above 127; that literal is split in two because a hex
    // escape would otherwise take the following "1" as another hex digit.
    for (const char* pszText :
         {"", ".", "-", "+", "e5", ".e5", "inf", "-inf", "INF", "nan", "NaN", "infinity", "x1",
          "\xa0"
          "1",
          "-.", "+-1"})
        EXPECT_TRUE(ExpectScanFloat(pszText, 0, false, 0.0, 0));
    // A start at the end (3), past the end (4) or before the start (-1) fails and leaves the
    // position where it was.
    EXPECT_TRUE(ExpectScanFloat("abc", 3, false, 0.0, 3));
    EXPECT_TRUE(ExpectScanFloat("abc", 4, false, 0.0, 4));
    EXPECT_TRUE(ExpectScanFloat("abc", -1, false, 0.0, -1));
}

TEST(NumberTextTest, ScanFloatRefusesOverflowAndFlushesUnderflow)
{
    // Overflow is refused even when the mantissa or exponent alone would fit: "1000e306" and
    // "0.001e312" are both 1e309, "1.7976931348623159e308" rounds above the largest double, and
    // the last exponent has more digits than any integer type holds.
    for (const char* pszText : {"1e999", "-1e999", "1.7976931348623159e308", "1000e306",
                                "0.001e312", "1e99999999999999999999999"})
        EXPECT_TRUE(ExpectScanFloat(pszText, 0, false, 0.0, 0));
    // Underflow is not refused: it reads as zero with the sign kept, and the whole text is
    // consumed.
    EXPECT_TRUE(ExpectScanFloat("1e-400", 0, true, 0.0, 6));
    EXPECT_TRUE(ExpectScanFloat("-1e-400", 0, true, -0.0, 7));
    // 100e-326 is 1e-324, closer to zero than to denorm_min (about 4.94e-324), so it rounds to 0;
    // 500e-326 is 5e-324 and rounds up to denorm_min.
    EXPECT_TRUE(ExpectScanFloat("100e-326", 0, true, 0.0, 8));
    EXPECT_TRUE(ExpectScanFloat("500e-326", 0, true, std::numeric_limits<double>::denorm_min(), 8));
    EXPECT_TRUE(ExpectScanFloat("1e-99999999999999999999999", 0, true, 0.0, 26));
    EXPECT_TRUE(ExpectScanFloat("4.9e-324", 0, true, std::numeric_limits<double>::denorm_min(), 8));
    // A zero mantissa gives zero however large the exponent, so these are not overflow.
    EXPECT_TRUE(ExpectScanFloat("0e99999", 0, true, 0.0, 7));
    EXPECT_TRUE(ExpectScanFloat("0.000e999", 0, true, 0.0, 9));
}

// ScanFloat against the C library's conversion in the "C" locale on random
// texts of the characters a number is made of: it must stop where strtod
// stops and give the same double, bit for bit, except that it refuses what
// overflows to infinity.
TEST(NumberTextTest, ScanFloatStopsAndRoundsAsStrtod)
{
    // strtod_l with its own "C" locale object gives the reference without changing the process
    // locale.
    const locale_t CLocale = ::newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    ASSERT_NE(CLocale, static_cast<locale_t>(nullptr));
    // Digits most of the time, so that long mantissas and exponents come up.
    const std::string strAlphabet = "0123456789012345678901234567890123456789..eE+- \t";
    // A fixed seed makes every failing text reproducible.
    std::mt19937 Random(20261217);
    // Lengths run from 0, so empty and whitespace-only texts come up as well.
    std::uniform_int_distribution<std::size_t> PickLength(0, 40);
    std::uniform_int_distribution<std::size_t> PickChar(0, strAlphabet.size() - 1);
    int nFailures = 0;
    // The loop ends after 10 failures so that a broken scanner reports a few texts instead of
    // thousands.
    for (int nCase = 0; nCase < 200000 && nFailures < 10; ++nCase)
    {
        std::string strText(PickLength(Random), ' ');
        for (char& ch : strText)
            ch = strAlphabet[PickChar(Random)];
        char* pszEnd = nullptr;
        // errno is cleared first because strtod sets it only on a range error and never clears it.
        errno = 0;
        const double dExpected = ::strtod_l(strText.c_str(), &pszEnd, CLocale);
        // The consumed count includes leading whitespace, just as ScanFloat's end position does.
        const int nConsumed = static_cast<int>(pszEnd - strText.c_str());
        // Only ERANGE together with an infinite result counts as overflow; an underflow range
        // error still expects the value strtod gave.
        const bool bOverflow = errno == ERANGE && std::isinf(dExpected);
        // strtod consuming nothing means no number, and then ScanFloat must fail with 0.0 and end
        // 0.
        const bool bOk = nConsumed > 0 && !bOverflow;
        const ::testing::AssertionResult Result =
            ExpectScanFloat(strText, 0, bOk, bOk ? dExpected : 0.0, bOk ? nConsumed : 0);
        EXPECT_TRUE(Result);
        if (!Result)
            ++nFailures;
    }
    ::freelocale(CLocale);
}

::testing::AssertionResult ExpectScanInteger(const std::string& strText, bool bOk, int nValue,
                                             int nEnd)
{
    // Always starts at position 0; nResult starts at -123 so refusals must write 0.
    int nPos = 0;
    int nResult = -123;
    const bool bResult = ScanInteger(strText, nPos, nResult);
    if (bResult != bOk || nResult != nValue || nPos != nEnd)
        return ::testing::AssertionFailure() << ::testing::PrintToString(strText) << " gave "
                                             << bResult << ", " << nResult << ", end " << nPos;
    return ::testing::AssertionSuccess();
}

TEST(NumberTextTest, ScanIntegerSaturatesTo32Bits)
{
    EXPECT_TRUE(ExpectScanInteger("42", true, 42, 2));
    EXPECT_TRUE(ExpectScanInteger("-12", true, -12, 3));
    EXPECT_TRUE(ExpectScanInteger("+7", true, 7, 2));
    EXPECT_TRUE(ExpectScanInteger(" \t9", true, 9, 3));
    EXPECT_TRUE(ExpectScanInteger("007", true, 7, 3));
    // The scan stops at the point and reads only the integer part, end 1.
    EXPECT_TRUE(ExpectScanInteger("7.0", true, 7, 1));
    EXPECT_TRUE(ExpectScanInteger("0x45", true, 0, 1));
    EXPECT_TRUE(ExpectScanInteger("2147483647", true, 2147483647, 10));
    // Values past the 32-bit range clamp to the limit while all digits are still consumed:
    // "2147483648" gives 2147483647 with end 10.
    EXPECT_TRUE(ExpectScanInteger("2147483648", true, 2147483647, 10));
    EXPECT_TRUE(ExpectScanInteger("4294967297", true, 2147483647, 10));
    // Written as -2147483647 - 1 because the literal 2147483648 does not fit in int, so its
    // negation would not be an int expression.
    EXPECT_TRUE(ExpectScanInteger("-2147483648", true, -2147483647 - 1, 11));
    EXPECT_TRUE(ExpectScanInteger("-2147483649", true, -2147483647 - 1, 11));
    EXPECT_TRUE(ExpectScanInteger("-4294967295", true, -2147483647 - 1, 11));
    EXPECT_TRUE(ExpectScanInteger("99999999999999999999999999", true, 2147483647, 26));
    // A sign followed by nothing or by a space is no number, and neither is a byte above 127.
    for (const char* pszText : {"", "-", "+", "x", " ", "- 5", "\xb2"})
        EXPECT_TRUE(ExpectScanInteger(pszText, false, 0, 0));
}

TEST(NumberTextTest, FloatToStringUses17SignificantDigits)
{
    // Values keep up to 17 significant digits with trailing zeros dropped but the point kept, so
    // 3.0 reads "3."; exponents take at least three digits; the table pins where fixed notation
    // gives way to exponents, with 0.5 and 1e19 fixed but 0.01 and 1e20 in exponent form.
    const std::pair<double, const char*> Cases[] = {
        {3.0, "3."},
        {1.5, "1.5"},
        {0.5, "0.5"},
        {100.0, "100."},
        {-12.0, "-12."},
        {0.1, "0.10000000000000001"},
        {0.01, "1.e-002"},
        {0.05, "5.0000000000000003e-002"},
        {1e20, "1.e+020"},
        {1e19, "10000000000000000000"},
        {1.5e19, "15000000000000000000"},
        {12345678901234567890.0, "12345678901234567000"},
        {9.9999999999999998e19, "1.e+020"},
        {0.0, "0."},
        // Negative zero is zero and takes no sign.
        {-0.0, "0."},
        {440.0, "440."},
        {261.6255653005986, "261.62556530059862"},
        {-1.0 / 3.0, "-0.33333333333333331"},
        {0.09999999999999999, "9.9999999999999992e-002"},
        {1e-300, "1.e-300"},
        {std::numeric_limits<double>::max(), "1.7976931348623157e+308"},
        {std::numeric_limits<double>::denorm_min(), "4.9406564584124654e-324"},
        {123456789.123, "123456789.123"},
        {std::numeric_limits<double>::infinity(), "inf"},
        {-std::numeric_limits<double>::infinity(), "-inf"},
        {std::numeric_limits<double>::quiet_NaN(), "nan"},
    };
    for (const auto& [dValue, pszText] : Cases)
        EXPECT_EQ(FloatToString(dValue), pszText) << dValue;
}

// Random bit patterns cover every exponent including subnormals; ScanFloat accepts no infinity or
// NaN, so those are skipped, as are zeros.
TEST(NumberTextTest, FloatToStringReadsBackToTheSameDouble)
{
    std::mt19937_64 Random(2024);
    for (int i = 0; i < 20000; ++i)
    {
        const double dValue = std::bit_cast<double>(Random());
        if (!std::isfinite(dValue) || dValue == 0.0)
            continue;
        const std::string strText = FloatToString(dValue);
        int nPos = 0;
        double dRead = 0.0;
        ASSERT_TRUE(ScanFloat(strText, nPos, dRead)) << strText;
        // The whole text must be consumed, and the bitwise comparison shows 17 digits are enough
        // to get the same double back.
        EXPECT_EQ(static_cast<std::size_t>(nPos), strText.size()) << strText;
        EXPECT_EQ(std::bit_cast<std::uint64_t>(dRead), std::bit_cast<std::uint64_t>(dValue))
            << strText;
    }
}

TEST(NumberTextTest, FormatGeneral10)
{
    // Ten significant digits with trailing zeros and the point dropped, and a three-digit
    // exponent; 12345678901 needs eleven digits and so becomes "1.23456789e+010"; unlike
    // FloatToString, negative zero keeps its sign.
    const std::pair<double, const char*> Cases[] = {
        {440.0, "440"},
        {8.175798915643707, "8.175798916"},
        {0.5, "0.5"},
        {1e-8, "1e-008"},
        {1e10, "1e+010"},
        {1e-5, "1e-005"},
        {0.0001, "0.0001"},
        {1234567890.0, "1234567890"},
        {12345678901.0, "1.23456789e+010"},
        {1e100, "1e+100"},
        {1e-300, "1e-300"},
        {-2.5, "-2.5"},
        {0.0, "0"},
        {-0.0, "-0"},
        {100.0, "100"},
        {-1200.0, "-1200"},
        {1.0 / 3.0, "0.3333333333"},
        {std::numeric_limits<double>::infinity(), "inf"},
    };
    for (const auto& [dValue, pszText] : Cases)
        EXPECT_EQ(FormatGeneral10(dValue), pszText) << dValue;
}

// printf's "%.10g" with the locale's decimal point put back to "." and the
// exponent widened to three digits.
std::string ReferenceGeneral10(double dValue)
{
    // 64 bytes hold any "%.10g" result, including the longest exponent form.
    char szBuffer[64];
    std::snprintf(szBuffer, sizeof(szBuffer), "%.10g", dValue);
    std::string strText = szBuffer;
    // Under a comma locale snprintf writes the locale's decimal point, so its first occurrence is
    // put back to ".".
    const char* pszPoint = std::localeconv()->decimal_point;
    if (pszPoint != nullptr && std::strcmp(pszPoint, ".") != 0)
    {
        const std::size_t nAt = strText.find(pszPoint);
        if (nAt != std::string::npos)
            strText.replace(nAt, std::strlen(pszPoint), ".");
    }
    const std::size_t nE = strText.find('e');
    // size() - nE - 2 counts the exponent digits after "e" and its sign: "1e-08" has nE 1 and size
    // 5, giving 2 digits, so one "0" is inserted at 3 to give "1e-008".
    if (nE != std::string::npos && strText.size() - nE - 2 < 3)
        strText.insert(nE + 2, 3 - (strText.size() - nE - 2), '0');
    return strText;
}

TEST(NumberTextTest, FormatGeneral10MatchesPrintf)
{
    std::mt19937_64 Random(7);
    // A mantissa in [-10, 10) times a power of ten from 1e-320 to 1e308 spans subnormals up to the
    // largest exponents.
    std::uniform_real_distribution<double> Mantissa(-10.0, 10.0);
    std::uniform_int_distribution<int> Exponent(-320, 308);
    for (int i = 0; i < 20000; ++i)
    {
        const double dValue = Mantissa(Random) * std::pow(10.0, Exponent(Random));
        // Runs in whatever locale the process has, since the reference itself normalises the
        // point.
        EXPECT_EQ(FormatGeneral10(dValue), ReferenceGeneral10(dValue)) << dValue;
    }
}

// One case of the whole-text readers: the text, whether a "+" is allowed, and
// the outcome with the value read (0 unless OK).
template <typename TValue> struct SWholeCase
{
    std::string m_strText;
    EPlusSign m_ePlus;
    // m_eRead is the expected outcome that the call must return.
    ENumberRead m_eRead;
    TValue m_Value;
};

// Takes the outcome and value from the caller's own call, so one helper serves both
// ParseWholeNumber and ParseDecimal; the enums are printed as ints in the failure message.
template <typename TValue>
::testing::AssertionResult ExpectWhole(const SWholeCase<TValue>& Case, ENumberRead eRead,
                                       TValue Value)
{
    // Compared bit for bit for decimals, so that the sign of zero counts as well.
    bool bSame = Value == Case.m_Value;
    // if constexpr compiles the bit_cast only for floating types, where TValue is double here, the
    // same size as std::uint64_t.
    if constexpr (std::is_floating_point_v<TValue>)
        bSame = std::bit_cast<std::uint64_t>(Value) == std::bit_cast<std::uint64_t>(Case.m_Value);
    if (eRead == Case.m_eRead && bSame)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << ::testing::PrintToString(Case.m_strText) << " gave " << static_cast<int>(eRead)
           << ", " << ::testing::PrintToString(Value) << "; expected "
           << static_cast<int>(Case.m_eRead) << ", " << ::testing::PrintToString(Case.m_Value);
}

template <typename TInt> void ExpectWholeNumbers(const std::vector<SWholeCase<TInt>>& vCases)
{
    for (const SWholeCase<TInt>& Case : vCases)
    {
        // Starting at 99 checks that a refusal writes 0 instead of leaving the value alone.
        TInt nValue = 99;
        const ENumberRead eRead = ParseWholeNumber(Case.m_strText, nValue, Case.m_ePlus);
        EXPECT_TRUE(ExpectWhole(Case, eRead, nValue));
    }
}

// Short aliases keep the table rows readable; TOO_LARGE also covers values below the minimum, such
// as "-2147483649".
constexpr EPlusSign NO_PLUS = EPlusSign::REFUSED;
constexpr EPlusSign PLUS = EPlusSign::ALLOWED;
constexpr ENumberRead READ = ENumberRead::OK;
constexpr ENumberRead NOT_A_NUMBER = ENumberRead::NOT_A_NUMBER;
constexpr ENumberRead TOO_LARGE = ENumberRead::OUT_OF_RANGE;

TEST(NumberTextTest, ParseWholeNumberReadsOnlyTheWholeText)
{
    // The whole text must be the number: no whitespace, no trailing characters, at most one sign,
    // and "+" only when PLUS is passed; "-0" reads as 0.
    ExpectWholeNumbers<int>({
        {"42", NO_PLUS, READ, 42},
        {"-12", NO_PLUS, READ, -12},
        {"007", NO_PLUS, READ, 7},
        {"-0", NO_PLUS, READ, 0},
        {"+7", NO_PLUS, NOT_A_NUMBER, 0},
        {"+7", PLUS, READ, 7},
        {"+-7", PLUS, NOT_A_NUMBER, 0},
        {"-+7", PLUS, NOT_A_NUMBER, 0},
        {"++7", PLUS, NOT_A_NUMBER, 0},
        {"", PLUS, NOT_A_NUMBER, 0},
        {"+", PLUS, NOT_A_NUMBER, 0},
        {"-", NO_PLUS, NOT_A_NUMBER, 0},
        {" 5", PLUS, NOT_A_NUMBER, 0},
        {"5 ", PLUS, NOT_A_NUMBER, 0},
        {"- 5", PLUS, NOT_A_NUMBER, 0},
        {"5x", NO_PLUS, NOT_A_NUMBER, 0},
        {"7.0", NO_PLUS, NOT_A_NUMBER, 0},
        {"1e3", NO_PLUS, NOT_A_NUMBER, 0},
        {"0x45", NO_PLUS, NOT_A_NUMBER, 0},
        {"1,000", NO_PLUS, NOT_A_NUMBER, 0},
        {"7"s + '\0', NO_PLUS, NOT_A_NUMBER, 0},
        {"\xd9\xa1", NO_PLUS, NOT_A_NUMBER, 0}, // an Arabic-Indic digit one
        {"2147483647", NO_PLUS, READ, 2147483647},
        {"-2147483648", NO_PLUS, READ, -2147483647 - 1},
        {"2147483648", NO_PLUS, TOO_LARGE, 0},
        {"+2147483648", PLUS, TOO_LARGE, 0},
        {"-2147483649", NO_PLUS, TOO_LARGE, 0},
        {"99999999999999999999999999", NO_PLUS, TOO_LARGE, 0},
        // The form comes first: digits too many and then junk are no number.
        {"99999999999999999999999999x", NO_PLUS, NOT_A_NUMBER, 0},
    });
    // The 64-bit limits read exactly, and one digit more past either limit is out of range.
    ExpectWholeNumbers<std::int64_t>({
        {"9223372036854775807", NO_PLUS, READ, INT64_MAX},
        {"-9223372036854775808", NO_PLUS, READ, INT64_MIN},
        {"9223372036854775808", PLUS, TOO_LARGE, 0},
        {"-9223372036854775809", PLUS, TOO_LARGE, 0},
    });
    // An unsigned type takes no sign but the "+" allowed.
    ExpectWholeNumbers<std::uint64_t>({
        {"18446744073709551615", NO_PLUS, READ, UINT64_MAX},
        {"18446744073709551616", NO_PLUS, TOO_LARGE, 0},
        {"-1", PLUS, NOT_A_NUMBER, 0},
        {"-0", PLUS, NOT_A_NUMBER, 0},
        {"+3", PLUS, READ, 3},
        {"+3", NO_PLUS, NOT_A_NUMBER, 0},
    });
}

void ExpectDecimals(const std::vector<SWholeCase<double>>& vCases)
{
    for (const SWholeCase<double>& Case : vCases)
    {
        // Starting at 99.0 checks that a refusal writes 0.0.
        double dValue = 99.0;
        const ENumberRead eRead = ParseDecimal(Case.m_strText, dValue, Case.m_ePlus);
        EXPECT_TRUE(ExpectWhole(Case, eRead, dValue));
    }
}

// The cases that read the same in any locale; run again under a comma-decimal one.
const std::vector<SWholeCase<double>> DECIMAL_CASES = {
    {"440", NO_PLUS, READ, 440.0},
    {"415.3", NO_PLUS, READ, 415.3},
    {"-0.5", NO_PLUS, READ, -0.5},
    {"-0", NO_PLUS, READ, -0.0},
    {".5", NO_PLUS, READ, 0.5},
    {"5.", NO_PLUS, READ, 5.0},
    {"2E+2", NO_PLUS, READ, 200.0},
    {"1e-3", NO_PLUS, READ, 0.001},
    {"+1.5", NO_PLUS, NOT_A_NUMBER, 0.0},
    {"+1.5", PLUS, READ, 1.5},
    {"+.5", PLUS, READ, 0.5},
    {"+-1.5", PLUS, NOT_A_NUMBER, 0.0},
    {"+-1e999", PLUS, NOT_A_NUMBER, 0.0},
    {"++1", PLUS, NOT_A_NUMBER, 0.0},
    {"", PLUS, NOT_A_NUMBER, 0.0},
    {"+", PLUS, NOT_A_NUMBER, 0.0},
    {"-", PLUS, NOT_A_NUMBER, 0.0},
    {".", PLUS, NOT_A_NUMBER, 0.0},
    {" 1.5", PLUS, NOT_A_NUMBER, 0.0},
    {"1.5 ", PLUS, NOT_A_NUMBER, 0.0},
    {"+ 1.5", PLUS, NOT_A_NUMBER, 0.0},
    {"1.5.2", NO_PLUS, NOT_A_NUMBER, 0.0},
    {"440Hz", NO_PLUS, NOT_A_NUMBER, 0.0},
    {"1e", NO_PLUS, NOT_A_NUMBER, 0.0},
    {"1,5", NO_PLUS, NOT_A_NUMBER, 0.0},
    {"1,000", NO_PLUS, NOT_A_NUMBER, 0.0},
    {"0x45", NO_PLUS, NOT_A_NUMBER, 0.0},
    {"inf", NO_PLUS, NOT_A_NUMBER, 0.0},
    {"-infinity", NO_PLUS, NOT_A_NUMBER, 0.0},
    {"nan", NO_PLUS, NOT_A_NUMBER, 0.0},
    {"+nan", PLUS, NOT_A_NUMBER, 0.0},
    {"1.5"s + '\0', NO_PLUS, NOT_A_NUMBER, 0.0},
    {"1e999", NO_PLUS, TOO_LARGE, 0.0},
    {"-1e999", NO_PLUS, TOO_LARGE, 0.0},
    {"+1e999", PLUS, TOO_LARGE, 0.0},
    {"1.7976931348623159e308", NO_PLUS, TOO_LARGE, 0.0},
    {"1e99999999999999999999999", NO_PLUS, TOO_LARGE, 0.0},
    {"1e999x", NO_PLUS, NOT_A_NUMBER, 0.0},
    {"1e-400", NO_PLUS, READ, 0.0},
    {"-1e-400", NO_PLUS, READ, -0.0},
    {"4.9e-324", NO_PLUS, READ, std::numeric_limits<double>::denorm_min()},
    {"1.7976931348623157e308", NO_PLUS, READ, std::numeric_limits<double>::max()},
};

TEST(NumberTextTest, ParseDecimalReadsOnlyTheWholeText)
{
    // The same cases run again under the comma locale in the last test.
    ExpectDecimals(DECIMAL_CASES);
}

TEST(NumberTextTest, CommaLocaleChangesNothing)
{
    // The guard lives for the whole test, so its destructor restores the locale even when a check
    // fails or the test skips.
    const CCommaLocale Locale;
    // GTEST_SKIP returns from the test body, so nothing below runs under the old locale.
    if (!Locale.IsActive())
        GTEST_SKIP() << "de_DE.UTF-8 is not installed";
    // Each expectation matches one made in the "C" locale above, so any use of the process locale
    // would show up as a comma or as a short read.
    EXPECT_TRUE(ExpectScanFloat("1.5", 0, true, 1.5, 3));
    EXPECT_TRUE(ExpectScanFloat("1,5", 0, true, 1.0, 1));
    EXPECT_EQ(FloatToString(1.5), "1.5");
    EXPECT_EQ(FloatToString(0.05), "5.0000000000000003e-002");
    EXPECT_EQ(FormatGeneral10(8.175798915643707), "8.175798916");
    EXPECT_EQ(FormatGeneral10(1e-8), "1e-008");
    ExpectDecimals(DECIMAL_CASES);
}
} // namespace
} // namespace quenbar
