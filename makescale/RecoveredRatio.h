#pragma once
// The exact ratio behind cents that were made from one: a Scala scale's "5/4"
// comes back from the keys as 386.3137... cents and is known again as 5/4,
// while tempered degrees keep their cents.

#include <cstdint>
#include <optional>

#include "makescale/CInterval.h"
#include "makescale/CPeriodicScale.h"

namespace quenbar
{
/// How near cents must lie to a ratio to be taken for it: far below what the
/// keys of a tuning file keep, far above the rounding of the cents of a ratio
/// computed through frequencies.
inline constexpr double RATIO_RECOVERY_CENTS = 1e-7;
/// The largest product of numerator and denominator a ratio is known again
/// by (2^26): 6561/4096 is, 19683/16384 is not. Larger ones would match the
/// cents of tempered degrees by chance.
inline constexpr std::int64_t RATIO_RECOVERY_MAX_PRODUCT = std::int64_t{1} << 26;

/// The simplest ratio within RATIO_RECOVERY_CENTS of dCents whose terms
/// multiply to at most RATIO_RECOVERY_MAX_PRODUCT; nothing when there is none.
std::optional<CInterval> RecoverRatio(double dCents);

/// Each degree without a ratio given the one its cents were made from, where
/// RecoverRatio finds one.
CPeriodicScale WithRecoveredRatios(const CPeriodicScale& Scale);
} // namespace quenbar
