#pragma once
// Constants and conversions of the tuning arithmetic: 128 MIDI notes, the
// frequency of note 0 in standard tuning, and cents <-> frequency ratios.

namespace quenbar
{
inline constexpr int NOTE_COUNT = 128;

/// Frequency of note 0 when note 69 sounds at 440 Hz in 12-tone equal temperament.
inline constexpr double NOTE0_FREQ = 8.175798915643707;

/// The double nearest to 1/12: multiplies equal-tempered steps into an exponent of 2.
inline constexpr double TWELFTH = 0.08333333333333333;

/// The double nearest to 1/1200: multiplies cents into an exponent of 2.
inline constexpr double CENTS_FACTOR = 0.0008333333333333334;

inline constexpr double CENTS_PER_OCTAVE = 1200.0;

inline constexpr int DEFAULT_BASE_NOTE = 69;
inline constexpr double DEFAULT_BASE_FREQ = 440.0;

/// A frequency ratio in cents: 1200 * log2(ratio).
double RatioToCents(double dRatio);
/// The cents of dFreq above the reference dRefFreq.
double FreqToCents(double dFreq, double dRefFreq);
/// The frequency ratio of a number of cents: 2^(cents / 1200).
double CentsToRatio(double dCents);
/// The frequency dCents above the reference dRefFreq.
double CentsToFreq(double dCents, double dRefFreq);
} // namespace quenbar
