#pragma once
// The texts commands name themselves by: a verb and the scale's name as the
// user sees it, e.g. Remove "Meantone".

#include <string>

namespace quenbar
{
class CScaleDataset;

/// strVerb, a blank and the dataset's name decoded and in double quotes.
std::string NamedCommandText(const std::string& strVerb, const CScaleDataset& Dataset);
} // namespace quenbar
