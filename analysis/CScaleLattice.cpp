/*
 * Places each ratio of a just scale on a 3-5-7 lattice by factoring its numerator and denominator,
 * then joins degrees that differ by exactly one prime step. Make needs every degree to have an
 * exact ratio. PlaceRatio gives each point its signed odd-prime exponents, and IsOneStep compares
 * those factor lists for every ordered pair of points and each of the three primes. ToText and the
 * JSON writer only read the finished points and edges.
 */
#include "analysis/CScaleLattice.h"

#include <algorithm>
#include <map>

#include "analysis/AnalysedScale.h"

namespace quenbar
{
namespace
{
// Trial divisors go up to here; what is left above is one factor.
constexpr std::int64_t LARGEST_TRIAL_DIVISOR = std::int64_t{1} << 16;

// The odd prime factors of a positive number with their exponents.
void AddFactors(std::int64_t nValue, int nSign, std::map<std::int64_t, int>& mapExponents)
{
    // Twos are dropped first, since octaves do not move a point; the nValue > 1 test stops the
    // loop on 0 or 1.
    while (nValue > 1 && nValue % 2 == 0)
        nValue /= 2;
    // Only odd divisors up to 2^16 are tried; if a number's smallest odd factor is larger than
    // that, the leftover is counted as a single factor.
    for (std::int64_t d = 3; d <= LARGEST_TRIAL_DIVISOR && d * d <= nValue; d += 2)
    {
        while (nValue % d == 0)
        {
            // nSign adds for the numerator and subtracts for the denominator: 9/8 gives 3 -> +2,
            // and 5/3 gives 5 -> +1 and 3 -> -1.
            mapExponents[d] += nSign;
            nValue /= d;
        }
    }
    // Whatever is above 1 after trial division has no tried divisor left, for example 11 from
    // 11/8.
    if (nValue > 1)
        mapExponents[nValue] += nSign;
}

std::string JoinFactors(const std::vector<std::pair<std::int64_t, int>>& vFactors)
{
    std::string strText;
    for (const auto& [nPrime, nExponent] : vFactors)
    {
        if (!strText.empty())
            strText += ' ';
        strText += std::to_string(nPrime) + "^" + std::to_string(nExponent);
    }
    // The unison 1/1 has no odd factors, so it reads "1".
    return strText.empty() ? std::string("1") : strText;
}

// Degrees one step apart along an axis: every other factor the same.
bool IsOneStep(const CLatticePoint& From, const CLatticePoint& To, std::int64_t nPrime)
{
    // Holds the exponent differences, To minus From, for each prime that appears in either list.
    std::map<std::int64_t, int> mapDifference;
    for (const auto& [nFactor, nExponent] : To.m_vFactors)
        mapDifference[nFactor] += nExponent;
    for (const auto& [nFactor, nExponent] : From.m_vFactors)
        mapDifference[nFactor] -= nExponent;
    for (const auto& [nFactor, nExponent] : mapDifference)
    {
        // Every other prime must cancel and the given one must differ by exactly +1: 5/4 to 15/8
        // differs only by 3^1, one 3/2 step.
        if (nExponent != (nFactor == nPrime ? 1 : 0))
            return false;
    }
    // The prime must appear in the difference, so two points with equal factors are not joined.
    return mapDifference.count(nPrime) == 1;
}
} // namespace

std::string CLatticePoint::CoordinatesText() const
{
    return "(" + std::to_string(m_anExponents[0]) + ", " + std::to_string(m_anExponents[1]) + ", " +
           std::to_string(m_anExponents[2]) + ")";
}

std::string CLatticePoint::FactorsText() const
{
    return JoinFactors(m_vFactors);
}

std::string LatticeStepText(std::int64_t nPrime)
{
    // Primes other than 3 step by p/4, which keeps 5/4 and 7/4 inside the octave.
    return nPrime == 3 ? "3/2" : std::to_string(nPrime) + "/4";
}

CLatticePoint CScaleLattice::PlaceRatio(const CInterval& Ratio)
{
    CLatticePoint Point;
    Point.m_Ratio = Ratio;
    std::map<std::int64_t, int> mapExponents;
    AddFactors(Ratio.m_nNumerator, 1, mapExponents);
    // Shared factors cancel to exponent 0, which is skipped below, so an unreduced ratio such as
    // 15/10 places like 3/2.
    AddFactors(Ratio.m_nDenominator, -1, mapExponents);
    for (const auto& [nPrime, nExponent] : mapExponents)
    {
        if (nExponent == 0)
            continue;
        Point.m_vFactors.emplace_back(nPrime, nExponent);
        // A prime off the 3-5-7 axes only clears m_bWithinSevenLimit; the point keeps its 3, 5 and
        // 7 coordinates.
        const auto* pAxis = std::find(std::begin(LATTICE_PRIMES), std::end(LATTICE_PRIMES), nPrime);
        if (pAxis == std::end(LATTICE_PRIMES))
            Point.m_bWithinSevenLimit = false;
        else
            Point.m_anExponents[pAxis - std::begin(LATTICE_PRIMES)] = nExponent;
    }
    return Point;
}

CScaleLattice CScaleLattice::Make(const CPeriodicScale& Scale)
{
    CScaleLattice Lattice;
    const int nCount = Scale.GetDegreeCount();
    Lattice.m_strNote = TooManyDegreesNote(nCount, "the lattice is");
    if (!Lattice.m_strNote.empty())
        return Lattice;
    // Only degrees 0..N-1 are placed; the period is left out, since it sits where degree 0 does.
    for (int i = 0; i < nCount; ++i)
    {
        const CInterval Degree = Scale.GetDegree(i);
        if (!Degree.HasRatio())
        {
            // One inexact degree voids the lattice: the points placed so far are dropped, and the
            // note names that degree.
            Lattice.m_vPoints.clear();
            Lattice.m_strNote = "Degree " + std::to_string(i) + " (" + CentsText(Degree.m_dCents) +
                                " cents) is no exact ratio; a lattice shows scales of ratios.";
            return Lattice;
        }
        CLatticePoint Point = PlaceRatio(Degree);
        Point.m_nDegree = i;
        for (const auto& Factor : Point.m_vFactors)
            Lattice.m_vnPrimes.push_back(Factor.first);
        Lattice.m_vPoints.push_back(std::move(Point));
    }
    // Sort and unique turn the per-degree primes into a distinct, ascending list.
    std::sort(Lattice.m_vnPrimes.begin(), Lattice.m_vnPrimes.end());
    Lattice.m_vnPrimes.erase(std::unique(Lattice.m_vnPrimes.begin(), Lattice.m_vnPrimes.end()),
                             Lattice.m_vnPrimes.end());
    // Each ordered pair is tested, so an edge runs upward along its prime; the reverse pair
    // differs by -1 and is not joined.
    for (const CLatticePoint& From : Lattice.m_vPoints)
    {
        for (const CLatticePoint& To : Lattice.m_vPoints)
        {
            for (std::int64_t nPrime : LATTICE_PRIMES)
            {
                if (!IsOneStep(From, To, nPrime))
                    continue;
                CLatticeEdge Edge;
                Edge.m_nFrom = From.m_nDegree;
                Edge.m_nTo = To.m_nDegree;
                Edge.m_nPrime = nPrime;
                Lattice.m_vEdges.push_back(Edge);
            }
        }
    }
    return Lattice;
}

std::string CScaleLattice::ToText() const
{
    if (!m_strNote.empty())
        return m_strNote + "\n";
    std::string strText = "Degree\tRatio\t3\t5\t7\tFactors\n";
    for (const CLatticePoint& Point : m_vPoints)
    {
        strText += std::to_string(Point.m_nDegree) + '\t' + Point.m_Ratio.ToText();
        for (int nExponent : Point.m_anExponents)
            strText += '\t' + std::to_string(nExponent);
        strText += '\t' + Point.FactorsText() + '\n';
    }
    strText += "From\tTo\tStep\n";
    for (const CLatticeEdge& Edge : m_vEdges)
        strText += std::to_string(Edge.m_nFrom) + '\t' + std::to_string(Edge.m_nTo) + '\t' +
                   LatticeStepText(Edge.m_nPrime) + '\n';
    return strText;
}
} // namespace quenbar
