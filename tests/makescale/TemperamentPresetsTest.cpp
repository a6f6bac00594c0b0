/*
 * Checks the named temperament presets. Each preset gives twelve degrees, C# to B and then the 2/1
 * octave, compared by cents and, where the tempered fifths add up to whole commas, by exact ratio,
 * with an empty string for a degree that has none. TemperamentPresets lists the presets in a fixed
 * order with descriptions, MakePreset refuses names not in the list, and PresetFifthCents gives a
 * single fifth size for some presets and nothing for vallotti.
 */
#include <gtest/gtest.h>

#include "GenerateTestHelpers.h"
#include "makescale/TemperamentPresets.h"

namespace quenbar::test
{
namespace
{
std::string g_strError;

// Goes through g_strError so FailsWith can read the refusal message.
std::optional<CPeriodicScale> Preset(const char* pszName)
{
    return MakePreset(pszName, g_strError);
}

// Published cents of each preset, C# to B, then the octave.
TEST(TemperamentPresetsTest, DegreesFollowFromTheNarrowedFifths)
{
    const auto& E = g_strError;
    // The degree at index 6, G, is the pure 3/2 of 701.955 cents; the other degrees follow from
    // pure fifths.
    EXPECT_TRUE(HasDegrees(Preset("pythagorean"), E,
                           {113.685006058, 203.910001731, 294.134997404, 407.820003462,
                            498.044999135, 611.730005192, 701.955000865, 815.640006923,
                            905.865002596, 996.089998269, 1109.775004327, 1200}));
    // Four fifths of 696.578 make 2786.314 cents, and two octaves less gives 386.314, a pure 5/4
    // at index 3.
    EXPECT_TRUE(HasDegrees(Preset("meantone-1/4"), E,
                           {76.048999263, 193.156856932, 310.264714601, 386.313713865,
                            503.421571534, 579.470570797, 696.578428466, 772.627427730,
                            889.735285399, 1006.843143068, 1082.892142331, 1200}));
    // Third-comma meantone gives a 694.786-cent fifth at index 6 and a pure 6/5, 315.641 cents, at
    // index 2.
    EXPECT_TRUE(HasDegrees(Preset("meantone-1/3"), E,
                           {63.503663665, 189.572475333, 315.641287001, 379.144950666,
                            505.213762334, 568.717425999, 694.786237666, 758.289901332,
                            884.358712999, 1010.427524667, 1073.931188332, 1200}));
    EXPECT_TRUE(HasDegrees(Preset("meantone-2/7"), E,
                           {70.672426864, 191.620693390, 312.568959915, 383.241386780,
                            504.189653305, 574.862080169, 695.810346695, 766.482773559,
                            887.431040085, 1008.379306610, 1079.051733474, 1200}));
    EXPECT_TRUE(HasDegrees(Preset("meantone-1/6"), E,
                           {88.594334862, 196.741238532, 304.888142202, 393.482477064,
                            501.629380734, 590.223715596, 698.370619266, 786.964954127,
                            895.111857798, 1003.258761468, 1091.853096330, 1200}));
    // Some degrees match the Pythagorean ones, such as 294.135 and 498.045, because only some
    // fifths are narrowed.
    EXPECT_TRUE(HasDegrees(Preset("werckmeister3"), E,
                           {90.224995673, 192.179996538, 294.134997404, 390.224995673,
                            498.044999135, 588.269994808, 696.089998269, 792.179996538,
                            888.269994808, 996.089998269, 1092.179996538, 1200}));
    EXPECT_TRUE(HasDegrees(Preset("kirnberger3"), E,
                           {90.224995673, 193.156856932, 294.134997404, 386.313713865,
                            498.044999135, 590.223715596, 696.578428466, 792.179996538,
                            889.735285399, 996.089998269, 1088.268714730, 1200}));
    EXPECT_TRUE(HasDegrees(Preset("vallotti"), E,
                           {94.134997404, 196.089998269, 298.044999135, 392.179996538,
                            501.955000865, 592.179996538, 698.044999135, 796.089998269,
                            894.134997404, 1000.000000000, 1090.224995673, 1200}));
    EXPECT_TRUE(HasDegrees(Preset("young"), E,
                           {90.224995673, 196.089998269, 294.134997404, 392.179996538,
                            498.044999135, 588.269994808, 698.044999135, 792.179996538,
                            894.134997404, 996.089998269, 1090.224995673, 1200}));
}

TEST(TemperamentPresetsTest, WholeCommasLeaveExactRatios)
{
    EXPECT_EQ(Ratios(Preset("pythagorean")),
              (std::vector<std::string>{"2187/2048", "9/8", "32/27", "81/64", "4/3", "729/512",
                                        "3/2", "6561/4096", "27/16", "16/9", "243/128", "2/1"}));
    // Only degrees reached by a multiple of four quarter-comma fifths come out exact: 5/4 and
    // 25/16, plus the octave.
    EXPECT_EQ(
        Ratios(Preset("meantone-1/4")),
        (std::vector<std::string>{"", "", "", "5/4", "", "", "", "25/16", "", "", "", "2/1"}));
    // Three third-comma fifths make one full comma: 3 × 694.786 − 1200 = 884.359, a pure 5/3 at
    // index 8.
    EXPECT_EQ(
        Ratios(Preset("meantone-1/3")),
        (std::vector<std::string>{"", "", "6/5", "", "", "25/18", "", "", "5/3", "", "", "2/1"}));
    EXPECT_EQ(Ratios(Preset("kirnberger3")),
              (std::vector<std::string>{"256/243", "", "32/27", "5/4", "4/3", "45/32", "", "128/81",
                                        "", "16/9", "15/8", "2/1"}));
    // Young's degrees that keep exact ratios are all Pythagorean, such as 1024/729 at index 5.
    EXPECT_EQ(Ratios(Preset("young")),
              (std::vector<std::string>{"256/243", "", "32/27", "", "4/3", "1024/729", "", "128/81",
                                        "", "16/9", "", "2/1"}));
}

TEST(TemperamentPresetsTest, ListsEveryPresetAndRefusesOthers)
{
    std::vector<std::string> vstrNames;
    // Each listed preset must build and carry a description longer than 10 characters.
    for (const CTemperamentPreset& Preset_ : TemperamentPresets())
    {
        vstrNames.push_back(Preset_.m_pszName);
        EXPECT_TRUE(Preset(Preset_.m_pszName)) << Preset_.m_pszName;
        EXPECT_GT(std::string(Preset_.m_pszDescription).size(), 10u);
    }
    // The list order is fixed, and the refusal message below names the presets in this same order.
    EXPECT_EQ(vstrNames, (std::vector<std::string>{"pythagorean", "meantone-1/4", "meantone-1/3",
                                                   "meantone-2/7", "meantone-1/6", "werckmeister3",
                                                   "kirnberger3", "vallotti", "young"}));
    // Names must match exactly: "werckmeister" without its number is refused.
    EXPECT_TRUE(FailsWith(Preset("werckmeister"), g_strError,
                          "There is no preset \"werckmeister\"; the presets are pythagorean, "
                          "meantone-1/4, meantone-1/3, meantone-2/7, meantone-1/6, "
                          "werckmeister3, kirnberger3, vallotti, young."));
    // value_or(0) makes a missing fifth fail the comparison instead of throwing.
    EXPECT_NEAR(PresetFifthCents("meantone-1/4").value_or(0), 696.578428466, 1e-6);
    EXPECT_NEAR(PresetFifthCents("pythagorean").value_or(0), 701.955000865, 1e-6);
    // vallotti gets no single fifth size.
    EXPECT_FALSE(PresetFifthCents("vallotti"));
}
} // namespace
} // namespace quenbar::test
