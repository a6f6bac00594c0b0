#pragma once
// Measures tones in recorded or rendered samples. The pitch of a single note
// comes from its autocorrelation (computed by FFT, with the window's own
// autocorrelation divided out), picked at the shortest lag whose peak comes
// near the highest one and refined on the peaks many periods away. One tone
// of several sounding at once is found as the spectral peak near a guess,
// refined by the phase it turns between the two halves of the stretch.
// Stretches must avoid note starts and ends, and gaps in a recording.

#include <cstddef>
#include <span>

namespace quenbar::test
{
/// The fundamental frequency (Hz) of the one note in Samples, 8 Hz to 16 kHz;
/// 0 when no period stands out (silence, noise, too short a stretch).
double MeasurePitch(std::span<const float> Samples, double dSampleRate);
/// The frequency of the strongest component within a semitone of dGuess.
double ToneFrequency(std::span<const float> Samples, double dSampleRate, double dGuess);
/// Amplitude of the component at dFreq (a sine of amplitude a gives about a).
double ToneLevel(std::span<const float> Samples, double dSampleRate, double dFreq);
/// 1200 * log2(dMeasured / dExpected).
double CentsBetween(double dMeasured, double dExpected);
} // namespace quenbar::test
