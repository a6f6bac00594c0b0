#include "mts/FrequencyData.h"

#include <cmath>
#include <cstddef>

#include "scale/KeyFrequency.h"

namespace quenbar::mts
{
namespace
{
const CFrequencyData LOWEST{};
const CFrequencyData HIGHEST = []
{
    CFrequencyData Data;
    Data.m_nKey = 0x7F;
    Data.m_nHigh = 0x7F;
    Data.m_nLow = 0x7E;
    return Data;
}();
} // namespace

CFrequencyData EncodeFrequency(double dFreq, bool* pbClamped)
{
    if (pbClamped != nullptr)
        *pbClamped = false;
    const auto Clamped = [pbClamped](const CFrequencyData& Data)
    {
        if (pbClamped != nullptr)
            *pbClamped = true;
        return Data;
    };
    if (std::isnan(dFreq) || dFreq <= 0.0)
        return Clamped(LOWEST);
    if (std::isinf(dFreq))
        return Clamped(HIGHEST);

    const double dSemitones = 12.0 * std::log2(dFreq / NOTE0_FREQ);
    double dKey = std::floor(dSemitones);
    double dSteps = std::round((dSemitones - dKey) * FRACTION_STEPS);
    // A fraction that rounds up to a whole semitone is the next key exactly;
    // the carry also lifts a frequency a rounding error below key 0 onto it.
    if (dSteps >= FRACTION_STEPS)
    {
        dKey += 1.0;
        dSteps = 0.0;
    }
    if (dKey < 0.0)
        return Clamped(LOWEST);
    // 7F 7F 7F is reserved for "no change", so 7F 7F 7E is the top.
    if (dKey > 127.0 || (dKey == 127.0 && dSteps > FRACTION_STEPS - 2))
        return Clamped(HIGHEST);

    const int nSteps = static_cast<int>(dSteps);
    CFrequencyData Data;
    Data.m_nKey = static_cast<std::uint8_t>(dKey);
    Data.m_nHigh = static_cast<std::uint8_t>(nSteps >> 7);
    Data.m_nLow = static_cast<std::uint8_t>(nSteps & 0x7F);
    return Data;
}

double DecodeFrequency(const CFrequencyData& Data)
{
    if (Data.IsNoChange())
        return 0.0;
    const int nSteps = ((Data.m_nHigh & 0x7F) << 7) | (Data.m_nLow & 0x7F);
    const double dSemitones = (Data.m_nKey & 0x7F) + static_cast<double>(nSteps) / FRACTION_STEPS;
    return NOTE0_FREQ * std::exp2(dSemitones / 12.0);
}

std::array<double, NOTE_COUNT> KeyFrequencies(const CScaleDataset& Scale)
{
    std::array<double, NOTE_COUNT> adFreq{};
    // A key that plays nothing is sent at 0 Hz, which the encoding clamps to
    // the lowest frequency and reports.
    for (int nKey = 0; nKey < NOTE_COUNT; ++nKey)
        adFreq[static_cast<std::size_t>(nKey)] = KeyFrequency(Scale, nKey).value_or(0.0);
    return adFreq;
}
} // namespace quenbar::mts
