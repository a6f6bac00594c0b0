#pragma once
// The keyboard mappings musicians reach for without writing a .kbm text: key
// for key, a 7-note scale on the white keys, a 5-note scale on the black keys,
// and a pattern typed as a list of degrees and x ("0 x 1 x 2 3 x 4 x 5 x 6").

#include <string>
#include <vector>

#include "scala/CKeyboardMapping.h"

namespace quenbar
{
enum class EMappingPreset
{
    /// Key k plays degree k - middle key.
    LINEAR,
    /// Pattern 0 x 1 x 2 3 x 4 x 5 x 6, the pattern moving 7 degrees.
    WHITE_KEYS,
    /// Pattern x 0 x 1 x x 2 x 3 x 4 x, the pattern moving 5 degrees.
    BLACK_KEYS
};

/// The preset with the first key of its pattern (degree 0) on nMiddleKey;
/// keys 0..127 retuned, the reference being the middle key at MIDDLE_C_FREQ
/// until the caller sets another.
CKeyboardMapping MakePresetMapping(EMappingPreset ePreset, int nMiddleKey);

/// "linear", "white" or "black"; false for any other name.
bool FindMappingPreset(const std::string& strName, EMappingPreset& ePreset);

/// Reads a pattern: words parted by blanks or commas, each a whole number (the
/// degree the key plays, negative or beyond the scale too) or x (a silent
/// key). False with the sentence in strError for a word that is neither; an
/// empty text gives an empty pattern, which the mapping check refuses.
bool ParseMappingPattern(const std::string& strText, std::vector<int>& vnPattern,
                         std::string& strError);

/// The pattern as such a list, the size it is given (entries left out at
/// the end written as x); "" for a linear mapping.
std::string MappingPatternText(const CKeyboardMapping& Mapping);

/// Makes the pattern the mapping's: its size and its entries.
void SetMappingPattern(CKeyboardMapping& Mapping, const std::vector<int>& vnPattern);
} // namespace quenbar
