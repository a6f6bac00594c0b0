/*
 * Converts between frequencies, semitone positions and 14-bit pitch-bend values centred on
 * BEND_CENTRE.
 */
#include "retune/BendMath.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace quenbar::retune
{
double SemitonesOfFrequency(double dFreq)
{
    if (!std::isfinite(dFreq) || dFreq <= 0.0)
        return std::numeric_limits<double>::quiet_NaN();
    return 69.0 + 12.0 * std::log2(dFreq / 440.0);
}

int BendValue(double dSemitones, double dRange)
{
    // For example, 1 semitone within a range of 2 gives round(0.5 × 8192) = 4096, so 12288.
    // Bending 2 semitones would give 16384, which is clamped to 16383.
    const double dSteps = std::round(dSemitones / dRange * BEND_CENTRE);
    return static_cast<int>(std::clamp(BEND_CENTRE + dSteps, 0.0, double(BEND_MAX)));
}

double BendStepCents(double dRange)
{
    return dRange * 100.0 / BEND_CENTRE;
}

double WheelSemitones(int nWheel, double dRange)
{
    return (nWheel - BEND_CENTRE) * dRange / BEND_CENTRE;
}
} // namespace quenbar::retune
