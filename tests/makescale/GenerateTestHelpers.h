/*
 * Each helper takes a generator's optional CPeriodicScale along with its error text. Two return
 * gtest assertion results, so a test's single EXPECT_TRUE reports the failing degree or message,
 * and the third returns ratio texts for comparison.
 */
#pragma once
// Checks shared by the generator tests: a scale's degrees against a table of
// cents, and the exact ratio of one degree.

#include <cmath>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "makescale/CPeriodicScale.h"

namespace quenbar::test
{
// Degrees agree when they lie within a millionth of a cent.
inline constexpr double DEGREE_TOLERANCE_CENTS = 1e-6;

inline ::testing::AssertionResult HasDegrees(const std::optional<CPeriodicScale>& Scale,
                                             const std::string& strError,
                                             const std::vector<double>& vdCents)
{
    // A missing scale fails with the generator's error, and a count mismatch fails before any
    // degree is compared.
    if (!Scale)
        return ::testing::AssertionFailure() << "no scale: " << strError;
    if (Scale->m_vDegrees.size() != vdCents.size())
        return ::testing::AssertionFailure()
               << Scale->m_vDegrees.size() << " degrees, not " << vdCents.size();
    for (std::size_t i = 0; i < vdCents.size(); ++i)
    {
        // The negated comparison also fails on a NaN degree. Degrees are reported counting from 1,
        // because entry i holds degree i+1 and the unison is not stored.
        if (!(std::fabs(Scale->m_vDegrees[i].m_dCents - vdCents[i]) <= DEGREE_TOLERANCE_CENTS))
            return ::testing::AssertionFailure()
                   << "degree " << i + 1 << " is " << Scale->m_vDegrees[i].m_dCents
                   << " cents, not " << vdCents[i];
    }
    return ::testing::AssertionSuccess();
}

/// The ratios of the degrees as texts, "" for a degree without one.
inline std::vector<std::string> Ratios(const std::optional<CPeriodicScale>& Scale)
{
    std::vector<std::string> vstrRatios;
    // No scale gives an empty list.
    if (Scale)
    {
        for (const CInterval& Degree : Scale->m_vDegrees)
            vstrRatios.push_back(Degree.HasRatio() ? Degree.ToText() : "");
    }
    return vstrRatios;
}

inline ::testing::AssertionResult FailsWith(const std::optional<CPeriodicScale>& Scale,
                                            const std::string& strError,
                                            const std::string& strExpected)
{
    if (Scale)
        return ::testing::AssertionFailure() << "made " << Scale->m_vDegrees.size() << " degrees";
    // Unlike the parse tests, the error must match in full, not as a phrase.
    if (strError != strExpected)
        return ::testing::AssertionFailure() << "said: " << strError;
    return ::testing::AssertionSuccess();
}
} // namespace quenbar::test
