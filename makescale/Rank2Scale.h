#pragma once
// Rank-2 scales: a chain of one generator up and down, reduced into a period
// (fifths in an octave make Pythagorean and meantone scales).

#include <optional>
#include <string>

#include "makescale/CInterval.h"
#include "makescale/CPeriodicScale.h"

namespace quenbar
{
/// The pitches Generator^k for k = -nDown .. nUp, each reduced into
/// [1/1, Period) by whole periods, sorted, the unison of k = 0 left out and
/// the period appended: nUp + nDown + 1 degrees. Exact ratios stay where the
/// generator and the period have them. Empty with a sentence for steps
/// outside 0..MAX_CHAIN_STEPS, a period of 1/1 or below, or a generator of
/// 1/1 (0 cents).
std::optional<CPeriodicScale> MakeRank2(const CInterval& Generator, const CInterval& Period,
                                        int nUp, int nDown, std::string& strError);

/// Generator reduced into [1/1, Period), whole periods taken off exactly where
/// both have ratios.
CInterval ReduceIntoPeriod(const CInterval& Interval, const CInterval& Period);
} // namespace quenbar
