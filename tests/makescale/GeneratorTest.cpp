/*
 * Checks each scale generator: equal division by a step count or a step size, free interval lists,
 * harmonic segments and their subharmonic mirror, rank-2 chains, and MOS sizes. Each small wrapper
 * hands the generator the shared g_strError, so a generator reports failure as std::nullopt with
 * its message left in that string. HasDegrees and FailsWith from the helpers take the result
 * together with a reference to that string. Degrees are given in cents above 1/1 in scale order,
 * the last being the period. Ratios gives the exact ratio text of each degree.
 */
#include <gtest/gtest.h>

#include "GenerateTestHelpers.h"
#include "makescale/EqualDivision.h"
#include "makescale/HarmonicSegment.h"
#include "makescale/IntervalList.h"
#include "makescale/MosSizes.h"
#include "makescale/Rank2Scale.h"

namespace quenbar::test
{
namespace
{
// Parses interval text for the tests. A parse failure records a non-fatal expectation failure with
// the parser's message and returns a default CInterval, so the calling test goes on.
CInterval Iv(const char* pszText)
{
    std::string strError;
    const std::optional<CInterval> Interval = CInterval::Parse(pszText, strError);
    EXPECT_TRUE(Interval) << strError;
    return Interval.value_or(CInterval());
}

// Shared by every wrapper below; each call overwrites it, so a test must read it before the next
// generator call.
std::string g_strError;

std::optional<CPeriodicScale> Equal(int nSteps, const char* pszPeriod)
{
    return MakeEqualDivision(nSteps, Iv(pszPeriod), g_strError);
}

// A null period becomes std::nullopt, the case where the step is the only degree and repeats by
// itself.
std::optional<CPeriodicScale> Steps(const char* pszStep, const char* pszPeriod)
{
    return MakeEqualSteps(
        Iv(pszStep), pszPeriod == nullptr ? std::nullopt : std::optional<CInterval>(Iv(pszPeriod)),
        g_strError);
}

std::optional<CPeriodicScale> List(const char* pszText)
{
    return MakeIntervalList(pszText, g_strError);
}

std::optional<CPeriodicScale> Harmonics(std::int64_t nLow, std::int64_t nHigh, bool bSub)
{
    return MakeHarmonicSegment(nLow, nHigh, bSub, g_strError);
}

std::optional<CPeriodicScale> Rank2(const char* pszGenerator, const char* pszPeriod, int nUp,
                                    int nDown)
{
    return MakeRank2(Iv(pszGenerator), Iv(pszPeriod), nUp, nDown, g_strError);
}

TEST(EqualDivisionTest, DividesAnyPeriodIntoEqualSteps)
{
    // A reference, not a copy: HasDegrees and FailsWith read the message the generator wrote
    // during the call in the same expression.
    const auto& E = g_strError;
    EXPECT_TRUE(HasDegrees(Equal(12, "2/1"), E,
                           {100, 200, 300, 400, 500, 600, 700, 800, 900, 1000, 1100, 1200}));
    // 1000 cents split into 5 gives 200-cent steps, so a period need not be a ratio.
    EXPECT_TRUE(HasDegrees(Equal(5, "1000.0"), E, {200, 400, 600, 800, 1000}));
    EXPECT_TRUE(HasDegrees(Equal(1, "2/1"), E, {1200}));
    EXPECT_TRUE(HasDegrees(Equal(1, "700.0"), E, {700}));
    // "1\1<3>" is one whole step of 3/1 (1901.955 cents), and thirds of it are 633.985 cents.
    EXPECT_TRUE(
        HasDegrees(Equal(3, "1\\1<3>"), E, {633.985000288, 1267.970000577, 1901.955000865}));
    const std::optional<CPeriodicScale> Nineteen = Equal(19, "2/1");
    ASSERT_TRUE(Nineteen);
    // Index 0 is the first step above 1/1, 1200/19 = 63.158 cents; index 10 is eleven steps, 11 ×
    // 63.158 = 694.737.
    EXPECT_NEAR(Nineteen->m_vDegrees[0].m_dCents, 63.157894737, DEGREE_TOLERANCE_CENTS);
    EXPECT_NEAR(Nineteen->m_vDegrees[10].m_dCents, 694.736842105, DEGREE_TOLERANCE_CENTS);
    EXPECT_EQ(Nineteen->GetPeriod(), CInterval::FromRatio(2, 1));
    const std::optional<CPeriodicScale> Thirteen = Equal(13, "3/1");
    ASSERT_TRUE(Thirteen);
    EXPECT_EQ(Thirteen->m_vDegrees.size(), 13u);
    // 3/1 is 1901.955 cents, so one step is 1901.955/13 = 146.304, and index 6 is seven steps,
    // 1024.130.
    EXPECT_NEAR(Thirteen->m_vDegrees[0].m_dCents, 146.304230836, DEGREE_TOLERANCE_CENTS);
    EXPECT_NEAR(Thirteen->m_vDegrees[6].m_dCents, 1024.129615851, DEGREE_TOLERANCE_CENTS);
    EXPECT_EQ(Thirteen->GetPeriod(), CInterval::FromRatio(3, 1));
}

TEST(EqualDivisionTest, StepsOfAGivenSizeFillThePeriodOrRepeatAlone)
{
    const auto& E = g_strError;
    // With no period the single degree is the step itself.
    EXPECT_TRUE(HasDegrees(Steps("88.0", nullptr), E, {88}));
    // Thirteen 88-cent steps reach 1144; a fourteenth would give 1232, past 1200, so the list ends
    // on the period, 56 cents after the last step.
    EXPECT_TRUE(
        HasDegrees(Steps("88.0", "2/1"), E,
                   {88, 176, 264, 352, 440, 528, 616, 704, 792, 880, 968, 1056, 1144, 1200}));
    EXPECT_TRUE(HasDegrees(Steps("100.0", "1200.0"), E,
                           {100, 200, 300, 400, 500, 600, 700, 800, 900, 1000, 1100, 1200}));
    EXPECT_TRUE(HasDegrees(Steps("1\\3", "2/1"), E, {400, 800, 1200}));
    // One 3/2 step fits in 2/1 before the period, leaving a 498-cent gap.
    EXPECT_TRUE(HasDegrees(Steps("3/2", "2/1"), E, {701.955000865, 1200}));
    // When the step equals the period, the only degree is the period.
    EXPECT_TRUE(HasDegrees(Steps("3/2", "3/2"), E, {701.955000865}));
    // Powers of 9/8 stay exact ratios: five give 59049/32768 (1019.55 cents); a sixth would be
    // 1223.46 cents, past the octave.
    EXPECT_EQ(
        Ratios(Steps("9/8", "2/1")),
        (std::vector<std::string>{"9/8", "81/64", "729/512", "6561/4096", "59049/32768", "2/1"}));
}

TEST(EqualDivisionTest, RefusesStepsAndPeriodsThatMakeNoScale)
{
    const auto& E = g_strError;
    // The step count must lie from 1 to 100000; zero, negative and 100001 all fail with the same
    // message.
    EXPECT_TRUE(FailsWith(Equal(0, "2/1"), E, "The number of steps is 0: it must be 1 to 100000."));
    EXPECT_TRUE(
        FailsWith(Equal(-3, "2/1"), E, "The number of steps is -3: it must be 1 to 100000."));
    EXPECT_TRUE(FailsWith(Equal(100001, "2/1"), E,
                          "The number of steps is 100001: it must be 1 to 100000."));
    EXPECT_TRUE(FailsWith(Equal(12, "1/1"), E,
                          "The period 1/1 is not above 1/1: a scale must repeat at a higher "
                          "pitch."));
    // A cents period is printed with six decimals, while a ratio period is printed as written.
    EXPECT_TRUE(FailsWith(Equal(12, "-1200.0"), E,
                          "The period -1200.000000 is not above 1/1: a scale must repeat at a "
                          "higher pitch."));
    EXPECT_TRUE(FailsWith(Steps("0.0", "2/1"), E,
                          "The step 0.000000 is not above 1/1: steps must go upward."));
    EXPECT_TRUE(FailsWith(Steps("2/3", nullptr), E,
                          "The step 2/3 is not above 1/1: steps must go upward."));
    // A period smaller than the step is refused outright rather than left with no step in it.
    EXPECT_TRUE(FailsWith(Steps("3/2", "4/3"), E, "The period 4/3 is smaller than the step 3/2."));
    // 0.001-cent steps would need 1,200,000 degrees to fill 1200 cents, over the 100000 limit.
    EXPECT_TRUE(FailsWith(Steps("0.001", "2/1"), E,
                          "Steps of 0.001000 make more than 100000 degrees in the period 2/1."));
}

TEST(IntervalListTest, KeepsTheIntervalsAsGiven)
{
    const auto& E = g_strError;
    // Ratios are kept as written, not reduced or changed into cents.
    EXPECT_EQ(Ratios(List("9/8 5/4 4/3 3/2 5/3 15/8 2/1")),
              (std::vector<std::string>{"9/8", "5/4", "4/3", "3/2", "5/3", "15/8", "2/1"}));
    EXPECT_TRUE(HasDegrees(List("9/8 5/4 4/3 3/2 5/3 15/8 2/1"), E,
                           {203.910001731, 386.313713865, 498.044999135, 701.955000865,
                            884.358712999, 1088.268714730, 1200}));
    // Spaces, commas, empty entries, newlines and tabs all separate entries; "2\3" is two thirds
    // of an octave, 800 cents.
    EXPECT_TRUE(HasDegrees(List(" 100.0,200.0,, 300.0\n\t2\\3 "), E, {100, 200, 300, 800}));
    // The list is neither sorted nor deduplicated: the order and the repeated 9/8 stay.
    EXPECT_TRUE(HasDegrees(List("5/4 9/8 9/8 2/1"), E,
                           {386.313713865, 203.910001731, 203.910001731, 1200}));
    EXPECT_TRUE(HasDegrees(List("3/2"), E, {701.955000865}));
    // Degrees below 1/1 are allowed; only the last interval, the period, must rise.
    EXPECT_TRUE(HasDegrees(List("-50.0 500.0"), E, {-50, 500}));
}

TEST(IntervalListTest, NamesTheIntervalAtFault)
{
    const auto& E = g_strError;
    // A list with nothing but separators counts as empty.
    EXPECT_TRUE(FailsWith(List(" , "), E,
                          "The list of intervals is empty: give at least the period, such as "
                          "2/1."));
    // Entries are numbered from 1 in messages, so "x" in second place is "Interval 2".
    EXPECT_TRUE(FailsWith(List("9/8 x 2/1"), E,
                          "Interval 2: \"x\" is not an interval: write cents with a dot "
                          "(701.955), a ratio (3/2), an integer (2) or steps of an equal "
                          "division (7\\12, 1\\13<3>)."));
    EXPECT_TRUE(
        FailsWith(List("9/8 3/0"), E, "Interval 2: The ratio \"3/0\" has a denominator of 0."));
    EXPECT_TRUE(FailsWith(List("9/8 1/1"), E,
                          "The last interval, the period, is 1/1: it must be above 1/1."));
    EXPECT_TRUE(FailsWith(List("9/8 -5.0"), E,
                          "The last interval, the period, is -5.000000: it must be above 1/1."));
}

TEST(HarmonicSegmentTest, HarmonicsAndTheirMirror)
{
    const auto& E = g_strError;
    // Harmonics 8 to 16 are each taken over 8 and reduced: 10/8 = 5/4, 12/8 = 3/2, 14/8 = 7/4,
    // 16/8 = 2/1.
    EXPECT_EQ(
        Ratios(Harmonics(8, 16, false)),
        (std::vector<std::string>{"9/8", "5/4", "11/8", "3/2", "13/8", "7/4", "15/8", "2/1"}));
    EXPECT_TRUE(HasDegrees(Harmonics(8, 16, false), E,
                           {203.910001731, 386.313713865, 551.317942365, 701.955000865,
                            840.527661769, 968.825906469, 1088.268714730, 1200}));
    // The mirror takes 16 over each harmonic from 15 down to 8: 16/14 = 8/7, 16/12 = 4/3, 16/8 =
    // 2/1.
    EXPECT_EQ(
        Ratios(Harmonics(8, 16, true)),
        (std::vector<std::string>{"16/15", "8/7", "16/13", "4/3", "16/11", "8/5", "16/9", "2/1"}));
    EXPECT_TRUE(HasDegrees(Harmonics(8, 16, true), E,
                           {111.731285269, 231.174093531, 359.472338231, 498.044999135,
                            648.682057948, 813.686286135, 996.089998269, 1200}));
    // The period is high/low, so harmonics 4 to 6 repeat by 3/2 rather than the octave.
    EXPECT_EQ(Ratios(Harmonics(4, 6, false)), (std::vector<std::string>{"5/4", "3/2"}));
    EXPECT_EQ(Ratios(Harmonics(4, 6, true)), (std::vector<std::string>{"6/5", "3/2"}));
    EXPECT_EQ(Ratios(Harmonics(1, 2, false)), (std::vector<std::string>{"2/1"}));
    // Subharmonics 1 to 3 give 3/2 and 3/1, with 3/1 as the period.
    EXPECT_EQ(Ratios(Harmonics(1, 3, true)), (std::vector<std::string>{"3/2", "3/1"}));
}

TEST(HarmonicSegmentTest, RefusesSegmentsThatDoNotRise)
{
    const auto& E = g_strError;
    // Equal ends would make the period 1/1, which is refused for harmonics and subharmonics alike.
    EXPECT_TRUE(FailsWith(Harmonics(1, 1, false), E,
                          "The highest harmonic, 1, must lie above the lowest, 1: harmonics 1 to "
                          "1 would repeat by 1/1."));
    EXPECT_TRUE(FailsWith(Harmonics(1, 1, true), E,
                          "The highest harmonic, 1, must lie above the lowest, 1: harmonics 1 to "
                          "1 would repeat by 1/1."));
    EXPECT_TRUE(FailsWith(Harmonics(7, 4, false), E,
                          "The highest harmonic, 4, must lie above the lowest, 7: harmonics 7 to "
                          "4 would repeat by 1/1."));
    // The lowest harmonic must be at least 1; 0 is named in its own message.
    EXPECT_TRUE(
        FailsWith(Harmonics(0, 4, false), E, "The lowest harmonic is 0: it must be 1 or more."));
    // Harmonics 1 to 200000 would make 199999 degrees, over the 100000 limit.
    EXPECT_TRUE(FailsWith(Harmonics(1, 200000, false), E,
                          "Harmonics 1 to 200000 make more than 100000 degrees."));
}

TEST(Rank2Test, ChainsReducedIntoThePeriodAndSorted)
{
    const auto& E = g_strError;
    // Five fifths up and one down give 3/2, 9/8, 27/16, 81/64, 243/128 and 4/3 once reduced into
    // the octave; sorted, they come out in the order below, and 1/1 shows up as the period at the
    // end, so a chain yields up + down + 1 degrees.
    EXPECT_TRUE(HasDegrees(Rank2("3/2", "2/1", 5, 1), E,
                           {203.910001731, 407.820003462, 498.044999135, 701.955000865,
                            905.865002596, 1109.775004327, 1200}));
    EXPECT_EQ(Ratios(Rank2("3/2", "2/1", 5, 1)),
              (std::vector<std::string>{"9/8", "81/64", "4/3", "3/2", "27/16", "243/128", "2/1"}));
    // Multiples of 700 reduced mod 1200: 1400 gives 200, 2100 gives 900, 2800 gives 400, 3500
    // gives 1100, 4200 gives 600.
    EXPECT_TRUE(HasDegrees(Rank2("700.0", "2/1", 6, 0), E, {200, 400, 600, 700, 900, 1100, 1200}));
    EXPECT_TRUE(HasDegrees(Rank2("7\\12", "2/1", 11, 0), E,
                           {100, 200, 300, 400, 500, 600, 700, 800, 900, 1000, 1100, 1200}));
    // A generator larger than the period: 3/1 in 2/1 is 3/2.
    EXPECT_EQ(Ratios(Rank2("3/1", "2/1", 2, 0)), (std::vector<std::string>{"9/8", "3/2", "2/1"}));
    // One step down from 3/1 is 1/3, which octave reduction turns into 4/3.
    EXPECT_EQ(Ratios(Rank2("3/1", "2/1", 0, 1)), (std::vector<std::string>{"4/3", "2/1"}));
    // A period below the octave, and a generator going down.
    EXPECT_TRUE(HasDegrees(Rank2("100.0", "600.0", 2, 0), E, {100, 200, 600}));
    // A falling generator of -700 is reduced upward into the octave, giving 500.
    EXPECT_TRUE(HasDegrees(Rank2("-700.0", "2/1", 1, 0), E, {500, 1200}));
    // In a 3/2 period, 5/4 down once is 4/5, which times 3/2 gives 6/5, 315.641 cents.
    EXPECT_TRUE(HasDegrees(Rank2("5/4", "3/2", 1, 1), E, {315.641287, 386.313714, 701.955001}));
    // With no steps either way only the period is left.
    EXPECT_TRUE(HasDegrees(Rank2("3/2", "2/1", 0, 0), E, {1200}));
    // 128 up and 128 down, the largest allowed, give 128 + 128 + 1 = 257 degrees.
    EXPECT_EQ(Rank2("3/2", "2/1", 128, 128)->m_vDegrees.size(), 257u);
    // Chains of more periods than an integer counts stay within the period.
    const std::optional<CPeriodicScale> Far =
        Rank2(("1" + std::string(300, '0') + ".5").c_str(), "0.0001", 128, 0);
    ASSERT_TRUE(Far) << g_strError;
    for (const CInterval& Degree : Far->m_vDegrees)
        EXPECT_TRUE(Degree.m_dCents >= 0.0 && Degree.m_dCents <= 0.0001) << Degree.m_dCents;
}

TEST(Rank2Test, RefusesChainsThatMakeNoScale)
{
    const auto& E = g_strError;
    // Up and down counts are each limited to 0 to 128, and one message reports both.
    EXPECT_TRUE(FailsWith(Rank2("3/2", "2/1", 5, 129), E,
                          "Steps up 5 and down 129: each must be 0 to 128."));
    EXPECT_TRUE(
        FailsWith(Rank2("3/2", "2/1", -1, 0), E, "Steps up -1 and down 0: each must be 0 to 128."));
    EXPECT_TRUE(FailsWith(Rank2("3/2", "1/1", 5, 1), E,
                          "The period 1/1 is not above 1/1: a scale must repeat at a higher "
                          "pitch."));
    // A unison generator is refused even though the period is valid.
    EXPECT_TRUE(FailsWith(Rank2("1/1", "2/1", 5, 1), E,
                          "The generator 1/1 is the unison: a chain of it stays on one pitch."));
}

TEST(MosSizesTest, ConvergentsAndSemiconvergentsOfGeneratorOverPeriod)
{
    // The third argument caps the size: 696.578/1200 gives the sizes 2, 3, 5, 7, 12, 19, 31, 50
    // and stops at 50.
    EXPECT_EQ(MosSizes(Iv("696.578"), Iv("2/1"), 50),
              (std::vector<int>{2, 3, 5, 7, 12, 19, 31, 50}));
    EXPECT_EQ(MosSizes(Iv("3/2"), Iv("2/1"), 60),
              (std::vector<int>{2, 3, 5, 7, 12, 17, 29, 41, 53}));
    // 700 cents is exactly 7/12 of the octave, so the sizes end at 12 however high the cap.
    EXPECT_EQ(MosSizes(Iv("700.0"), Iv("2/1"), 1000), (std::vector<int>{2, 3, 5, 7, 12}));
    // 3/1 gives the same sizes as 3/2, since the generator is taken within the period.
    EXPECT_EQ(MosSizes(Iv("3/1"), Iv("2/1"), 12), (std::vector<int>{2, 3, 5, 7, 12}));
    // -500 cents gives the same sizes as 700, its complement in the octave.
    EXPECT_EQ(MosSizes(Iv("-500.0"), Iv("2/1"), 12), (std::vector<int>{2, 3, 5, 7, 12}));
    // A generator of a third of the octave gives only 2 and 3.
    EXPECT_EQ(MosSizes(Iv("1\\3"), Iv("2/1"), 100), (std::vector<int>{2, 3}));
    // A generator equal to the period gives no sizes at all, and a cap of 1 leaves none either.
    EXPECT_EQ(MosSizes(Iv("2/1"), Iv("2/1"), 100), std::vector<int>{});
    EXPECT_EQ(MosSizes(Iv("3/2"), Iv("2/1"), 1), std::vector<int>{});
}
} // namespace
} // namespace quenbar::test
