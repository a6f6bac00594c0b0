#pragma once
// Puts new key frequencies into a dataset the way every scale change does:
// the keyboard map stays wherever the keys that share a note still share its
// frequency, and is laid out flat (key k on note k) where they no longer do;
// the formula list becomes that of an exact tuning, so that every section of
// a written tuning file gives the new frequencies; name, channels, the
// descriptive fields and everything else of the dataset stay as they were.

#include <optional>
#include <vector>

#include "changescale/CChangeResult.h"

namespace quenbar
{
class CScaleShape;

/// vNewFreq holds, for keys 0..127, the new frequency in Hz, or nothing for a
/// key that keeps its own. Keys that play nothing stay as they are. Refused,
/// naming the key, when a key would leave the finite positive frequencies a
/// tuning file can hold.
/// A dataset that carried a recipe (CScaleRecipe lines in [Editor Specifics])
/// gets the recipe of pNewShape instead, or none when pNewShape is null; the
/// other lines stay. A dataset without one gets pNewShape's recipe when its
/// keys alone would not give that shape back (see KeepShape).
CChangeResult RetuneKeys(const CScaleDataset& Dataset,
                         const std::vector<std::optional<double>>& vNewFreq,
                         const CScaleShape* pNewShape = nullptr);

/// Replaces the recipe lines of the dataset, if it has any, by the recipe of
/// pShape (named as the dataset), or removes them when pShape is null. Lines
/// of other programs stay where they are.
void ReplaceRecipe(CScaleDataset& Dataset, const CScaleShape* pShape);

/// Gives a dataset without a recipe the recipe of Shape when its keys alone
/// would be found as another shape: 12 equal steps stretched to 1202 cents
/// repeat by one step, which divides no octave, and would come back as one
/// degree, so that the next change of "the period" would stretch every step.
void KeepShape(CScaleDataset& Dataset, const CScaleShape& Shape);

/// The dataset with its keys tuned to a shape: each key moves by the cents its
/// place in Shape lies away from its place in the dataset's own shape
/// (CScaleShape::FromDataset), so that a key whose degree and placement did
/// not change keeps its frequency (to the rounding of an exact tuning); a
/// recipe the dataset carried becomes the recipe of Shape.
CChangeResult ApplyShape(const CScaleDataset& Dataset, const CScaleShape& Shape);

/// Replaces the note frequencies by vdFreq (NOTE_COUNT of them) and the formula
/// list by an exact tuning that replays to the same doubles from the base that
/// the writer writes.
void SetExactFrequencies(CScaleDataset& Dataset, const std::vector<double>& vdFreq);
} // namespace quenbar
