#include <gtest/gtest.h>

#include <list>
#include <optional>
#include <vector>

#include "scale/ChannelRule.h"

namespace quenbar
{
namespace
{
// A list of scales given by their channel texts ("" = no assignment).
std::list<CScaleDataset> MakeList(const std::vector<const char*>& Texts)
{
    std::list<CScaleDataset> lstScales;
    for (const char* pszText : Texts)
    {
        CScaleDataset& Dataset = lstScales.emplace_back();
        EXPECT_TRUE(Dataset.SetChannelAssignment(pszText)) << pszText;
    }
    return lstScales;
}

TEST(ChannelRuleTest, AssignsChannelLooksAtEveryRange)
{
    const std::list<CScaleDataset> lstScales = MakeList({"1-4,9,12-16"});
    const CScaleDataset& Dataset = lstScales.front();
    for (int nChannel : {1, 2, 4, 9, 12, 16})
        EXPECT_TRUE(AssignsChannel(Dataset, nChannel)) << nChannel;
    for (int nChannel : {0, 5, 8, 10, 11, 17, 65535})
        EXPECT_FALSE(AssignsChannel(Dataset, nChannel)) << nChannel;
    EXPECT_FALSE(AssignsChannel(CScaleDataset(), 1)) << "no ranges name no channel";
}

TEST(ChannelRuleTest, PicksNamedThenUnassignedThenNone)
{
    const struct
    {
        std::vector<const char*> Texts;
        int nChannel;
        std::optional<std::size_t> Expected;
    } Cases[] = {
        // The first scale that names the channel wins, whatever stands before it.
        {{"", "3", "3-4"}, 3, 1},
        {{"1-2", "5", "2"}, 2, 0},
        {{"1", "2", "10-16"}, 16, 2},
        // No scale names it: the first one without an assignment serves it.
        {{"1", "", "2", ""}, 7, 1},
        {{"", ""}, 1, 0},
        // Neither: the channel keeps its own tuning.
        {{"1", "2-4"}, 5, std::nullopt},
        {{}, 1, std::nullopt},
        // Channels above 16 follow the same rule.
        {{"1-16", "17-32"}, 20, 1},
    };
    for (const auto& Case : Cases)
    {
        const std::list<CScaleDataset> lstScales = MakeList(Case.Texts);
        EXPECT_EQ(ScaleForChannel(lstScales, Case.nChannel), Case.Expected)
            << "channel " << Case.nChannel;
        const std::vector<CScaleDataset> vScales(lstScales.begin(), lstScales.end());
        EXPECT_EQ(ScaleForChannel(vScales, Case.nChannel), Case.Expected)
            << "vector, channel " << Case.nChannel;
    }
}
} // namespace
} // namespace quenbar
