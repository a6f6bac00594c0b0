#pragma once
// Equal divisions: N equal steps of a period (19 of 2/1, 13 of 3/1), or equal
// steps of a given size (88 cents) up to a period or repeating by themselves.

#include <optional>
#include <string>

#include "makescale/CInterval.h"
#include "makescale/CPeriodicScale.h"

namespace quenbar
{
/// Degree k is k * cents(Period) / nSteps, k = 1..nSteps; the last is the
/// period itself with its exact ratio. Empty with a sentence in strError for
/// a step count outside 1..MAX_PERIOD_DEGREES or a period of 1/1 or below.
std::optional<CPeriodicScale> MakeEqualDivision(int nSteps, const CInterval& Period,
                                                std::string& strError);

/// Steps of the size Step: without a period the scale is the one step
/// repeating (88 cents, 176, ...); with one, the degrees are the multiples
/// of Step below the period, then the period. Empty with a sentence for a
/// step of 0 cents or below, a period of 1/1 or below, a period smaller than
/// the step, or more than MAX_PERIOD_DEGREES degrees.
std::optional<CPeriodicScale> MakeEqualSteps(const CInterval& Step,
                                             const std::optional<CInterval>& Period,
                                             std::string& strError);
} // namespace quenbar
