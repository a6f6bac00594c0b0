#pragma once
// A segment of the harmonic series from harmonic m to harmonic n, or its
// mirror image, the subharmonic segment.

#include <cstdint>
#include <optional>
#include <string>

#include "makescale/CPeriodicScale.h"

namespace quenbar
{
/// Harmonics: (m+1)/m, (m+2)/m, ..., n/m. Subharmonics: n/(n-1), n/(n-2), ...,
/// n/m, ascending. Either way the period is n/m. Empty with a sentence unless
/// 1 <= m < n and n - m <= MAX_PERIOD_DEGREES.
std::optional<CPeriodicScale> MakeHarmonicSegment(std::int64_t nLow, std::int64_t nHigh,
                                                  bool bSubharmonic, std::string& strError);
} // namespace quenbar
