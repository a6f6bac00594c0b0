#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "ChangeTestScales.h"
#include "changescale/KeyRetuning.h"
#include "makescale/CScaleShape.h"
#include "makescale/ScalePlacing.h"
#include "scala/CScalaExport.h"

namespace quenbar::test
{
namespace
{
// Loop of 12 keys on 12-tone equal temperament with the notes of keys 1 and 2
// swapped: the degrees of a period come unsorted.
CScaleDataset SwappedKeys()
{
    CScaleDataset Dataset = PlacedScale({100.0});
    Dataset.m_nLoopSize = 12;
    Dataset.m_vnKeyMap[1] = 2;
    Dataset.m_vnKeyMap[2] = 1;
    return Dataset;
}

// The black keys play the white key below them (a 7-note scale on 12 keys).
CScaleDataset DoubledKeys()
{
    CScaleDataset Dataset = PlacedScale({100.0});
    Dataset.m_nLoopSize = 12;
    const std::vector<int> vnMap = {0, 0, 2, 2, 4, 5, 5, 7, 7, 9, 9, 11};
    for (std::size_t i = 0; i < vnMap.size(); ++i)
        Dataset.m_vnKeyMap[i] = vnMap[i];
    return Dataset;
}

std::vector<double> UnevenDegrees()
{
    std::vector<double> vdDegrees;
    for (int k = 1; k < NOTE_COUNT; ++k)
        vdDegrees.push_back(50.0 * k + 0.25 * k * (k - 1));
    return vdDegrees;
}

// Degrees 1..N of nCount equal steps of dStep cents.
std::vector<double> Steps(int nCount, double dStep)
{
    std::vector<double> vdDegrees;
    for (int i = 1; i <= nCount; ++i)
        vdDegrees.push_back(i * dStep);
    return vdDegrees;
}

// Six notes repeating every half octave, and the octave of them.
const std::vector<double> HALF_OCTAVE = {100.0, 250.0, 300.0, 400.0, 520.0, 600.0};
const std::vector<double> OCTAVE_OF_HALVES = {100.0, 250.0, 300.0, 400.0,  520.0,  600.0,
                                              700.0, 850.0, 900.0, 1000.0, 1120.0, 1200.0};

struct CShapeCase
{
    const char* m_pszName;
    std::function<CScaleDataset()> m_MakeDataset;
    bool m_bPeriodic;
    int m_nBaseKey;
    double m_dBaseFreq;
    std::vector<double> m_vdDegrees;
    // The smallest period of the keys, as the Scala export finds it.
    int m_nExportPeriod;
};

const double JUST_A = MIDDLE_C * 5.0 / 3.0;

const std::vector<CShapeCase>& ShapeCases()
{
    static const std::vector<CShapeCase> s_vCases = {
        {"just major on key 60", [] { return PlacedScale(JustMajor()); }, true, 60, MIDDLE_C,
         JustMajor(), 7},
        // Degree 0 sits on key 60 whatever key the scale was placed from: here
        // key 60 plays the sixth of a just major scale on key 62, 5/3 above
        // 9/8 below its 293.66 Hz; the shape is its mode from the sixth.
        {"just major placed on key 62",
         [] { return PlacedScale(JustMajor(), 62, 293.66); },
         true,
         60,
         293.66 * 5.0 / 3.0 / 2.0,
         {Cents(9.0 / 8), Cents(6.0 / 5), Cents(27.0 / 20), Cents(3.0 / 2), Cents(8.0 / 5),
          Cents(9.0 / 5), 1200.0},
         7},
        // Keys that repeat by a whole fraction of the octave are an octave of
        // degrees, as musicians count them.
        {"12 equal steps: 12 degrees in the octave", [] { return PlacedScale({100.0}); }, true, 60,
         MIDDLE_C, Steps(12, 100.0), 1},
        {"12-equal read from a tuning file", Equal12FromFile, true, 60, C_OF_A432, Steps(12, 100.0),
         1},
        {"six notes repeating every half octave: 12 degrees in the octave",
         [] { return PlacedScale(HALF_OCTAVE); }, true, 60, MIDDLE_C, OCTAVE_OF_HALVES, 6},
        {"steps of 10 cents: 120 degrees, the octave still within the keys",
         [] { return PlacedScale({10.0}); }, true, 60, MIDDLE_C, Steps(120, 10.0), 1},
        // An octave 6e-4 cents off: rounding in a file, not a tuning.
        {"steps of 100.00005 cents: 12 degrees", [] { return PlacedScale({100.00005}); }, true, 60,
         MIDDLE_C, Steps(12, 100.00005), 1},
        // Periods that divide no octave, or whose octave the keys do not
        // hold, stay as they are.
        {"steps of 100.0001 cents, 1.2e-3 cents off the octave: one degree",
         [] { return PlacedScale({100.0001}); },
         true,
         60,
         MIDDLE_C,
         {100.0001},
         1},
        {"steps of 100.1 cents: one degree",
         [] { return PlacedScale({100.1}); },
         true,
         60,
         MIDDLE_C,
         {100.1},
         1},
        {"a 1202-cent octave of 12 equal steps: one degree",
         [] { return PlacedScale({1202.0 / 12}); },
         true,
         60,
         MIDDLE_C,
         {1202.0 / 12},
         1},
        {"Bohlen-Pierce: 13 equal steps of 3/1, one degree",
         [] { return PlacedScale({Cents(3.0) / 13}); },
         true,
         60,
         MIDDLE_C,
         {Cents(3.0) / 13},
         1},
        {"12 uneven keys in a stretched octave of 1202 cents",
         [] { return PlacedScale(Stretched(JustChromatic(), 1202.0)); }, true, 60, MIDDLE_C,
         Stretched(JustChromatic(), 1202.0), 12},
        {"seven keys in 700 cents: 14 keys span 1400, no octave",
         [] {
             return PlacedScale({150.0, 200.0, 300.0, 400.0, 500.0, 650.0, 700.0});
         },
         true,
         60,
         MIDDLE_C,
         {150.0, 200.0, 300.0, 400.0, 500.0, 650.0, 700.0},
         7},
        {"steps of 1200/130 cents: the octave needs 130 keys, one degree",
         [] { return PlacedScale({1200.0 / 130}); },
         true,
         60,
         MIDDLE_C,
         {1200.0 / 130},
         1},
        {"13 degrees in a tritave", [] { return PlacedScale(JustTritave(), 60, 220.0); }, true, 60,
         220.0, JustTritave(), 12},
        {"no period: every key a degree above key 0", UnevenKeys, false, 0, 20.0, UnevenDegrees(),
         0},
        {"keyboard map with keys 1 and 2 swapped",
         SwappedKeys,
         true,
         60,
         MIDDLE_C,
         {200.0, 100.0, 300.0, 400.0, 500.0, 600.0, 700.0, 800.0, 900.0, 1000.0, 1100.0, 1200.0},
         12},
        {"keyboard map doubling the white keys",
         DoubledKeys,
         true,
         60,
         MIDDLE_C,
         {0.0, 200.0, 200.0, 400.0, 500.0, 500.0, 700.0, 700.0, 900.0, 900.0, 1100.0, 1200.0},
         12},
        {"period of 60 keys, reaching beyond key 127",
         []
         {
             std::vector<double> vdDegrees;
             for (int i = 1; i <= 60; ++i)
                 vdDegrees.push_back(20.0 * i + (i % 3 == 0 ? 3.0 : 0.0) - (i == 60 ? 3.0 : 0.0));
             return PlacedScale(vdDegrees, 10, JUST_A);
         },
         // Key 60 plays degree 50 of the scale placed on key 10, 1000 cents up.
         true, 60, JUST_A * std::exp2(1000.0 / 1200.0),
         []
         {
             std::vector<double> vdSource;
             for (int i = 1; i <= 60; ++i)
                 vdSource.push_back(20.0 * i + (i % 3 == 0 ? 3.0 : 0.0) - (i == 60 ? 3.0 : 0.0));
             std::vector<double> vdMode;
             for (int i = 1; i <= 60; ++i)
                 vdMode.push_back(DegreeCents(vdSource, 50 + i) - DegreeCents(vdSource, 50));
             return vdMode;
         }(),
         60},
    };
    return s_vCases;
}

::testing::AssertionResult KeysComeBack(const CScaleShape& Shape, const CScaleDataset& Dataset)
{
    std::vector<std::pair<int, double>> vKeys;
    for (int k = 0; k < NOTE_COUNT; ++k)
        vKeys.emplace_back(k, Shape.GetKeyFrequency(k));
    return KeysNear(Dataset, vKeys);
}

TEST(ScaleShapeTest, ShapesFoundFromTheKeys)
{
    for (const CShapeCase& Case : ShapeCases())
    {
        SCOPED_TRACE(Case.m_pszName);
        const CScaleDataset Dataset = Case.m_MakeDataset();
        const CScaleShape Shape = CScaleShape::FromDataset(Dataset);
        EXPECT_EQ(Shape.IsPeriodic(), Case.m_bPeriodic);
        EXPECT_TRUE(ShapeIs(Shape, Case.m_nBaseKey, Case.m_dBaseFreq, Case.m_vdDegrees));
        EXPECT_TRUE(KeysComeBack(Shape, Dataset));
        EXPECT_TRUE(Shape.m_vnSilentKeys.empty());

        // The Scala export keeps the smallest period, on the same key.
        CScalaExport Export;
        ASSERT_TRUE(Export.Build(Dataset, "test"));
        EXPECT_EQ(Export.m_nPeriod, Case.m_nExportPeriod);
        EXPECT_EQ(Export.m_nReferenceKey, Shape.m_Placement.m_nBaseKey);
    }
}

// Equal divisions of the octave as other programs write them, every key's
// cents to 6 decimals: a step of 19-equal is read as 63.157895 cents, 19 of
// which are 5e-6 cents more than the octave the keys themselves span.
TEST(ScaleShapeTest, EqualDivisionsReadFromFilesAreAnOctaveOfSteps)
{
    for (const int nDivisions : {12, 19, 24, 31, 53, 72, 127})
    {
        SCOPED_TRACE(nDivisions);
        const CScaleDataset Dataset = EqualFromFile(nDivisions);
        const CScaleShape Shape = CScaleShape::FromDataset(Dataset);
        ASSERT_TRUE(Shape.IsPeriodic());
        ASSERT_EQ(Shape.GetDegreeCount(), nDivisions);
        for (int i = 1; i <= nDivisions; ++i)
            EXPECT_NEAR(Shape.m_Scale.m_vDegrees[static_cast<std::size_t>(i - 1)].m_dCents,
                        1200.0 * i / nDivisions, 1e-5)
                << "degree " << i;
        EXPECT_TRUE(KeysComeBack(Shape, Dataset));
    }
    // 128 steps to the octave do not fit in the keys: one step stays the period.
    EXPECT_EQ(CScaleShape::FromDataset(EqualFromFile(128)).GetDegreeCount(), 1);
}

// Cents written to 10 or 8 significant digits keep fewer decimals above 1000
// and 10000 cents than below, so a key and the key an octave up are rounded
// differently, by up to 5e-4 cents: still one step to the ear and to the
// shape, which the Scala export (exact to 2e-6 cents) finds no period in.
TEST(ScaleShapeTest, KeysWrittenToFewDigitsStillRepeat)
{
    for (const char* pszFormat : {"%.10g", "%.8g"})
    {
        for (const int nDivisions : {12, 19, 31, 53})
        {
            SCOPED_TRACE(std::string(pszFormat) + " " + std::to_string(nDivisions));
            const CScaleDataset Dataset = EqualFromFile(nDivisions, pszFormat);
            const CScaleShape Shape = CScaleShape::FromDataset(Dataset);
            ASSERT_TRUE(Shape.IsPeriodic());
            ASSERT_EQ(Shape.GetDegreeCount(), nDivisions);
            for (int i = 1; i <= nDivisions; ++i)
                EXPECT_NEAR(Shape.m_Scale.m_vDegrees[static_cast<std::size_t>(i - 1)].m_dCents,
                            1200.0 * i / nDivisions, 1e-3)
                    << "degree " << i;
        }
    }
    // A key 0.01 cents off is heard by no one either, but it is off: only
    // periods whose pairs of keys do not reach key 100 remain (101 keys).
    CScaleDataset Detuned = EqualFromFile(12, "%.10g");
    Detuned.m_vdFreq[100] *= CentsToRatio(0.01);
    EXPECT_EQ(CScaleShape::FromDataset(Detuned).GetDegreeCount(), 101);
}

TEST(ScaleShapeTest, DegreeOfKeyCountsFromTheBaseKey)
{
    const CScaleShape Shape = CScaleShape::FromDataset(PlacedScale(JustMajor()));
    const std::vector<std::pair<int, int>> vCases = {{60, 0}, {61, 1}, {66, 6}, {67, 0},
                                                     {59, 6}, {53, 0}, {0, 3},  {127, 4}};
    for (const auto& [nKey, nDegree] : vCases)
        EXPECT_EQ(Shape.DegreeOfKey(nKey), nDegree) << "key " << nKey;
}

TEST(ScaleShapeTest, KeysThatPlayNothingAreListedAndSkipped)
{
    // Note 5 of the default grid holds no usable frequency; key 5 plays it.
    CScaleDataset Dataset;
    Dataset.m_vdFreq[5] = std::numeric_limits<double>::quiet_NaN();
    Dataset.m_vdFreq[90] = -3.0;
    const CScaleShape Shape = CScaleShape::FromDataset(Dataset);
    EXPECT_EQ(Shape.m_vnSilentKeys, (std::vector<int>{5, 90}));
    EXPECT_TRUE(Shape.IsSilentKey(90));
    EXPECT_FALSE(Shape.IsSilentKey(91));
    // The standard pitch stands in for them, so 12 equal steps are still found,
    // an octave of them.
    EXPECT_TRUE(Shape.IsPeriodic());
    EXPECT_TRUE(ShapeIs(Shape, 60, MIDDLE_C, Steps(12, 100.0)));
}

TEST(ScaleShapeTest, EmptyShapeGivesItsBaseFrequencyEverywhere)
{
    CScaleShape Shape;
    EXPECT_EQ(Shape.GetDegreeCount(), 0);
    EXPECT_EQ(Shape.DegreeOfKey(70), 0);
    EXPECT_DOUBLE_EQ(Shape.GetKeyFrequency(70), DEFAULT_PLACEMENT_FREQ);
}
} // namespace
} // namespace quenbar::test

