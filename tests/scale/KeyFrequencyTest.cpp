// The frequency a key plays, and the keys that play nothing.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <optional>

#include "scale/CScaleDataset.h"
#include "scale/KeyFrequency.h"

namespace quenbar
{
namespace
{
constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
constexpr double INF = std::numeric_limits<double>::infinity();

// A default dataset (12-tone equal temperament, identity map) with one change.
CScaleDataset Changed(const std::function<void(CScaleDataset&)>& Change)
{
    CScaleDataset Dataset;
    Change(Dataset);
    return Dataset;
}

::testing::AssertionResult Plays(const CScaleDataset& Dataset, int nKey,
                                 std::optional<double> optWanted)
{
    const std::optional<double> optFreq = KeyFrequency(Dataset, nKey);
    if (optFreq == optWanted)
        return ::testing::AssertionSuccess();
    const auto Text = [](std::optional<double> opt)
    { return opt ? std::to_string(*opt) : std::string("none"); };
    return ::testing::AssertionFailure()
           << "key " << nKey << " plays " << Text(optFreq) << ", not " << Text(optWanted);
}

TEST(KeyFrequencyTest, KeysPlayTheirMappedNoteOrNothing)
{
    const CScaleDataset Equal;
    const auto Freq = [&Equal](int nNote)
    { return Equal.m_vdFreq[static_cast<std::size_t>(nNote)]; };
    const struct
    {
        const char* pszCase;
        CScaleDataset Dataset;
        int nKey;
        std::optional<double> optFreq;
    } Cases[] = {
        {"identity map", Equal, 69, 440.0},
        {"lowest key", Equal, 0, Freq(0)},
        {"highest key", Equal, 127, Freq(127)},
        {"key below the keyboard", Equal, -1, std::nullopt},
        {"key above the keyboard", Equal, 128, std::nullopt},
        {"mapped elsewhere", Changed([](CScaleDataset& D) { D.m_vnKeyMap[60] = 72; }), 60,
         Freq(72)},
        {"map above the table, clamped", Changed([](CScaleDataset& D) { D.m_vnKeyMap[60] = 500; }),
         60, Freq(127)},
        {"map below the table, clamped", Changed([](CScaleDataset& D) { D.m_vnKeyMap[60] = -7; }),
         60, Freq(0)},
        {"loop of 12",
         Changed(
             [](CScaleDataset& D)
             {
                 D.m_nLoopSize = 12;
                 D.m_vnKeyMap[1] = 2;
             }),
         61, Freq(62)},
        {"zero Hz", Changed([](CScaleDataset& D) { D.m_vdFreq[69] = 0.0; }), 69, std::nullopt},
        {"negative Hz", Changed([](CScaleDataset& D) { D.m_vdFreq[69] = -440.0; }), 69,
         std::nullopt},
        {"not a number", Changed([](CScaleDataset& D) { D.m_vdFreq[69] = NaN; }), 69, std::nullopt},
        {"infinite", Changed([](CScaleDataset& D) { D.m_vdFreq[69] = INF; }), 69, std::nullopt},
        {"smallest positive", Changed([](CScaleDataset& D) { D.m_vdFreq[69] = 5e-324; }), 69,
         5e-324},
        {"mapped onto a silent note",
         Changed(
             [](CScaleDataset& D)
             {
                 D.m_vdFreq[12] = 0.0;
                 D.m_vnKeyMap[60] = 12;
             }),
         60, std::nullopt},
        {"note beyond a short table", Changed([](CScaleDataset& D) { D.m_vdFreq.resize(60); }), 69,
         std::nullopt},
        {"note within a short table", Changed([](CScaleDataset& D) { D.m_vdFreq.resize(60); }), 59,
         Freq(59)},
        {"short map: own note", Changed([](CScaleDataset& D) { D.m_vnKeyMap.resize(10); }), 69,
         440.0},
    };
    for (const auto& Case : Cases)
        EXPECT_TRUE(Plays(Case.Dataset, Case.nKey, Case.optFreq)) << Case.pszCase;
}
} // namespace
} // namespace quenbar
