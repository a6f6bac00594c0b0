/*
 * Checks FindSimplestRatio, which for a size in cents, a tolerance and an odd limit returns the
 * ratio with the smallest product of its terms lying within the tolerance, or nothing. An odd
 * limit of 0 means no limit; otherwise the odd part of both terms, found by OddPart, must not
 * exceed it. A table of chosen cases fixes exact answers, a scan of many targets checks minimality
 * against every small ratio, and a last test pins OddPart.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <vector>

#include "makescale/SimplestRatio.h"

namespace quenbar::test
{
namespace
{
// Converts a frequency ratio to cents for the brute-force comparison.
double Cents(double dRatio)
{
    return 1200.0 * std::log2(dRatio);
}

struct CRatioCase
{
    double m_dCents;
    double m_dTolerance;
    std::int64_t m_nOddLimit;
    // A numerator of 0 marks a case where nothing is expected.
    std::int64_t m_nNumerator; // 0: no ratio expected
    std::int64_t m_nDenominator;
};

::testing::AssertionResult Finds(const CRatioCase& Case)
{
    // The case fields are passed in order: target cents, tolerance, odd limit.
    const std::optional<CInterval> Ratio =
        FindSimplestRatio(Case.m_dCents, Case.m_dTolerance, Case.m_nOddLimit);
    if (Case.m_nNumerator == 0)
    {
        if (Ratio)
            return ::testing::AssertionFailure() << "found " << Ratio->ToText();
        return ::testing::AssertionSuccess();
    }
    if (!Ratio)
        return ::testing::AssertionFailure() << "found nothing";
    // Both terms must match exactly; a ratio equal in size but written differently, such as 6/4,
    // would fail.
    if (Ratio->m_nNumerator != Case.m_nNumerator || Ratio->m_nDenominator != Case.m_nDenominator)
        return ::testing::AssertionFailure() << "found " << Ratio->ToText();
    return ::testing::AssertionSuccess();
}

TEST(SimplestRatioTest, SmallestTenneyHeightWithinTheTolerance)
{
    // With 1 cent of tolerance at 700, 3/2 (701.955) is out, and 295/197 is the simplest ratio in
    // reach; with 2 cents 3/2 wins.
    const std::vector<CRatioCase> vCases = {
        {701.955, 0.01, 0, 3, 2},
        {700.0, 2.0, 0, 3, 2},
        {700.0, 1.0, 0, 295, 197}, // 3/2 lies 1.955 cents away
        {386.314, 0.01, 0, 5, 4},
        {400.0, 14.0, 0, 5, 4},
        {400.0, 5.0, 0, 24, 19},
        {100.0, 5.0, 0, 17, 16},
        {100.0, 15.0, 0, 16, 15},
        {0.0, 1.0, 0, 1, 1},
        {1200.0, 0.5, 0, 2, 1},
        {-701.955, 0.01, 0, 2, 3},
        {3600.0, 0.5, 0, 8, 1},
        {968.826, 0.01, 0, 7, 4},
        // Within an odd limit.
        {100.0, 15.0, 15, 16, 15},
        {100.0, 5.0, 15, 0, 0},
        {968.826, 0.01, 5, 0, 0},
        {968.826, 0.01, 7, 7, 4},
        {1017.596, 0.01, 9, 9, 5},
        {1017.596, 0.01, 5, 0, 0},
        {600.0, 20.0, 5, 0, 0},
        {600.0, 20.0, 7, 7, 5},
        {2400.0, 1.0, 1, 4, 1},
        {-1200.0, 1.0, 1, 1, 2},
        // No usable tolerance, cents or limit.
        {700.0, 0.0, 0, 0, 0},
        {700.0, -1.0, 0, 0, 0},
        {std::numeric_limits<double>::infinity(), 1.0, 0, 0, 0},
        {std::numeric_limits<double>::quiet_NaN(), 1.0, 0, 0, 0},
        {700.0, 1.0, 1001, 0, 0},
        {700.0, 1.0, -3, 0, 0},
    };
    for (const CRatioCase& Case : vCases)
        EXPECT_TRUE(Finds(Case)) << Case.m_dCents << " within " << Case.m_dTolerance
                                 << ", odd limit " << Case.m_nOddLimit;
}

TEST(SimplestRatioTest, EveryFindLiesWithinTheTolerance)
{
    // A scan of targets: whatever is found lies in reach, in the odd limit,
    // and no simpler ratio of small terms does.
    for (double dCents = -1300.0; dCents <= 2500.0; dCents += 37.3)
    {
        // With no limit a ratio must always be found; with limit 9 a target may have none, and is
        // then skipped.
        for (const std::int64_t nLimit : {std::int64_t{0}, std::int64_t{9}})
        {
            const std::optional<CInterval> Ratio = FindSimplestRatio(dCents, 3.0, nLimit);
            ASSERT_TRUE(Ratio || nLimit > 0) << dCents;
            if (!Ratio)
                continue;
            EXPECT_LE(std::fabs(Ratio->m_dCents - dCents), 3.0) << dCents;
            if (nLimit > 0)
            {
                EXPECT_LE(OddPart(Ratio->m_nNumerator), nLimit);
                EXPECT_LE(OddPart(Ratio->m_nDenominator), nLimit);
            }
            const double dHeight = static_cast<double>(Ratio->m_nNumerator) *
                                   static_cast<double>(Ratio->m_nDenominator);
            // Every a/b with a up to 240 and b up to 60 that is in reach and within the limit must
            // have a product at least as large as the one found; this proves minimality only among
            // these small terms.
            for (std::int64_t b = 1; b <= 60; ++b)
            {
                for (std::int64_t a = 1; a <= 240; ++a)
                {
                    const bool bInLimit =
                        nLimit == 0 || (OddPart(a) <= nLimit && OddPart(b) <= nLimit);
                    if (bInLimit && std::fabs(Cents(static_cast<double>(a) / b) - dCents) <= 3.0)
                    {
                        EXPECT_GE(static_cast<double>(a * b), dHeight)
                            << a << "/" << b << " is simpler than " << Ratio->ToText() << " for "
                            << dCents;
                    }
                }
            }
        }
    }
}

TEST(SimplestRatioTest, OddPart)
{
    // Factors of 2 are removed: 12 gives 3, 1024 gives 1, and an odd number is returned unchanged.
    EXPECT_EQ(OddPart(1), 1);
    EXPECT_EQ(OddPart(12), 3);
    EXPECT_EQ(OddPart(1024), 1);
    EXPECT_EQ(OddPart(45), 45);
}
} // namespace
} // namespace quenbar::test
