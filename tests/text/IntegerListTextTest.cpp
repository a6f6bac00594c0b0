/*
 * Checks that IntegerListText joins each run of consecutive numbers as first-last and separates
 * items with ", "; the -2-0 case shows a run whose ends are negative or zero.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "text/IntegerListText.h"

namespace quenbar
{
namespace
{
TEST(IntegerListTextTest, RunsOfNeighboursAreJoined)
{
    const struct
    {
        std::vector<int> vnNumbers;
        const char* pszText;
    } CASES[] = {
        {{}, ""},
        {{5}, "5"},
        {{5, 6}, "5-6"},
        {{1, 3, 7, 8, 10, 11, 12, 13, 14, 15, 16}, "1, 3, 7-8, 10-16"},
        {{-2, -1, 0, 127}, "-2-0, 127"},
    };
    for (const auto& Case : CASES)
        EXPECT_EQ(IntegerListText(Case.vnNumbers), Case.pszText);
}
} // namespace
} // namespace quenbar
