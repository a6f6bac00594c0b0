#pragma once
// An interval as musicians write it in scale files: a size in cents, and the
// exact frequency ratio behind it whenever the text gave one, so that 3/2
// stays 3/2 through every change that keeps it exact.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace quenbar
{
class CInterval
{
public:
    CInterval() = default;
    virtual ~CInterval() = default;
    CInterval(const CInterval&) = default;
    CInterval& operator=(const CInterval&) = default;

    static CInterval FromCents(double dCents);
    /// The ratio nNumerator/nDenominator of two positive integers, reduced; an
    /// argument of 0 or below gives the unison without a ratio.
    static CInterval FromRatio(std::int64_t nNumerator, std::int64_t nDenominator);
    /// Reads the notation of scale files: "701.955" (a dot: cents), "3/2" (a
    /// ratio), "2" (n/1), "7\12" (n steps of m-equal octave), "1\13<3>" (n
    /// steps of m-equal divisions of a ratio). On failure strError holds a
    /// sentence naming the fault and the result is empty.
    static std::optional<CInterval> Parse(std::string_view strText, std::string& strError);

    bool HasRatio() const { return m_nDenominator != 0; }
    /// "3/2" when there is a ratio, else the cents with six decimals ("701.955001").
    std::string ToText() const;

    /// The frequency ratio as a number, exact ratio or not.
    double GetRatio() const;
    /// Stacking and unstacking: the exact ratio stays while both have one and
    /// the product fits in 64 bits; otherwise only the cents are kept.
    CInterval Plus(const CInterval& Other) const;
    CInterval Minus(const CInterval& Other) const;
    /// The interval downward: 2/3 for 3/2, -700 cents for 700 cents.
    CInterval Inverse() const;
    /// nCount copies stacked (negative: downward), exact while the powers fit.
    CInterval Times(std::int64_t nCount) const;

    bool operator==(const CInterval& Other) const = default;

    double m_dCents = 0.0;
    /// The exact ratio; both 0 when the interval has none.
    std::int64_t m_nNumerator = 0;
    std::int64_t m_nDenominator = 0;
};
} // namespace quenbar
