/*
 * Holds a musical interval as cents and, when it is known exactly, as a reduced positive ratio,
 * and reads one from text. Parse trims the text and picks the notation by its characters: a
 * backslash means steps of an equal division, otherwise a dot means cents, otherwise a ratio or
 * integer. Each reader returns nothing and sets strError when it refuses. FromRatio reduces by the
 * greatest common divisor and derives the cents from the ratio, so the two agree. Plus, Inverse,
 * Minus and Times keep the exact ratio while the 64-bit products fit, and otherwise fall back to
 * adding or scaling cents.
 */
#include "makescale/CInterval.h"

#include <charconv>
#include <cmath>
#include <numeric>

#include "text/NumberText.h"

namespace quenbar
{
namespace
{
// Added to the messages for unreadable text, so every refusal names all the notations that are
// accepted.
const char* const NOTATION_HINT = "write cents with a dot (701.955), a ratio (3/2), an integer "
                                  "(2) or steps of an equal division (7\\12, 1\\13<3>)";

// Strips only space, tab, CR and LF from both ends; every other character counts as content.
std::string_view Trim(std::string_view strText)
{
    const auto IsBlank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!strText.empty() && IsBlank(strText.front()))
        strText.remove_prefix(1);
    while (!strText.empty() && IsBlank(strText.back()))
        strText.remove_suffix(1);
    return strText;
}

// Shows at most the first 40 characters, each control character or DEL as '?', with "..." when
// more follow.
std::string Quoted(std::string_view strText)
{
    // Long or binary input is shown cut, so a message stays one readable line.
    std::string strOut = "\"";
    for (char c : strText.substr(0, 40))
        strOut += (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) ? '?' : c;
    if (strText.size() > 40)
        strOut += "...";
    return strOut + "\"";
}

// A ratio "a/b" or an integer "a", both positive.
std::optional<CInterval> ParseRatio(std::string_view strText, std::string_view strWhole,
                                    std::string& strError)
{
    // With no slash the denominator is taken as 1, so "2" reads as 2/1.
    const std::size_t nSlash = strText.find('/');
    const std::string_view strNum = Trim(strText.substr(0, nSlash));
    const std::string_view strDen =
        nSlash == std::string_view::npos ? std::string_view("1") : Trim(strText.substr(nSlash + 1));
    std::int64_t nNum = 0;
    std::int64_t nDen = 0;
    const ENumberRead eNum = ParseWholeNumber(strNum, nNum, EPlusSign::ALLOWED);
    const ENumberRead eDen = ParseWholeNumber(strDen, nDen, EPlusSign::ALLOWED);
    // Text that is not a number is reported before an oversized number, and both are reported
    // before the zero and sign checks.
    if (eNum == ENumberRead::NOT_A_NUMBER || eDen == ENumberRead::NOT_A_NUMBER)
    {
        strError = Quoted(strWhole) + " is not an interval: " + NOTATION_HINT + ".";
        return std::nullopt;
    }
    if (eNum == ENumberRead::OUT_OF_RANGE || eDen == ENumberRead::OUT_OF_RANGE)
    {
        strError = "The ratio " + Quoted(strWhole) +
                   " has a number too large to hold exactly (at most 9223372036854775807).";
        return std::nullopt;
    }
    if (nDen == 0)
    {
        strError = "The ratio " + Quoted(strWhole) + " has a denominator of 0.";
        return std::nullopt;
    }
    // Zero and negative values are refused on either side, so "-3/2" and "3/-2" both fail here.
    if (nNum <= 0 || nDen < 0)
    {
        strError = "The ratio " + Quoted(strWhole) + " is not positive: a ratio must be above 0.";
        return std::nullopt;
    }
    return CInterval::FromRatio(nNum, nDen);
}

std::optional<CInterval> ParseCents(std::string_view strText, std::string_view strWhole,
                                    std::string& strError)
{
    // Digits, one dot and a sign only: no exponent, inf or nan in cents.
    const std::string_view strBody =
        !strText.empty() && (strText.front() == '+' || strText.front() == '-') ? strText.substr(1)
                                                                               : strText;
    // Refused unless the body after one optional sign has only digits and dots, at least one digit
    // and at most one dot. "+.5" passes; ".", "1.2.3" and "1e3" do not.
    if (strBody.find_first_not_of("0123456789.") != std::string_view::npos ||
        strBody.find_first_of("0123456789") == std::string_view::npos ||
        strBody.find('.') != strBody.rfind('.'))
    {
        strError = Quoted(strWhole) + " is not an interval: " + NOTATION_HINT + ".";
        return std::nullopt;
    }
    double dCents = 0.0;
    // The characters were already checked above, so a failure here is treated as a value too large
    // for a double.
    if (ParseDecimal(strText, dCents, EPlusSign::ALLOWED) != ENumberRead::OK)
    {
        strError = "The cents value " + Quoted(strWhole) + " is too large.";
        return std::nullopt;
    }
    // Turns -0.0 into 0.0, so "-0.0" reads as a plain zero.
    return CInterval::FromCents(dCents == 0.0 ? 0.0 : dCents);
}

// Expects a backslash in strText, which Parse guarantees. The part before it is the steps and the
// part after it is the divisions, optionally followed by the divided interval in angle brackets;
// without brackets that interval is 2/1.
std::optional<CInterval> ParseSteps(std::string_view strText, std::string& strError)
{
    const std::size_t nBackslash = strText.find('\\');
    std::string_view strSteps = Trim(strText.substr(0, nBackslash));
    std::string_view strDivisions = Trim(strText.substr(nBackslash + 1));
    std::optional<CInterval> Span = CInterval::FromRatio(2, 1);
    const std::size_t nOpen = strDivisions.find('<');
    if (nOpen != std::string_view::npos)
    {
        std::string_view strSpan = strDivisions.substr(nOpen + 1);
        strDivisions = Trim(strDivisions.substr(0, nOpen));
        if (strSpan.empty() || strSpan.back() != '>')
        {
            strError = Quoted(strText) + " is not an interval: the interval divided is written "
                                         "in angle brackets, as in 1\\13<3>.";
            return std::nullopt;
        }
        strSpan = Trim(strSpan.substr(0, strSpan.size() - 1));
        // The bracketed interval is read as cents when it has a dot and as a ratio otherwise, so
        // 1\3<1200.0> divides 1200 cents.
        if (strSpan.find('.') != std::string_view::npos)
            Span = ParseCents(strSpan, strText, strError);
        else
            Span = ParseRatio(strSpan, strText, strError);
        if (!Span)
            return std::nullopt;
    }
    std::int64_t nSteps = 0;
    std::int64_t nDivisions = 0;
    const ENumberRead eSteps = ParseWholeNumber(strSteps, nSteps, EPlusSign::ALLOWED);
    const ENumberRead eDivisions = ParseWholeNumber(strDivisions, nDivisions, EPlusSign::ALLOWED);
    if (eSteps == ENumberRead::NOT_A_NUMBER || eDivisions == ENumberRead::NOT_A_NUMBER)
    {
        strError = Quoted(strText) + " is not an interval: " + NOTATION_HINT + ".";
        return std::nullopt;
    }
    if (eSteps == ENumberRead::OUT_OF_RANGE || eDivisions == ENumberRead::OUT_OF_RANGE)
    {
        strError = "The steps " + Quoted(strText) + " have a number too large to hold.";
        return std::nullopt;
    }
    if (nDivisions == 0)
    {
        strError = "The steps " + Quoted(strText) +
                   " divide into 0 steps: the number after "
                   "the backslash must be at least 1.";
        return std::nullopt;
    }
    if (nDivisions < 0)
    {
        strError = "The steps " + Quoted(strText) +
                   " divide into a negative number of steps: "
                   "the number after the backslash must be at "
                   "least 1.";
        return std::nullopt;
    }
    // A whole number of spans stays exact: 12\12 is 2/1, 26\13<3> is 9/1.
    if (nSteps % nDivisions == 0 && Span->HasRatio())
    {
        // Times falls back to cents when a power overflows, so the exact path returns only a
        // result that is still a ratio.
        const CInterval Exact = Span->Times(nSteps / nDivisions);
        if (Exact.HasRatio())
            return Exact;
    }
    // Otherwise the span's cents are divided: 7\12 gives 7 * 1200 / 12 = 700 cents, and 1\13<3>
    // gives about 1901.955 / 13 = 146.3 cents. Negative steps give negative cents.
    return CInterval::FromCents(static_cast<double>(nSteps) * Span->m_dCents /
                                static_cast<double>(nDivisions));
}

// a * b when it fits in 64 bits.
bool MultiplyFits(std::int64_t nA, std::int64_t nB, std::int64_t& nResult)
{
    // Uses the GCC and Clang overflow builtin. It writes the wrapped product to nResult even when
    // it returns false, so callers must not use nResult then.
    return !__builtin_mul_overflow(nA, nB, &nResult);
}
} // namespace

