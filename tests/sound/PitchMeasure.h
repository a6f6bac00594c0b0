#pragma once
// Measures a tone in recorded or rendered samples: the frequency of the
// spectral peak near a guess, refined by the phase turn between the two
// halves of the stretch, and the level of a given frequency.

#include <cstddef>
#include <span>

namespace quenbar::test
{
/// The frequency of the strongest component within a semitone of dGuess.
double MeasureFrequency(std::span<const float> Samples, double dSampleRate, double dGuess);
/// The median of MeasureFrequency over nPieces equal pieces of Samples: a
/// recording that lost or repeated a buffer somewhere still measures the tone.
double MedianFrequency(std::span<const float> Samples, double dSampleRate, double dGuess,
                       int nPieces = 5);
/// Amplitude of the component at dFreq (a sine of amplitude a gives about a).
double ToneLevel(std::span<const float> Samples, double dSampleRate, double dFreq);
/// 1200 * log2(dMeasured / dExpected).
double CentsBetween(double dMeasured, double dExpected);
} // namespace quenbar::test
