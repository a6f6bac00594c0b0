/*
 * Checks CScaleLattice, which places each just degree by its exponents of 3, 5 and 7, ignoring
 * factors of 2. It joins two degrees whose ratio is a single prime step. The cases cover
 * factoring, the prime list, the exact edge set of just major, degrees outside the 7-limit, a
 * tempered degree that stops the lattice, and the text layout.
 */
#include <algorithm>

#include <gtest/gtest.h>

#include "AnalysisTestScales.h"
#include "analysis/CScaleLattice.h"

namespace quenbar::test
{
namespace
{
struct CPlaceCase
{
    std::int64_t m_nNumerator;
    std::int64_t m_nDenominator;
    int m_n3, m_n5, m_n7;
    const char* m_pszFactors;
    bool m_bSevenLimit;
};

// Each case gives a ratio, its expected exponents of 3, 5 and 7, the factor text, and whether it
// stays within the 7-limit. For example, 49/45 = 7^2 / (3^2 · 5) gives -2, -1, 2, and 2/1 has no
// odd factor, so its text is 1.
constexpr CPlaceCase PLACE_CASES[] = {
    {15, 8, 1, 1, 0, "3^1 5^1", true},
    {7, 4, 0, 0, 1, "7^1", true},
    {3, 2, 1, 0, 0, "3^1", true},
    {5, 4, 0, 1, 0, "5^1", true},
    {16, 15, -1, -1, 0, "3^-1 5^-1", true},
    {2, 1, 0, 0, 0, "1", true},
    {81, 64, 4, 0, 0, "3^4", true},
    {11, 8, 0, 0, 0, "11^1", false},
    {33, 32, 1, 0, 0, "3^1 11^1", false},
    {49, 45, -2, -1, 2, "3^-2 5^-1 7^2", true},
    // A prime above the trial divisors stands as one factor.
    {2147483647, 1073741824, 0, 0, 0, "2147483647^1", false},
};

TEST(LatticeTest, EachRatioIsPlacedByItsExponentsOfThreeFiveAndSeven)
{
    for (const CPlaceCase& Case : PLACE_CASES)
    {
        const CLatticePoint Point =
            CScaleLattice::PlaceRatio(CInterval::FromRatio(Case.m_nNumerator, Case.m_nDenominator));
        SCOPED_TRACE(Point.m_Ratio.ToText());
        EXPECT_EQ(Point.m_anExponents[0], Case.m_n3);
        EXPECT_EQ(Point.m_anExponents[1], Case.m_n5);
        EXPECT_EQ(Point.m_anExponents[2], Case.m_n7);
        EXPECT_EQ(Point.FactorsText(), Case.m_pszFactors);
        EXPECT_EQ(Point.m_bWithinSevenLimit, Case.m_bSevenLimit);
    }
}

// Edges are directed, so a match needs the same from, to and prime; the D-F check further down
// tests both orders.
bool HasEdge(const CScaleLattice& Lattice, int nFrom, int nTo, std::int64_t nPrime)
{
    return std::any_of(Lattice.m_vEdges.begin(), Lattice.m_vEdges.end(),
                       [&](const CLatticeEdge& Edge) {
                           return Edge.m_nFrom == nFrom && Edge.m_nTo == nTo &&
                                  Edge.m_nPrime == nPrime;
                       });
}

TEST(LatticeTest, JustMajorIsJoinedByFifthsAndThirds)
{
    const CScaleLattice Lattice = CScaleLattice::Make(ScaleOf(JUST_MAJOR));
    ASSERT_TRUE(Lattice.m_strNote.empty()) << Lattice.m_strNote;
    ASSERT_EQ(Lattice.m_vPoints.size(), 7u);
    EXPECT_EQ(Lattice.m_vPoints[6].CoordinatesText(), "(1, 1, 0)");  // 15/8
    EXPECT_EQ(Lattice.m_vPoints[3].CoordinatesText(), "(-1, 0, 0)"); // 4/3
    EXPECT_EQ(Lattice.m_vnPrimes, (std::vector<std::int64_t>{3, 5}));
    // F-C-G-D by fifths, F-A, C-E, G-B by thirds, A-E and E-B by fifths.
    const int EDGES[][3] = {{3, 0, 3}, {0, 4, 3}, {4, 1, 3}, {3, 5, 5},
                            {0, 2, 5}, {4, 6, 5}, {5, 2, 3}, {2, 6, 3}};
    // Each listed edge joins degrees one 3/2 or 5/4 apart. For example, F (4/3) to C (1/1) is by
    // 3, since 3/4 is 3/2 an octave down. The size check then rules out any extra edge.
    for (const auto& Edge : EDGES)
        EXPECT_TRUE(HasEdge(Lattice, Edge[0], Edge[1], Edge[2]))
            << Edge[0] << " - " << Edge[1] << " by " << Edge[2];
    EXPECT_EQ(Lattice.m_vEdges.size(), std::size(EDGES));
    // D (9/8) and F (4/3) lie a 32/27 apart: no step of the lattice.
    EXPECT_FALSE(HasEdge(Lattice, 1, 3, 3) || HasEdge(Lattice, 3, 1, 3));
}

TEST(LatticeTest, SevenLimitDegreesAreJoinedBySevenFourAndOthersOnlyAmongThemselves)
{
    // The degrees are 0 = 1/1, 3 = 11/8, 5 = 7/4 and 6 = 33/16. Since 33/16 over 11/8 is 3/2,
    // degrees 3 and 6 share an edge by 3, while 11/8 is not a single step from 1/1.
    const CScaleLattice Lattice = CScaleLattice::Make(ScaleOf("9/8 5/4 11/8 3/2 7/4 33/16 2/1"));
    ASSERT_TRUE(Lattice.m_strNote.empty()) << Lattice.m_strNote;
    EXPECT_EQ(Lattice.m_vPoints[5].CoordinatesText(), "(0, 0, 1)"); // 7/4
    EXPECT_TRUE(HasEdge(Lattice, 0, 5, 7));
    // 11/8 and 33/16 (= 33/32 in the octave) share the 11 and lie a 3/2 apart.
    EXPECT_TRUE(HasEdge(Lattice, 3, 6, 3));
    EXPECT_FALSE(HasEdge(Lattice, 0, 3, 3));
    EXPECT_EQ(Lattice.m_vnPrimes, (std::vector<std::int64_t>{3, 5, 7, 11}));
}

TEST(LatticeTest, AScaleWithATemperedDegreeHasNoLatticeAndSaysWhich)
{
    // Degree 1 is given in cents, so the scale has no ratio there and the note names that degree.
    const CScaleLattice Lattice = CScaleLattice::Make(ScaleOf(MEANTONE_DIATONIC));
    EXPECT_TRUE(Lattice.m_vPoints.empty());
    EXPECT_NE(Lattice.m_strNote.find("Degree 1 (193.157 cents)"), std::string::npos)
        << Lattice.m_strNote;
}

TEST(LatticeTest, TextListsDegreesThenEdges)
{
    const CScaleLattice Lattice = CScaleLattice::Make(ScaleOf("5/4 3/2 2/1"));
    EXPECT_EQ(Lattice.ToText(), "Degree\tRatio\t3\t5\t7\tFactors\n"
                                "0\t1/1\t0\t0\t0\t1\n"
                                "1\t5/4\t0\t1\t0\t5^1\n"
                                "2\t3/2\t1\t0\t0\t3^1\n"
                                "From\tTo\tStep\n"
                                "0\t1\t5/4\n"
                                "0\t2\t3/2\n");
}
} // namespace
} // namespace quenbar::test
