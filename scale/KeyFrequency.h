#pragma once
// The frequency a keyboard key plays: the scale note its keyboard map gives
// it, looked up in the frequency table. The one answer every consumer of a
// dataset (note table, synthesizer, tuning messages, Scala export, writer)
// starts from; each says for itself what a key that plays nothing becomes.

#include <optional>

namespace quenbar
{
class CScaleDataset;

/// Hz of keyboard key nKey (0..127) through MapKeyboardNote; std::nullopt when
/// the key plays nothing: a key outside 0..127, a note beyond a damaged
/// frequency table, or a frequency that is not finite and positive.
std::optional<double> KeyFrequency(const CScaleDataset& Dataset, int nKey);
} // namespace quenbar