CInterval CInterval::FromCents(double dCents)
{
    CInterval Interval;
    Interval.m_dCents = dCents;
    return Interval;
}

// Parts that are zero or negative give a default-constructed interval. Otherwise both parts are
// divided by their gcd, so 6/4 is kept as 3/2, with 701.955 cents.
CInterval CInterval::FromRatio(std::int64_t nNumerator, std::int64_t nDenominator)
{
    if (nNumerator <= 0 || nDenominator <= 0)
        return CInterval();
    const std::int64_t nGcd = std::gcd(nNumerator, nDenominator);
    CInterval Interval;
    Interval.m_nNumerator = nNumerator / nGcd;
    Interval.m_nDenominator = nDenominator / nGcd;
    // The difference of two logarithms keeps its precision for numbers beyond
    // the 53 bits that their quotient as a double would round to.
    Interval.m_dCents = 1200.0 * (std::log2(static_cast<double>(Interval.m_nNumerator)) -
                                  std::log2(static_cast<double>(Interval.m_nDenominator)));
    return Interval;
}

std::optional<CInterval> CInterval::Parse(std::string_view strText, std::string& strError)
{
    strError.clear();
    const std::string_view strTrimmed = Trim(strText);
    if (strTrimmed.empty())
    {
        strError = "An interval is empty: " + std::string(NOTATION_HINT) + ".";
        return std::nullopt;
    }
    // The backslash is checked first, so 1\3<701.955> is read as steps even though it contains a
    // dot.
    if (strTrimmed.find('\\') != std::string_view::npos)
        return ParseSteps(strTrimmed, strError);
    if (strTrimmed.find('.') != std::string_view::npos)
        return ParseCents(strTrimmed, strTrimmed, strError);
    return ParseRatio(strTrimmed, strTrimmed, strError);
}

