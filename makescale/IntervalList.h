#pragma once
// A scale typed as a list of intervals in the notation of scale files, the
// last one being the period: "9/8 5/4 4/3 3/2 5/3 15/8 2/1".

#include <optional>
#include <string>
#include <string_view>

#include "makescale/CPeriodicScale.h"

namespace quenbar
{
/// The intervals separated by white space or commas, in the order given
/// (unsorted and repeated degrees are kept, as scale files allow). Empty with
/// a sentence naming the interval at fault, for an empty list, more than
/// MAX_PERIOD_DEGREES intervals or a last interval of 1/1 or below.
std::optional<CPeriodicScale> MakeIntervalList(std::string_view strText, std::string& strError);
} // namespace quenbar
