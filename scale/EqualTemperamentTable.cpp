#include "scale/EqualTemperamentTable.h"

#include <cmath>

#include "scale/TuningMath.h"

namespace quenbar
{
namespace
{
// Base notes from -384 to 511 use only cached steps.
constexpr std::int64_t CACHED_STEPS = 512;
} // namespace

// Multiplying by the twelfth (not dividing by 12) keeps the table bit-identical
// to the one the format's other programs compute.
double EqualTemperedFactor(std::int64_t nSteps)
{
    static const std::vector<double> s_vdFactors = []
    {
        std::vector<double> vdFactors(2 * CACHED_STEPS + 1);
        for (std::int64_t s = -CACHED_STEPS; s <= CACHED_STEPS; ++s)
            vdFactors[static_cast<std::size_t>(s + CACHED_STEPS)] =
                std::pow(2.0, static_cast<double>(s) * TWELFTH);
        return vdFactors;
    }();
    if (nSteps < -CACHED_STEPS || nSteps > CACHED_STEPS)
        return std::pow(2.0, static_cast<double>(nSteps) * TWELFTH);
    return s_vdFactors[static_cast<std::size_t>(nSteps + CACHED_STEPS)];
}

void FillEqualTemperament(std::vector<double>& vdFreq, int nBaseNote, double dBaseFreq)
{
    // The difference is formed in 64 bits: a file may give any 32-bit base note.
    vdFreq.resize(NOTE_COUNT);
    for (int i = 0; i < NOTE_COUNT; ++i)
        vdFreq[static_cast<std::size_t>(i)] =
            EqualTemperedFactor(static_cast<std::int64_t>(i) - nBaseNote) * dBaseFreq;
}
} // namespace quenbar
