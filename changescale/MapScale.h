#pragma once
// Lays a scale on the keys by a keyboard mapping (the fields of a .kbm: which
// degree each key plays, which key sounds which frequency) as a change of the
// dataset: the scale its keys make (CScaleShape) keeps its degrees, the keys
// play them as the mapping says, and everything else of the dataset stays.
// Keys the mapping leaves silent (x in the pattern, or outside first..last)
// keep the standard pitch of 12-tone equal temperament, as in a Scala import:
// a tuning file gives every key a frequency.

#include <cstdint>
#include <optional>

#include "changescale/CChangeResult.h"
#include "makescale/CPeriodicScale.h"

namespace quenbar
{
class CKeyboardMapping;

/// The degree key nKey plays on a scale of nDegrees degrees; nothing for a key
/// the mapping leaves silent.
std::optional<std::int64_t> MappedDegree(const CKeyboardMapping& Mapping, int nKey, int nDegrees);

/// The mapping with its reference on the key of degree 0 (the first key of the
/// pattern that plays, for a pattern that starts with x) at the frequency that
/// key sounds in the dataset now: what a mapping keeps when no reference is given.
CKeyboardMapping KeepKeyPitch(const CScaleDataset& Dataset, CKeyboardMapping Mapping);

/// The dataset with the scale its keys make laid on the keys by Mapping.
/// Refused with a sentence for faulty fields (CheckKeyboardMapping), a scale
/// without degrees, or a key whose degree lies beyond the frequencies a
/// tuning file can hold.
CChangeResult MapScale(const CScaleDataset& Dataset, const CKeyboardMapping& Mapping);
/// The same with the degrees of Scale instead of those the keys make, for a
/// dataset whose keys were mapped before.
CChangeResult MapScale(const CScaleDataset& Dataset, const CPeriodicScale& Scale,
                       const CKeyboardMapping& Mapping);
} // namespace quenbar
