#pragma once
// Sets the 128 keys of a dataset from cents above a base frequency, with the
// formula list that the tuning reader builds for an exact tuning, so that a
// file written from the dataset carries all three generations and reads back
// to the same frequencies. The Scala import and the scale generators build
// their datasets through it.

#include "scale/TuningMath.h"
#include <array>

namespace quenbar
{
class CScaleDataset;

/// Whether a frequency in Hz can stand in a tuning file and read back: finite,
/// positive and no denormal (the file's whole cents, exact cents and formulas
/// all hold every such frequency).
bool IsFileFrequency(double dFreq);

/// The base frequency to compute from for a reference dFreq: the nearest value
/// that the 10 digits of the file's InitEqual line hold exactly, so that the
/// written formulas replay to the very same doubles.
double WritableBase(double dFreq);

/// The standard pitch of a key: 12-tone equal temperament, note 69 at 440 Hz,
/// as the dataset computes its default grid.
double StandardPitch(int nKey);

/// Note k sounds CentsToFreq(adCents[k], dBase): frequencies, the equal grid
/// of note 0 at dBase and one formula per note. Keeps every other member, the
/// keyboard map too: a caller whose cents are per key resets it.
void SetExactTuning(CScaleDataset& Dataset, const std::array<double, NOTE_COUNT>& adCents,
                    double dBase);
} // namespace quenbar
