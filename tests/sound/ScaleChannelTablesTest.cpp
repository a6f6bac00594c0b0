#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <list>

#include "SynthTestTools.h"
#include "sound/ScaleChannelTables.h"

namespace quenbar::test
{
namespace
{
CScaleDataset Shifted(double dFactor, const char* pszChannels)
{
    CScaleDataset Dataset;
    for (double& dFreq : Dataset.m_vdFreq)
        dFreq *= dFactor;
    EXPECT_TRUE(Dataset.SetChannelAssignment(pszChannels)) << pszChannels;
    return Dataset;
}

TEST(ScaleChannelTablesTest, EachChannelPlaysTheScaleTheRulePicks)
{
    // Scale 0 names 1-2, scale 1 has no assignment, scale 2 names 2 and 16.
    const std::list<CScaleDataset> lstScales = {Shifted(2.0, "1-2"), Shifted(3.0, ""),
                                                Shifted(5.0, "2,16")};
    const CScaleDataset Shown = Shifted(7.0, "");
    const CChannelTables Tables = MakeChannelTables(lstScales, &Shown);
    const double dBase = CScaleDataset().m_vdFreq[69];
    EXPECT_DOUBLE_EQ(Tables.m_vTables[EDITOR_CHANNEL][69], 7.0 * dBase);
    EXPECT_DOUBLE_EQ(Tables.m_vTables[1][69], 2.0 * dBase);
    EXPECT_DOUBLE_EQ(Tables.m_vTables[2][69], 2.0 * dBase) << "the first scale naming it wins";
    EXPECT_DOUBLE_EQ(Tables.m_vTables[16][69], 5.0 * dBase);
    for (int nChannel : {3, 9, 15})
        EXPECT_DOUBLE_EQ(Tables.m_vTables[static_cast<std::size_t>(nChannel)][69], 3.0 * dBase)
            << "the unassigned scale serves channel " << nChannel;

    // No unassigned scale: other channels fall back to equal temperament.
    const std::list<CScaleDataset> lstNamed = {Shifted(2.0, "1")};
    const CChannelTables Fallback = MakeChannelTables(lstNamed, nullptr);
    EXPECT_DOUBLE_EQ(Fallback.m_vTables[1][60], 2.0 * CChannelTables::EqualTemperament()[60]);
    EXPECT_EQ(Fallback.m_vTables[2], CChannelTables::EqualTemperament());
    EXPECT_EQ(Fallback.m_vTables[EDITOR_CHANNEL], CChannelTables::EqualTemperament());
}

TEST(ScaleChannelTablesTest, KeysSoundWhatTheKeyboardMapGivesThem)
{
    CScaleDataset Dataset = JustScale();
    Dataset.m_nLoopSize = 12;
    Dataset.m_vnKeyMap[1] = 2;   // key 1 plays scale note 2, and so on up the octaves
    Dataset.m_vnKeyMap[11] = 20; // the top of the loop leaves the scale at key 119
    const CChannelTables::CNoteTable Keys = KeyFrequencies(Dataset);
    EXPECT_EQ(Keys[0], Dataset.m_vdFreq[0]);
    EXPECT_EQ(Keys[13], Dataset.m_vdFreq[14]);
    EXPECT_EQ(Keys[61], Dataset.m_vdFreq[62]);
    EXPECT_EQ(Keys[119], Dataset.m_vdFreq[127]) << "clamped by the loop";

    // Without a loop, an entry outside the scale sounds the nearest end of
    // it, as the tuning file writes that key.
    CScaleDataset Wild = EqualScale();
    Wild.m_vnKeyMap[60] = 500;
    Wild.m_vnKeyMap[61] = -1;
    const CChannelTables::CNoteTable WildKeys = KeyFrequencies(Wild);
    EXPECT_EQ(WildKeys[60], Wild.m_vdFreq[127]);
    EXPECT_EQ(WildKeys[61], Wild.m_vdFreq[0]);
    EXPECT_EQ(WildKeys[62], Wild.m_vdFreq[62]);

    // A key that plays nothing is silent: not a number, whatever the table holds.
    CScaleDataset Silent = EqualScale();
    Silent.m_vdFreq[60] = 0.0;
    Silent.m_vdFreq[61] = -261.0;
    Silent.m_vdFreq[62] = std::numeric_limits<double>::infinity();
    const CChannelTables::CNoteTable SilentKeys = KeyFrequencies(Silent);
    for (std::size_t nKey : {60u, 61u, 62u})
        EXPECT_TRUE(std::isnan(SilentKeys[nKey])) << nKey;
    EXPECT_EQ(SilentKeys[63], Silent.m_vdFreq[63]);
}
} // namespace
} // namespace quenbar::test
