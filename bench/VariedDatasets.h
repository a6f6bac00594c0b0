#pragma once
// Builds reproducible collections of varied datasets for the benchmarks: every
// kind of tuning data, descriptive texts, keyboard maps and channel ranges.

#include <string>

#include "tunfile/TunFile.h"

namespace quenbar::bench
{
/// nCount datasets, the same for the same count on every run.
CScaleCollection MakeVariedCollection(int nCount);
/// nCount datasets of 128 notes with fractional cents of full precision, as a
/// file written by the editor holds them: every tuning section is written, the
/// functional one with 17-digit numbers. The same on every run.
CScaleCollection MakeWriterShapedCollection(int nCount);
/// A multiple-scale text of nCount scales as small as a scale can usefully be:
/// a name, equal temperament at some pitch and one formula.
std::string MinimalDatasetsText(int nCount);
/// The multiple-scale text of the collection, with line feeds.
std::string CollectionText(CScaleCollection& Collection);
} // namespace quenbar::bench