std::string CInterval::ToText() const
{
    // An exact interval prints as its reduced ratio, such as 3/2; any other prints as cents with
    // six decimals.
    if (HasRatio())
        return std::to_string(m_nNumerator) + "/" + std::to_string(m_nDenominator);
    // Room for the 309 digits of the largest double before the point.
    char szBuffer[400];
    const auto Result =
        std::to_chars(szBuffer, szBuffer + sizeof szBuffer, m_dCents, std::chars_format::fixed, 6);
    if (Result.ec != std::errc())
        return "nan";
    std::string strText(szBuffer, Result.ptr);
    // A tiny negative value such as -0.0000001 rounds to "-0.000000" and is shown as zero instead.
    if (strText == "-0.000000")
        strText = "0.000000";
    return strText;
}

double CInterval::GetRatio() const
{
    if (HasRatio())
        return static_cast<double>(m_nNumerator) / static_cast<double>(m_nDenominator);
    // Without a ratio the cents are turned back into one: 1200 cents give 2.0, and 701.955 cents
    // give about 1.5.
    return std::exp2(m_dCents / 1200.0);
}

CInterval CInterval::Plus(const CInterval& Other) const
{
    if (HasRatio() && Other.HasRatio())
    {
        // Cross-reducing first keeps the products as small as they can be.
        const std::int64_t nG1 = std::gcd(m_nNumerator, Other.m_nDenominator);
        // For example, 3/2 plus 4/3 divides out 3 and 2, leaving 1 * 2 over 1 * 1, which is 2/1.
        const std::int64_t nG2 = std::gcd(Other.m_nNumerator, m_nDenominator);
        std::int64_t nNum = 0;
        std::int64_t nDen = 0;
        if (MultiplyFits(m_nNumerator / nG1, Other.m_nNumerator / nG2, nNum) &&
            MultiplyFits(m_nDenominator / nG2, Other.m_nDenominator / nG1, nDen))
            return FromRatio(nNum, nDen);
    }
    // Reached when either side has no ratio or a product would overflow; the cents then simply
    // add.
    return FromCents(m_dCents + Other.m_dCents);
}

CInterval CInterval::Inverse() const
{
    if (HasRatio())
        return FromRatio(m_nDenominator, m_nNumerator);
    // A ratio swaps its parts, so 3/2 becomes 2/3; cents are negated, with zero staying +0.0.
    return FromCents(m_dCents == 0.0 ? 0.0 : -m_dCents);
}

CInterval CInterval::Minus(const CInterval& Other) const
{
    // For example, 2/1 minus 3/2 adds 2/3 and gives 4/3.
    return Plus(Other.Inverse());
}

CInterval CInterval::Times(std::int64_t nCount) const
{
    if (HasRatio())
    {
        std::int64_t nNum = 1;
        std::int64_t nDen = 1;
        // A negative count raises the inverse instead: 3/2 times -2 multiplies by 2/3 twice and
        // gives 4/9.
        const std::int64_t nBaseNum = nCount >= 0 ? m_nNumerator : m_nDenominator;
        const std::int64_t nBaseDen = nCount >= 0 ? m_nDenominator : m_nNumerator;
        // |nCount| is at most 63 for any base above 1 before an overflow, so
        // the loop is short; a base of 1 stays 1 at once.
        const bool bUnison = nBaseNum == 1 && nBaseDen == 1;
        const std::uint64_t nTimes = bUnison ? 0
                                             : (nCount < 0 ? 0 - static_cast<std::uint64_t>(nCount)
                                                           : static_cast<std::uint64_t>(nCount));
        bool bFits = true;
        for (std::uint64_t i = 0; i < nTimes && bFits; ++i)
            bFits = MultiplyFits(nNum, nBaseNum, nNum) && MultiplyFits(nDen, nBaseDen, nDen);
        // A count of 0 or a unison base runs no loop at all and yields 1/1.
        if (bFits)
            return FromRatio(nNum, nDen);
    }
    const double dCents = static_cast<double>(nCount) * m_dCents;
    // Reached only when there is no ratio or a power overflowed; negative zero is turned into 0.0.
    return FromCents(dCents == 0.0 ? 0.0 : dCents);
}
} // namespace quenbar
