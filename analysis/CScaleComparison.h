#pragma once
// Two scales side by side, degree by degree: the cents of each degree in
// either scale and how far the second lies from the first.

#include <optional>
#include <string>
#include <vector>

#include "makescale/CPeriodicScale.h"

namespace quenbar
{
class CComparedDegree
{
public:
    virtual ~CComparedDegree() = default;
    int m_nDegree = 0;
    /// The degree's cents in each scale; nothing where that scale has fewer
    /// degrees.
    std::optional<double> m_dFirst;
    std::optional<double> m_dSecond;
    /// Second minus first, where both have the degree.
    std::optional<double> m_dApart;
};

class CScaleComparison
{
public:
    virtual ~CScaleComparison() = default;

    /// Degrees 0 .. max(N1, N2), the periods included (degree N of each
    /// scale is its period).
    static CScaleComparison Make(const CPeriodicScale& First, const CPeriodicScale& Second);

    /// Tab-separated: "Degree", "First", "Second", "Apart", a line a degree,
    /// "-" where a scale has no such degree; then the largest distance.
    std::string ToText(const std::string& strFirstName = "First",
                       const std::string& strSecondName = "Second") const;

    std::vector<CComparedDegree> m_vDegrees;
    /// The largest distance in cents, either way, and the mean of the
    /// distances; 0 when no degree is in both.
    double m_dLargestApart = 0.0;
    double m_dMeanApart = 0.0;
};
} // namespace quenbar
