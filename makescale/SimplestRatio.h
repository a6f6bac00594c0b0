#pragma once
// The simplest ratio near an interval: the one of smallest Tenney height
// log2(a * b) within a tolerance, optionally with both a and b inside an odd
// limit (the largest odd factor of each at most the limit).

#include <cstdint>
#include <optional>

#include "makescale/CInterval.h"

namespace quenbar
{
/// Denominators searched without an odd limit.
inline constexpr std::int64_t SIMPLEST_RATIO_MAX_DENOMINATOR = 100000;
/// The largest odd limit taken: every pair of odd numbers up to it is tried.
inline constexpr std::int64_t SIMPLEST_RATIO_MAX_ODD_LIMIT = 999;

/// The ratio a/b of smallest a * b whose cents lie within dToleranceCents of
/// dCents (of two equally simple ones the nearer); with nOddLimit above 0 only
/// ratios whose a and b have no odd factor above it. Nothing when no such
/// ratio exists among those searched, or for a tolerance that is not above 0,
/// cents that are not finite or an odd limit above
/// SIMPLEST_RATIO_MAX_ODD_LIMIT.
std::optional<CInterval> FindSimplestRatio(double dCents, double dToleranceCents,
                                           std::int64_t nOddLimit = 0);

/// The largest odd factor of a positive integer.
std::int64_t OddPart(std::int64_t nValue);
} // namespace quenbar
