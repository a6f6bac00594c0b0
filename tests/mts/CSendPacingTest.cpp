#include <chrono>
#include <cstddef>

#include <gtest/gtest.h>

#include "mts/CSendPacing.h"

namespace quenbar::mts::test
{
namespace
{
// A cable carries 31250 bits a second, ten bits (start, eight, stop) a byte.
TEST(CSendPacingTest, PausesAsLongAsTheBytesTakeOnACable)
{
    struct CCase
    {
        std::size_t m_nBytes;
        long long m_nMicros;
    };
    // A note-on; a single-note change of one key; a bulk dump of 128 keys.
    const CCase aCases[] = {{0, 0}, {3, 960}, {12, 3840}, {408, 130560}};
    const CSendPacing Cable;
    for (const CCase& Case : aCases)
    {
        EXPECT_EQ(Cable.PauseAfter(Case.m_nBytes), std::chrono::microseconds(Case.m_nMicros))
            << Case.m_nBytes << " byte(s)";
    }
}

TEST(CSendPacingTest, UnpacedNeverPauses)
{
    const CSendPacing Unpaced = CSendPacing::Unpaced();
    for (std::size_t nBytes : {std::size_t{1}, std::size_t{408}, std::size_t{1} << 20})
        EXPECT_EQ(Unpaced.PauseAfter(nBytes).count(), 0) << nBytes << " byte(s)";
}
} // namespace
} // namespace quenbar::mts::test