namespace quenbar::test
{
namespace
{
// A shape put back on the keys sounds as the generators' placement of the
// same degrees does, whatever shape the dataset had before.
TEST(ScaleShapeTest, AppliedShapesSoundAsTheirPlacement)
{
    const std::vector<std::pair<std::vector<double>, CScalePlacement>> vShapes = {
        {{Cents(9.0 / 8), Cents(5.0 / 4), Cents(3.0 / 2), 1200.0}, CScalePlacement()},
        {{100.0}, CScalePlacement()},
        {JustTritave(), CScalePlacement{}},
        {{150.0, 333.0, 1210.0},
         []
         {
             CScalePlacement Placement;
             Placement.m_nBaseKey = 69;
             Placement.m_dBaseFreq = 432.0;
             return Placement;
         }()},
    };
    for (const auto& [vdDegrees, Placement] : vShapes)
    {
        CScaleShape Shape;
        for (double dCents : vdDegrees)
            Shape.m_Scale.m_vDegrees.push_back(CInterval::FromCents(dCents));
        Shape.m_Placement = Placement;
        const CPlacedScale Placed = PlaceScale(Shape.m_Scale, Shape.m_Placement);
        ASSERT_TRUE(Placed.m_bOk) << Placed.m_strError;
        for (const CScaleDataset& Start : {PlacedScale(JustMajor()), UnevenKeys()})
        {
            const CChangeResult Result = ApplyShape(Start, Shape);
            ASSERT_TRUE(Result.IsOk()) << Result.m_strError;
            EXPECT_TRUE(SameKeys(Result.m_Dataset, Placed.m_Dataset));
            EXPECT_TRUE(SameDescription(Result.m_Dataset, Start));
        }
    }
}
} // namespace
} // namespace quenbar::test
