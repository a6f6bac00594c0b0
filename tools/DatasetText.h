#pragma once
// The text form of "dump": the descriptive fields that are set, the lines of
// [Editor Specifics], the channels, the format, then the 128 notes with
// frequency and deviation from standard pitch. Texts are written as UTF-8
// (DecodeText).

#include <iosfwd>
#include <string>

#include "scale/Scale.h"

namespace quenbar::tool
{
/// Writes dataset nNumber (counted from 1) of nCount.
void WriteDatasetText(std::ostream& Out, const CScaleDataset& Dataset, int nNumber, int nCount);
/// Shortest decimal text that reads back to the same double, "C" locale.
std::string ShortestDouble(double dValue);
/// Fixed notation with nDecimals digits after the point and a sign, "C" locale.
std::string SignedFixed(double dValue, int nDecimals);
} // namespace quenbar::tool
