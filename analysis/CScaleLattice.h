#pragma once
// A just scale on the lattice of primes: each ratio written as 2^a 3^b 5^c
// 7^d ..., the twos dropped (octave equivalence), the degree placed at
// (b, c, d). Degrees one 3/2, 5/4 or 7/4 apart are neighbours, joined by an
// edge. A degree with a prime above 7 keeps its place among 3, 5 and 7 and
// names the other primes; it is joined only to degrees with the same ones.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "makescale/CInterval.h"
#include "makescale/CPeriodicScale.h"

namespace quenbar
{
/// The odd primes that are axes of the lattice.
inline constexpr std::int64_t LATTICE_PRIMES[] = {3, 5, 7};

class CLatticePoint
{
public:
    virtual ~CLatticePoint() = default;

    /// "(1, 1, 0)".
    std::string CoordinatesText() const;
    /// "3^1 5^1", "7^1", "1" for the unison, "3^-1 11^1".
    std::string FactorsText() const;

    int m_nDegree = 0;
    /// The degree's ratio (1/1 for degree 0).
    CInterval m_Ratio;
    /// Exponents of 3, 5 and 7.
    int m_anExponents[3] = {0, 0, 0};
    /// Every odd prime of the ratio with its exponent, ascending; a factor
    /// above the primes tried (2^16) stands as it is.
    std::vector<std::pair<std::int64_t, int>> m_vFactors;
    /// True when the ratio has no odd prime beyond 7.
    bool m_bWithinSevenLimit = true;
};

class CLatticeEdge
{
public:
    virtual ~CLatticeEdge() = default;
    /// Degree m_nTo lies one m_nPrime step (3/2, 5/4, 7/4) above m_nFrom.
    int m_nFrom = 0;
    int m_nTo = 0;
    std::int64_t m_nPrime = 3;
};

class CScaleLattice
{
public:
    virtual ~CScaleLattice() = default;

    /// The lattice of a scale whose degrees all have exact ratios; for any
    /// other scale an empty lattice with m_strNote saying why.
    static CScaleLattice Make(const CPeriodicScale& Scale);
    /// The factors of a positive ratio, twos dropped (see CLatticePoint).
    static CLatticePoint PlaceRatio(const CInterval& Ratio);

    /// Tab-separated: a line a degree (degree, ratio, 3, 5, 7, primes), then
    /// a line an edge ("0 - 4 by 3/2").
    std::string ToText() const;

    /// Degrees 0 .. N-1 (the period stands where degree 0 does).
    std::vector<CLatticePoint> m_vPoints;
    std::vector<CLatticeEdge> m_vEdges;
    /// The odd primes any degree uses, ascending.
    std::vector<std::int64_t> m_vnPrimes;
    /// Why there is no lattice, or "".
    std::string m_strNote;
};

/// "3/2", "5/4", "7/4": the step of an edge along the axis of nPrime.
std::string LatticeStepText(std::int64_t nPrime);
} // namespace quenbar
