#pragma once
// The arithmetic of playing a frequency as the nearest 12-equal key and a
// pitch bend: keys are counted from MIDI key 69 at 440 Hz, a bend has 16,384
// steps with 8192 at its centre.

#include <cstdint>

namespace quenbar::retune
{
inline constexpr int BEND_CENTRE = 8192;
inline constexpr int BEND_MAX = 16383;

/// Semitones above MIDI key 0 of 12-equal at A = 440 Hz (69 for 440 Hz);
/// not a number for a frequency that is not finite and positive.
double SemitonesOfFrequency(double dFreq);

/// The bend value (0..16383) for dSemitones of bend within a range of
/// dRange semitones, rounded to the nearest step and clamped.
int BendValue(double dSemitones, double dRange);

/// The size of one bend step in cents for a range of dRange semitones
/// (about 0.586 at 48, 0.0244 at 2); what the choice of range costs in accuracy.
double BendStepCents(double dRange);

/// The player's wheel value 0..16383 as semitones within dRange.
double WheelSemitones(int nWheel, double dRange);
} // namespace quenbar::retune
