#include "scale/TuningMath.h"

#include <cmath>

namespace quenbar
{
double RatioToCents(double dRatio)
{
    // The factor is formed first so that results match the established files bit for bit.
    const double dFactor = CENTS_PER_OCTAVE / std::log(2.0);
    return std::log(dRatio) * dFactor;
}

double FreqToCents(double dFreq, double dRefFreq)
{
    return RatioToCents(dFreq / dRefFreq);
}

double CentsToRatio(double dCents)
{
    return std::pow(2.0, dCents * CENTS_FACTOR);
}

double CentsToFreq(double dCents, double dRefFreq)
{
    return CentsToRatio(dCents) * dRefFreq;
}
} // namespace quenbar
