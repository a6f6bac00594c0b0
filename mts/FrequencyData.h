#pragma once
// The three bytes that give one key its frequency in the tuning messages:
// the equal-tempered key at or below the frequency, then the distance above it
// in 1/16384 of a semitone as 14 bits.

#include <array>
#include <cstdint>

#include "scale/CScaleDataset.h"
#include "scale/TuningMath.h"

namespace quenbar::mts
{
/// Steps above the key byte: 1/16384 of a semitone, about 0.0061 cents.
inline constexpr int FRACTION_STEPS = 16384;

class CFrequencyData
{
public:
    virtual ~CFrequencyData() = default;
    bool operator==(const CFrequencyData&) const = default;

    /// True for 7F 7F 7F, which leaves a key as it is.
    bool IsNoChange() const { return m_nKey == 0x7F && m_nHigh == 0x7F && m_nLow == 0x7F; }

    std::uint8_t m_nKey = 0;
    std::uint8_t m_nHigh = 0;
    std::uint8_t m_nLow = 0;
};

/// The encoding of dFreq (Hz). Frequencies below key 0 (8.1758 Hz), zero,
/// negative and not-a-number give 00 00 00; those above the top give 7F 7F 7E;
/// either way *pbClamped (when given) becomes true, otherwise false.
CFrequencyData EncodeFrequency(double dFreq, bool* pbClamped = nullptr);

/// The frequency (Hz) the bytes stand for; 0 for 7F 7F 7F ("no change").
double DecodeFrequency(const CFrequencyData& Data);

/// The frequency each keyboard key 0..127 plays: the scale note its keyboard
/// map gives. A key that plays nothing (KeyFrequency) counts as 0 Hz.
std::array<double, NOTE_COUNT> KeyFrequencies(const CScaleDataset& Scale);
} // namespace quenbar::mts
