/*
 * Checks CScaleModes, which sorts a scale's steps by size. Two or three sizes are lettered L, M
 * and s, while one size or five sizes give only a count text. Each mode is the scale rotated to
 * start on one of its degrees.
 */
#include <gtest/gtest.h>

#include "AnalysisTestScales.h"
#include "analysis/CScaleModes.h"

namespace quenbar::test
{
namespace
{
TEST(ModesTest, MeantoneDiatonicIsLLsLLLsFiveLargeTwoSmall)
{
    const CScaleModes Modes = CScaleModes::Make(ScaleOf(MEANTONE_DIATONIC));
    EXPECT_EQ(Modes.m_strPattern, "LLsLLLs");
    EXPECT_EQ(Modes.m_strSignature, "5L 2s");
    // L is the whole tone of 193.157 cents, and s is 503.422 - 386.314 = 117.108 cents.
    ASSERT_EQ(Modes.m_vdStepSizes.size(), 2u);
    EXPECT_NEAR(Modes.m_vdStepSizes[0], 193.156856, 1e-5);
    EXPECT_NEAR(Modes.m_vdStepSizes[1], 117.107857, 1e-5);
    EXPECT_EQ(Modes.m_vnStepCounts, (std::vector<int>{5, 2}));
}

TEST(ModesTest, EachModeIsTheScaleHeardFromItsDegree)
{
    const CScaleModes Modes = CScaleModes::Make(ScaleOf(MEANTONE_DIATONIC));
    ASSERT_EQ(Modes.m_vModes.size(), 7u);
    // The church modes, from C.
    const char* const PATTERNS[] = {"LLsLLLs", "LsLLLsL", "sLLLsLL", "LLLsLLs",
                                    "LLsLLsL", "LsLLsLL", "sLLsLLL"};
    // m_vDegrees leaves out the unison and ends on the period, so index 1 of the D mode is F - D =
    // 503.422 - 193.157 = 310.265 cents, as checked below.
    for (std::size_t i = 0; i < 7; ++i)
    {
        EXPECT_EQ(Modes.m_vModes[i].m_nDegree, static_cast<int>(i));
        EXPECT_EQ(Modes.m_vModes[i].m_strPattern, PATTERNS[i]) << i;
        ASSERT_EQ(Modes.m_vModes[i].m_vDegrees.size(), 7u);
        EXPECT_EQ(Modes.m_vModes[i].m_vDegrees.back().ToText(), "2/1");
    }
    // Dorian's third is a minor third: 503.422 - 193.157 cents.
    EXPECT_NEAR(Modes.m_vModes[1].m_vDegrees[1].m_dCents, 310.264715, 1e-6);
    // Phrygian from E: its fourth degree (A) is 889.735 - 386.314 cents.
    EXPECT_NEAR(Modes.m_vModes[2].m_vDegrees[2].m_dCents, 503.421571, 1e-5);
}

TEST(ModesTest, StepSizesAreCountedWithoutLettersWhereLettersSayNothing)
{
    struct CCase
    {
        const char* m_pszScale;
        const char* m_pszPattern;
        const char* m_pszSignature;
    };
    // Just major has three sizes: 9/8 (L), 10/9 (M) and 16/15 (s). The seven degrees of the last
    // case are the white keys of 12-equal.
    const CCase CASES[] = {
        {JUST_MAJOR, "LMsLMLs", "3L 2M 2s"}, // 9/8, 10/9, 16/15
        {TWELVE_EQUAL, "", "12 equal steps"},
        {"2/1", "", "1 step"},
        {"9/8 5/4 4/3 3/2 8/5 7/4 2/1", "", "5 step sizes"},
        // Steps within a thousandth of a cent are one size, as keys round them.
        {"100.0002 200. 300.0004 400. 500. 600. 700. 800. 900. 1000. 1100. 1200.", "",
         "12 equal steps"},
        {"200. 400. 500. 700. 900. 1100. 1200.", "LLsLLLs", "5L 2s"},
    };
    for (const CCase& Case : CASES)
    {
        const CScaleModes Modes = CScaleModes::Make(ScaleOf(Case.m_pszScale));
        EXPECT_EQ(Modes.m_strPattern, Case.m_pszPattern) << Case.m_pszScale;
        EXPECT_EQ(Modes.m_strSignature, Case.m_pszSignature) << Case.m_pszScale;
    }
}

TEST(ModesTest, TextListsTheStepsThePatternAndEveryMode)
{
    const CScaleModes Modes = CScaleModes::Make(ScaleOf("5/4 3/2 2/1"));
    // The steps 5/4, 6/5 and 4/3 are 386, 316 and 498 cents, so the pattern reads M s L. Each mode
    // row lists its degrees up to 2/1.
    EXPECT_EQ(Modes.ToText(), "Steps\t386.314 (5/4)\t315.641 (6/5)\t498.045 (4/3)\n"
                              "Pattern\tMsL\t1L 1M 1s\n"
                              "Mode on degree\tPattern\t1\t2\t3\n"
                              "0\tMsL\t386.314 (5/4)\t701.955 (3/2)\t1200.000 (2/1)\n"
                              "1\tsLM\t315.641 (6/5)\t813.686 (8/5)\t1200.000 (2/1)\n"
                              "2\tLMs\t498.045 (4/3)\t884.359 (5/3)\t1200.000 (2/1)\n");
}
} // namespace
} // namespace quenbar::test
