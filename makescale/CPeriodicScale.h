#pragma once
// One period of a scale as musicians think of it: the degrees above the
// implied 1/1 in the order made, the last one being the period by which the
// whole scale repeats up and down the keys.

#include <cstdint>
#include <vector>

#include "makescale/CInterval.h"

namespace quenbar
{
class CPeriodicScale
{
public:
    CPeriodicScale() = default;
    virtual ~CPeriodicScale() = default;
    CPeriodicScale(const CPeriodicScale&) = default;
    CPeriodicScale& operator=(const CPeriodicScale&) = default;

    /// The number of degrees in one period, the period itself counted.
    int GetDegreeCount() const { return static_cast<int>(m_vDegrees.size()); }
    /// The last degree; the caller makes sure there is one.
    const CInterval& GetPeriod() const { return m_vDegrees.back(); }
    /// Cents of any degree, negative ones included: whole periods plus the
    /// degree within one (degree 0 and its repetitions sit on the periods).
    double GetDegreeCents(std::int64_t nDegree) const;
    /// The same degree as an interval, with its exact ratio while the powers
    /// of the period fit in 64 bits; 1/1 for an empty scale.
    CInterval GetDegree(std::int64_t nDegree) const;

    bool operator==(const CPeriodicScale& Other) const = default;

    /// Degree 1 .. N; entry N - 1 is the period.
    std::vector<CInterval> m_vDegrees;
};
} // namespace quenbar
