#pragma once
// Builds reproducible collections of varied datasets for the benchmarks: every
// kind of tuning data, descriptive texts, keyboard maps and channel ranges.

#include <string>

#include "tunfile/TunFile.h"

namespace quenbar::bench
{
/// nCount datasets, the same for the same count on every run.
CScaleCollection MakeVariedCollection(int nCount);
/// The multiple-scale text of the collection, with line feeds.
std::string CollectionText(CScaleCollection& Collection);
} // namespace quenbar::bench
