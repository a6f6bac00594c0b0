/*
 * Tests the scale changes (transpose, retune, stretch, rotate, approximate, equalize, set one
 * degree, set the base) on small datasets built by helpers from ChangeTestScales.h. A shared table
 * of worked cases pairs a dataset maker with a change and the shape and key frequencies its result
 * must show. Two tests run that table: one checks each result's shape, sample keys, description
 * and name, and the other writes each result as a tuning file and reads it back. Further tests
 * cover the recipe a change keeps, keys written to few digits, keyboard maps, changes that change
 * nothing and keys that play nothing. A final table checks the exact message of each refused
 * change.
 */
#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "ChangeTestScales.h"
#include "changescale/ScaleChanges.h"
#include "tunfile/CLineReader.h"
#include "tunfile/DatasetFile.h"

namespace quenbar::test
{
namespace
{
// Parses an interval as the cases write it, such as "3/2", "100.0" or "7\12". A text that fails to
// parse records a failed expectation with the parser's message. The default CInterval then
// returned lets the loop go on instead of throwing from value().
CInterval Interval(const std::string& strText)
{
    std::string strError;
    const std::optional<CInterval> Parsed = CInterval::Parse(strText, strError);
    EXPECT_TRUE(Parsed.has_value()) << strError;
    return Parsed.value_or(CInterval());
}

CScaleDataset Equal12()
{
    // One 100-cent degree placed by PlacedScale. The cases expect the shape found from its keys to
    // be 12 degrees of 100 cents, with key 60 at F.
    return PlacedScale({100.0});
}

CScaleDataset Major()
{
    // The JustMajor degrees placed as PlacedScale places them by default; the cases expect degree
    // 0 on key 60 at F.
    return PlacedScale(JustMajor());
}

// Steps of 100.1 cents: 12 of them are no octave, so one step is the period.
CScaleDataset Step100_1()
{
    return PlacedScale({100.1});
}

// Degrees 1..N of nCount equal steps of dStep cents.
std::vector<double> Steps(int nCount, double dStep)
{
    // Degree 0 is left out, as every expected degree list here leaves it out: Steps(3, 100.0)
    // gives 100, 200 and 300, the last being the period.
    std::vector<double> vdDegrees;
    for (int i = 1; i <= nCount; ++i)
        vdDegrees.push_back(i * dStep);
    return vdDegrees;
}

CScaleDataset Tritave()
{
    // Placed from key 60 at 220 Hz, so its cases expect 220.0 rather than F as the base frequency.
    return PlacedScale(JustTritave(), 60, 220.0);
}

// Just major with every degree but the period up to 0.4 cents off.
CScaleDataset NearlyJustMajor()
{
    std::vector<double> vdDegrees = JustMajor();
    // The test i + 1 < size stops before the last degree, so the period stays exact. Even indices
    // go 0.4 cents up and odd ones 0.35 down: degree 1 ends 0.4 above 9/8 and degree 2 ends 0.35
    // below 5/4, both inside the 1-cent tolerance of the approximate cases.
    for (std::size_t i = 0; i + 1 < vdDegrees.size(); ++i)
        vdDegrees[i] += i % 2 == 0 ? 0.4 : -0.35;
    return PlacedScale(vdDegrees);
}

// A loop of 12 keys on 12 equal steps, the notes of keys 1 and 2 swapped.
CScaleDataset SwappedKeys()
{
    CScaleDataset Dataset = Equal12();
    // The expected shape {150.0, 100.0, ...} after setting degree 1 shows the map repeating every
    // 12 keys: key 61 plays note 62, and key 62 plays note 61.
    Dataset.m_nLoopSize = 12;
    Dataset.m_vnKeyMap[1] = 2;
    Dataset.m_vnKeyMap[2] = 1;
    return Dataset;
}

// The black keys play the white key below them.
CScaleDataset DoubledKeys()
{
    CScaleDataset Dataset = Equal12();
    Dataset.m_nLoopSize = 12;
    // Keys 1, 3, 6, 8 and 10 of each loop take the note of the key below, so seven notes sound on
    // twelve keys. The shape then holds unisons: degree 1 at 0.0 cents, degree 3 repeating 200 and
    // degree 6 repeating 500.
    const std::vector<int> vnMap = {0, 0, 2, 2, 4, 5, 5, 7, 7, 9, 9, 11};
    for (std::size_t i = 0; i < vnMap.size(); ++i)
        Dataset.m_vnKeyMap[i] = vnMap[i];
    return Dataset;
}

double Up(double dFreq, double dCents)
{
    // 1200 cents to the doubling: Up(F, 1200.0) is 2 * F, and Up(F, -5900.0) lies 59 steps of 100
    // cents below F.
    return dFreq * std::exp2(dCents / 1200.0);
}

// Every case whose dataset PlacedScale places by default expects key 60 at this frequency.
const double F = MIDDLE_C;

// Each ratio becomes its cents through Cents: 2.0 gives 1200.0, and 3.0 / 2 gives about 702.
std::vector<double> Ratios(const std::vector<double>& vdRatios)
{
    std::vector<double> vdCents;
    for (double dRatio : vdRatios)
        vdCents.push_back(Cents(dRatio));
    return vdCents;
}

// Just major divided by its degree 1, 9/8: 5/4 becomes 10/9 and 4/3 becomes 32/27. RotateScale by
// 1 and by -6 both give it.
const std::vector<double> DORIAN =
    Ratios({10.0 / 9, 32.0 / 27, 4.0 / 3, 40.0 / 27, 5.0 / 3, 16.0 / 9, 2.0});
// Just major divided by its degree 3, 4/3: 3/2 becomes 9/8, and the 9/8 of the next period, 9/4,
// becomes 27/16. RotateScale by 3 gives it.
const std::vector<double> LYDIAN =
    Ratios({9.0 / 8, 5.0 / 4, 45.0 / 32, 3.0 / 2, 27.0 / 16, 15.0 / 8, 2.0});
// Just major seen from key 60 when its degree 0 lies on key 62.
const std::vector<double> FROM_SIXTH =
    Ratios({9.0 / 8, 6.0 / 5, 27.0 / 20, 3.0 / 2, 8.0 / 5, 9.0 / 5, 2.0});

// The uneven keys rotated to start on key 1: key k then sounds the cents key
// k + 1 lay above key 1, and key 127 the old span from key 0 to key 127.
std::vector<double> UnevenFromKey1()
{
    // Old(k) is the span from key 0 to key k, each key lying 50 + 0.5 * k cents above the last.
    // Old(1) = 50 and Old(2) = 100.5, so degree 1 of the rotation is 50.5 cents, as the case
    // expects on key 1.
    const auto Old = [](int k) { return 50.0 * k + 0.25 * k * (k - 1); };
    std::vector<double> vdDegrees;
    for (int i = 1; i < 127; ++i)
        vdDegrees.push_back(Old(i + 1) - Old(1));
    vdDegrees.push_back(Old(127));
    return vdDegrees;
}

// One worked change: a dataset maker, the change to apply and what its result must show.
// WorkedCases and ResultsWriteAndReadBack both run every row.
struct CChangeCase
{
    const char* m_pszName;
    std::function<CScaleDataset()> m_MakeDataset;
    // Takes the built dataset by const reference and returns the change's result, whether it
    // succeeded or was refused.
    std::function<CChangeResult(const CScaleDataset&)> m_Change;
    // The result's shape as found from its keys, and some of its keys.
    int m_nBaseKey;
    // Hz that the base key must sound in the result's shape.
    double m_dBaseFreq;
    // Cents of degrees 1 to N above degree 0, the last being the period, as ShapeIs compares them.
    std::vector<double> m_vdDegrees;
    // Pairs of key number and expected Hz, checked against the result's keys by KeysNear.
    std::vector<std::pair<int, double>> m_vKeys;
};

const std::vector<CChangeCase>& ChangeCases()
{
    // A function-local static, built once on the first call and shared by both table tests. In the
    // first row, key 0 lies 60 keys below key 60, which is nine periods of seven keys less three.
    // It therefore plays degree 3 (4/3) nine octaves down, hence F * 1.5 / 512 * 4 / 3. In the
    // 1202-cent stretch, key 0 lies 60 steps of 1202/12 cents below key 60, which is -6010 cents.
    static const std::vector<CChangeCase> s_vCases = {
        // Transpose.
        {"just major up 3/2",
         Major,
         [](const CScaleDataset& D) { return TransposeScale(D, Interval("3/2")); },
         60,
         F * 1.5,
         JustMajor(),
         {{60, F * 1.5}, {67, F * 3.0}, {62, F * 1.5 * 1.25}, {0, F * 1.5 / 512 * 4 / 3}}},
        {"12 equal steps up 100.0 cents",
         Equal12,
         [](const CScaleDataset& D) { return TransposeScale(D, Interval("100.0")); },
         60,
         Up(F, 100.0),
         Steps(12, 100.0),
         {{0, Up(F, -5900.0)}, {127, Up(F, 6800.0)}}},
        {"12 equal steps up 7\\12",
         Equal12,
         [](const CScaleDataset& D) { return TransposeScale(D, Interval("7\\12")); },
         60,
         Up(F, 700.0),
         Steps(12, 100.0),
         {{60, Up(F, 700.0)}}},
        {"just major down 2/3 on a doubling keyboard map",
         DoubledKeys,
         [](const CScaleDataset& D) { return TransposeScale(D, Interval("2/3")); },
         60,
         F * 2 / 3,
         {0.0, 200.0, 200.0, 400.0, 500.0, 500.0, 700.0, 700.0, 900.0, 900.0, 1100.0, 1200.0},
         {{61, F * 2 / 3}, {63, Up(F * 2 / 3, 200.0)}}},
        // Retune.
        {"12 equal steps with key 69 at 432 Hz",
         Equal12,
         [](const CScaleDataset& D) { return RetuneScale(D, 69, 432.0); },
         60,
         Up(432.0, -900.0),
         Steps(12, 100.0),
         {{69, 432.0}, {57, 216.0}}},
        {"just major with key 64 at 330 Hz",
         Major,
         [](const CScaleDataset& D) { return RetuneScale(D, 64, 330.0); },
         60,
         220.0,
         JustMajor(),
         {{64, 330.0}, {67, 440.0}, {62, 275.0}}},
        // Stretch.
        {"just major stretched to 1210.0 cents",
         Major,
         [](const CScaleDataset& D) { return StretchScale(D, Interval("1210.0")); },
         60,
         F,
         Stretched(JustMajor(), 1210.0),
         {{60, F},
          {67, Up(F, 1210.0)},
          {62, Up(F, 389.53299481370846)},
          {64, Up(F, 707.804625872599)},
          {53, Up(F, -1210.0)}}},
        {"a tritave scale stretched to 1910.0 cents",
         Tritave,
         [](const CScaleDataset& D) { return StretchScale(D, Interval("1910.0")); },
         60,
         220.0,
         Stretched(JustTritave(), 1910.0),
         {{72, Up(220.0, 1910.0)}, {61, Up(220.0, 133.80115085751837)}, {48, Up(220.0, -1910.0)}}},
        {"a tritave scale compressed to 2/1",
         Tritave,
         [](const CScaleDataset& D) { return StretchScale(D, Interval("2/1")); },
         60,
         220.0,
         Stretched(JustTritave(), 1200.0),
         {{72, 440.0}, {84, 880.0}}},
        // 12 equal steps are 12 degrees in an octave: the octave is what
        // stretches. The stretched keys repeat by one step of 1202/12 cents,
        // which divides no octave; the result keeps its 12 degrees in a
        // recipe, so that a second stretch again stretches the octave.
        {"12 equal steps stretched to 1202.0 cents",
         Equal12,
         [](const CScaleDataset& D) { return StretchScale(D, Interval("1202.0")); },
         60,
         F,
         Steps(12, 1202.0 / 12),
         {{72, Up(F, 1202.0)}, {61, Up(F, 1202.0 / 12)}, {0, Up(F, -6010.0)}}},
        {"12-equal read from a tuning file stretched to 1202.0 cents",
         Equal12FromFile,
         [](const CScaleDataset& D) { return StretchScale(D, Interval("1202.0")); },
         60,
         C_OF_A432,
         Steps(12, 1202.0 / 12),
         {{72, Up(C_OF_A432, 1202.0)},
          {61, Up(C_OF_A432, 100.16666666666667)},
          {48, Up(C_OF_A432, -1202.0)},
          {127, Up(C_OF_A432, 67 * 1202.0 / 12)}}},
        {"steps of 100.1 cents (one degree) stretched to 101.0 cents",
         Step100_1,
         [](const CScaleDataset& D) { return StretchScale(D, Interval("101.0")); },
         60,
         F,
         {101.0},
         {{72, Up(F, 1212.0)}, {0, Up(F, -6060.0)}}},
        // Rotate.
        {"just major rotated to degree 1",
         Major,
         [](const CScaleDataset& D) { return RotateScale(D, 1); },
         60,
         F,
         DORIAN,
         {{60, F}, {61, F * 10 / 9}, {67, 2 * F}, {59, F * 16 / 9 / 2}}},
        {"just major rotated to degree 3",
         Major,
         [](const CScaleDataset& D) { return RotateScale(D, 3); },
         60,
         F,
         LYDIAN,
         {{63, F * 45 / 32}}},
        {"just major rotated by 0",
         Major,
         [](const CScaleDataset& D) { return RotateScale(D, 0); },
         60,
         F,
         JustMajor(),
         {{62, F * 5 / 4}, {64, F * 3 / 2}}},
        {"just major rotated by 7",
         Major,
         [](const CScaleDataset& D) { return RotateScale(D, 7); },
         60,
         F,
         JustMajor(),
         {{62, F * 5 / 4}, {64, F * 3 / 2}}},
        {"just major rotated by -7",
         Major,
         [](const CScaleDataset& D) { return RotateScale(D, -7); },
         60,
         F,
         JustMajor(),
         {{62, F * 5 / 4}, {64, F * 3 / 2}}},
        {"just major rotated by -6 (to degree 1)",
         Major,
         [](const CScaleDataset& D) { return RotateScale(D, -6); },
         60,
         F,
         DORIAN,
         {{61, F * 10 / 9}}},
        {"12 equal steps rotated by 1",
         Equal12,
         [](const CScaleDataset& D) { return RotateScale(D, 1); },
         60,
         F,
         Steps(12, 100.0),
         {{61, Up(F, 100.0)}, {72, 2 * F}, {0, Up(F, -6000.0)}}},
        {"12-equal read from a tuning file rotated by 1",
         Equal12FromFile,
         [](const CScaleDataset& D) { return RotateScale(D, 1); },
         60,
         C_OF_A432,
         Steps(12, 100.0),
         {{61, Up(C_OF_A432, 100.0)}, {69, 432.0}, {72, 2 * C_OF_A432}}},
        {"six notes repeating every half octave rotated by 1",
         [] {
             // Degree 1 (100 cents) becomes degree 0, so 250 becomes 150, and the half-octave
             // period returns at 700 - 100 = 600. The expected shape counts twelve degrees to the
             // octave.
             return PlacedScale({100.0, 250.0, 300.0, 400.0, 520.0, 600.0});
         },
         [](const CScaleDataset& D) { return RotateScale(D, 1); },
         60,
         F,
         {150.0, 200.0, 300.0, 420.0, 500.0, 600.0, 750.0, 800.0, 900.0, 1020.0, 1100.0, 1200.0},
         {{61, Up(F, 150.0)}, {66, Up(F, 600.0)}, {72, 2 * F}}},
        {"steps of 100.1 cents (one degree) rotated by 1",
         Step100_1,
         [](const CScaleDataset& D) { return RotateScale(D, 1); },
         60,
         F,
         {100.1},
         {{61, Up(F, 100.1)}, {72, Up(F, 1201.2)}}},
        {"keys without a period rotated by 1",
         UnevenKeys,
         [](const CScaleDataset& D) { return RotateScale(D, 1); },
         0,
         20.0,
         UnevenFromKey1(),
         {{0, 20.0}, {1, Up(20.0, 50.5)}, {127, Up(20.0, 50.0 * 127 + 0.25 * 127 * 126)}}},
        // Approximate.
        {"nearly just major approximated within 1 cent",
         NearlyJustMajor,
         [](const CScaleDataset& D) { return ApproximateScale(D, 1.0, 0); },
         60,
         F,
         JustMajor(),
         {{62, F * 5 / 4}, {73, F * 15 / 4}}},
        {"nearly just major within the odd limit 15",
         NearlyJustMajor,
         [](const CScaleDataset& D) { return ApproximateScale(D, 1.0, 15); },
         60,
         F,
         JustMajor(),
         {{66, F * 15 / 8}}},
        // Each degree of the octave becomes the ratio of smallest a * b
        // within 5 cents of it.
        {"12 equal steps approximated within 5 cents",
         Equal12,
         [](const CScaleDataset& D) { return ApproximateScale(D, 5.0, 0); },
         60,
         F,
         Ratios({17.0 / 16, 9.0 / 8, 19.0 / 16, 24.0 / 19, 4.0 / 3, 17.0 / 12, 3.0 / 2, 19.0 / 12,
                 32.0 / 19, 16.0 / 9, 17.0 / 9, 2.0}),
         {{61, F * 17 / 16}, {59, F * 17 / 18}, {66, F * 17 / 12}, {72, 2 * F}}},
        {"steps of 100.1 cents within 15 cents and the odd limit 15",
         Step100_1,
         [](const CScaleDataset& D) { return ApproximateScale(D, 15.0, 15); },
         60,
         F,
         {Cents(16.0 / 15)},
         {{62, F * 256 / 225}}},
        // Equalize.
        {"just major equalized to 12",
         Major,
         [](const CScaleDataset& D) { return EqualizeScale(D, 12); },
         60,
         F,
         {200.0, 400.0, 500.0, 700.0, 900.0, 1100.0, 1200.0},
         {{64, Up(F, 700.0)}, {62, Up(F, 400.0)}, {67, 2 * F}}},
        {"150 cents equalized to 12: half a step goes up",
         [] {
             // 150 cents is 1.5 steps of 100, which rounds up to 2. Key 61 then sounds 200 cents,
             // and key 63, a period and a degree up, sounds 1400.
             return PlacedScale({150.0, 1200.0});
         },
         [](const CScaleDataset& D) { return EqualizeScale(D, 12); },
         60,
         F,
         {200.0, 1200.0},
         {{61, Up(F, 200.0)}, {63, Up(F, 1400.0)}}},
        {"a tritave scale equalized to 13",
         Tritave,
         [](const CScaleDataset& D) { return EqualizeScale(D, 13); },
         60,
         220.0,
         {146.30423083579902, 292.60846167159804, 438.9126925073971, 585.2169233431961,
          731.5211541789951, 877.8253850147942, 1024.1296158505932, 1316.7380775221911,
          1463.0423083579901, 1609.346539193789, 1755.6507700295883, Cents(3.0)},
         {{72, 660.0}, {68, Up(220.0, 1316.7380775221911)}}},
        // One degree.
        {"just major with degree 2 at 81/64",
         Major,
         [](const CScaleDataset& D) { return SetScaleDegree(D, 2, Interval("81/64")); },
         60,
         F,
         Ratios({9.0 / 8, 81.0 / 64, 4.0 / 3, 3.0 / 2, 5.0 / 3, 15.0 / 8, 2.0}),
         {{62, F * 81 / 64}, {55, F * 81 / 128}, {61, F * 9 / 8}, {63, F * 4 / 3}}},
        {"just major with its period at 1201.0 cents",
         Major,
         [](const CScaleDataset& D) { return SetScaleDegree(D, 7, Interval("1201.0")); },
         60,
         F,
         []
         {
             std::vector<double> vd = JustMajor();
             // Only the period moves. The other degrees keep their just ratios, so key 62, inside
             // the first period, still sounds 5/4.
             vd.back() = 1201.0;
             return vd;
         }(),
         {{67, Up(F, 1201.0)}, {53, Up(F, -1201.0)}, {62, F * 5 / 4}}},
        {"swapped keys with degree 1 at 150.0 cents",
         SwappedKeys,
         [](const CScaleDataset& D) { return SetScaleDegree(D, 1, Interval("150.0")); },
         60,
         F,
         {150.0, 100.0, 300.0, 400.0, 500.0, 600.0, 700.0, 800.0, 900.0, 1000.0, 1100.0, 1200.0},
         {{61, Up(F, 150.0)}, {62, Up(F, 100.0)}, {1, Up(F, -5850.0)}}},
        {"doubled keys with degree 2 at 210.0 cents",
         DoubledKeys,
         [](const CScaleDataset& D) { return SetScaleDegree(D, 2, Interval("210.0")); },
         60,
         F,
         {0.0, 210.0, 200.0, 400.0, 500.0, 500.0, 700.0, 700.0, 900.0, 900.0, 1100.0, 1200.0},
         {{62, Up(F, 210.0)}, {63, Up(F, 200.0)}, {61, F}}},
        {"just major with degree 0 on key 62 at 300 Hz",
         Major,
         [](const CScaleDataset& D) { return SetScaleBase(D, 62, 300.0); },
         60,
         300.0 * 5 / 6,
         FROM_SIXTH,
         {{62, 300.0}, {64, 375.0}, {69, 600.0}, {60, 250.0}}},
    };
    return s_vCases;
}

// Runs each worked row: the change must succeed with an empty message, its shape and sample keys
// must match, and its description and name must come through unchanged.
TEST(ScaleChangesTest, WorkedCases)
{
    for (const CChangeCase& Case : ChangeCases())
    {
        SCOPED_TRACE(Case.m_pszName);
        const CScaleDataset Dataset = Case.m_MakeDataset();
        const CChangeResult Result = Case.m_Change(Dataset);
        // ASSERT leaves the whole test on failure, so the rows after a failing change are not run.
        ASSERT_TRUE(Result.IsOk()) << Result.m_strError;
        EXPECT_EQ(Result.m_strError, "");
        const CScaleShape Shape = CScaleShape::FromDataset(Result.m_Dataset);
        EXPECT_TRUE(ShapeIs(Shape, Case.m_nBaseKey, Case.m_dBaseFreq, Case.m_vdDegrees));
        EXPECT_TRUE(KeysNear(Result.m_Dataset, Case.m_vKeys));
        // Compared with the input dataset rather than the row, so a change must keep whatever
        // SameDescription checks.
        EXPECT_TRUE(SameDescription(Result.m_Dataset, Dataset));
        EXPECT_EQ(Result.m_Dataset.m_strName, Dataset.m_strName);
    }
}

// The result is a dataset like any other: written as a tuning file and read
// back it plays the same keys, keyboard map and all.
TEST(ScaleChangesTest, ResultsWriteAndReadBack)
{
    for (const CChangeCase& Case : ChangeCases())
    {
        SCOPED_TRACE(Case.m_pszName);
        // IsOk is not checked here, because WorkedCases already requires every row to succeed.
        CScaleDataset Changed = Case.m_Change(Case.m_MakeDataset()).m_Dataset;
        std::ostringstream Output;
        // The written text stays in memory; the failure message comes from the changed dataset's
        // own error record.
        ASSERT_TRUE(WriteToStream(Changed, Output, 0, 200)) << Changed.m_Error.GetError();
        std::istringstream Input(Output.str());
        CLineReader Reader;
        CScaleDataset Read;
        // Read starts default-constructed, so every value compared below came from the written
        // text.
        ASSERT_EQ(ReadFromStream(Read, Input, Reader), 1) << Read.m_Error.GetError();
        EXPECT_TRUE(SameKeys(Read, Changed));
        // The map and loop size compare exactly, so the keyboard map must survive the file, not
        // only the sounding frequencies.
        EXPECT_EQ(Read.m_vnKeyMap, Changed.m_vnKeyMap);
        EXPECT_EQ(Read.m_nLoopSize, Changed.m_nLoopSize);
    }
}

// A scale without a recipe is found from its keys after each change. Where
// the keys no longer tell its shape, the change leaves the shape as a recipe,
// so that stretching 12-equal to 1202 cents and back to 1200 stretches the
// octave both times; where they do, nothing is added.
TEST(ScaleChangesTest, ShapeTheKeysNoLongerTellIsKeptAsARecipe)
{
    // Read from a file, so it starts with no recipe in m_lstEditorSpecifics, which the next line
    // requires.
    const CScaleDataset Plain = Equal12FromFile();
    ASSERT_TRUE(Plain.m_lstEditorSpecifics.empty());

    // From the keys alone, steps of 1202/12 cents would be one degree, so the stretch must leave a
    // recipe of 12 degrees in the dataset.
    const CChangeResult Stretched = StretchScale(Plain, Interval("1202.0"));
    ASSERT_TRUE(Stretched.IsOk()) << Stretched.m_strError;
    EXPECT_FALSE(Stretched.m_Dataset.m_lstEditorSpecifics.empty());
    // With the recipe, 1200 cents is taken as the new 12-degree octave rather than as a single new
    // step, so the keys come back to the plain file's.
    const CChangeResult Back = StretchScale(Stretched.m_Dataset, Interval("1200.0"));
    ASSERT_TRUE(Back.IsOk()) << Back.m_strError;
    EXPECT_TRUE(SameKeys(Back.m_Dataset, Plain));
    EXPECT_EQ(CScaleShape::FromDataset(Back.m_Dataset).GetDegreeCount(), 12);

    // Steps of 100 cents still tell 12 degrees in the octave, so a transposition adds no recipe.
    const CChangeResult Transposed = TransposeScale(Plain, Interval("3/2"));
    ASSERT_TRUE(Transposed.IsOk()) << Transposed.m_strError;
    EXPECT_TRUE(Transposed.m_Dataset.m_lstEditorSpecifics.empty());
}

// 19-equal with its keys' cents written to 10 significant digits, which the
// Scala export finds no period in: the octave stretches, every key moves by
// what the shape gives it and keeps the small offsets the file wrote.
TEST(ScaleChangesTest, KeysWrittenToTenDigitsStretchAsTheirOctave)
{
    // 19 equal steps written to ten significant digits. Stretching the octave by 2 cents moves
    // each key by 2/19 cents for each key of distance from key 60.
    const CScaleDataset Dataset = EqualFromFile(19, "%.10g");
    const CChangeResult Result = StretchScale(Dataset, Interval("1202.0"));
    ASSERT_TRUE(Result.IsOk()) << Result.m_strError;
    std::vector<std::pair<int, double>> vKeys;
    for (int k = 0; k < NOTE_COUNT; ++k)
        vKeys.emplace_back(k, KeyFreq(Dataset, k) * CentsToRatio(2.0 * (k - 60) / 19));
    EXPECT_TRUE(KeysNear(Result.m_Dataset, vKeys));
}

TEST(ScaleChangesTest, SettingADegreeChangesOnlyItsKeys)
{
    const CScaleDataset Dataset = Major();
    // Degree 4 of just major is 3/2; 40/27 lies a syntonic comma, 80/81, below it.
    const CChangeResult Result = SetScaleDegree(Dataset, 4, Interval("40/27"));
    ASSERT_TRUE(Result.IsOk()) << Result.m_strError;
    for (int k = 0; k < NOTE_COUNT; ++k)
    {
        const double dOff = Cents(KeyFreq(Result.m_Dataset, k) / KeyFreq(Dataset, k));
        // (k - 60 + 700) % 7 is the degree of key k. Adding 700, a multiple of 7, keeps the left
        // side positive down to key 0; in C++, % of a negative int gives a negative result. Key 57
        // gives 697 % 7 = 4.
        if ((k - 60 + 700) % 7 == 4)
            EXPECT_NEAR(dOff, Cents(40.0 / 27) - Cents(3.0 / 2), TOLERANCE_CENTS) << "key " << k;
        else
            EXPECT_NEAR(dOff, 0.0, 1e-9) << "key " << k;
    }
}

TEST(ScaleChangesTest, KeyboardMapStaysWhereKeysStillShareTheirNotes)
{
    // Each note of the swapped map has one key: the map stays.
    const CChangeResult Swapped = SetScaleDegree(SwappedKeys(), 1, Interval("150.0"));
    ASSERT_TRUE(Swapped.IsOk());
    EXPECT_EQ(Swapped.m_Dataset.m_nLoopSize, 12);
    EXPECT_EQ(Swapped.m_Dataset.m_vnKeyMap, SwappedKeys().m_vnKeyMap);
    // m_vdFreq is indexed by note, not key: note 62, which key 61 plays, now lies 150 cents above
    // F.
    EXPECT_NEAR(Cents(Swapped.m_Dataset.m_vdFreq[62] / F), 150.0, TOLERANCE_CENTS);

    // A transposition moves keys sharing a note together: the map stays.
    const CChangeResult Transposed = TransposeScale(DoubledKeys(), Interval("3/2"));
    ASSERT_TRUE(Transposed.IsOk());
    EXPECT_EQ(Transposed.m_Dataset.m_nLoopSize, 12);
    // Keys 60 and 61 both play note 60 and both move by 3/2, so one note still serves both.
    EXPECT_EQ(Transposed.m_Dataset.m_vnKeyMap, DoubledKeys().m_vnKeyMap);

    // Keys 62 and 63 share note 62 but now sound apart: the keys lie flat.
    const CChangeResult Doubled = SetScaleDegree(DoubledKeys(), 2, Interval("210.0"));
    ASSERT_TRUE(Doubled.IsOk());
    // A loop size of 0, with MapKeyboardNote giving each key itself, means every key plays its own
    // note.
    EXPECT_EQ(Doubled.m_Dataset.m_nLoopSize, 0);
    for (int k = 0; k < NOTE_COUNT; ++k)
        EXPECT_EQ(Doubled.m_Dataset.MapKeyboardNote(k), k);
}

TEST(ScaleChangesTest, NothingToChangeGivesTheDatasetItself)
{
    const CScaleDataset Dataset = Major();
    // Whole datasets compare exactly, so rotating by 0 and transposing by 1/1 must not round any
    // frequency at all.
    EXPECT_EQ(RotateScale(Dataset, 0).m_Dataset, Dataset);
    EXPECT_EQ(TransposeScale(Dataset, Interval("1/1")).m_Dataset, Dataset);
}

TEST(ScaleChangesTest, KeysThatPlayNothingStayAsTheyAre)
{
    CScaleDataset Dataset;
    // A default dataset with note 5 set to NaN. The transpose must leave it NaN while key 69
    // doubles to 880 Hz.
    Dataset.m_vdFreq[5] = std::numeric_limits<double>::quiet_NaN();
    const CChangeResult Result = TransposeScale(Dataset, Interval("2/1"));
    ASSERT_TRUE(Result.IsOk()) << Result.m_strError;
    EXPECT_TRUE(std::isnan(Result.m_Dataset.m_vdFreq[5]));
    EXPECT_NEAR(KeyFreq(Result.m_Dataset, 69), 880.0, 1e-9);
    // The refusal names the silent key itself.
    EXPECT_EQ(RetuneScale(Dataset, 5, 440.0).m_strError,
              "Key 5 plays nothing, so it cannot be tuned to a frequency.");
}

// A change expected to fail, with the exact message it must give.
struct CRefusal
{
    const char* m_pszName;
    std::function<CScaleDataset()> m_MakeDataset;
    std::function<CChangeResult(const CScaleDataset&)> m_Change;
    const char* m_pszError;
};

TEST(ScaleChangesTest, RefusedChangesSayWhy)
{
    // Some rows share a message form: degrees 8 and 0 of the seven-degree scale get the same text,
    // key 128 and key -1 the same wording, and 0 Hz and infinity the same frequency text. Cents in
    // the messages are printed to three decimals, such as 5.000 and 600.000.
    const std::vector<CRefusal> vCases = {
        {"transposed beyond the largest double", Equal12,
         [](const CScaleDataset& D) { return TransposeScale(D, Interval("1214400.0")); },
         "Key 108 would leave the range of frequencies a tuning file can hold."},
        // An octave of 12 degrees stretched to 12 times 20000 cents: key 121
        // would lie 61 times 20000 cents above key 60.
        {"stretched beyond the largest double", Equal12,
         [](const CScaleDataset& D) { return StretchScale(D, Interval("240000.0")); },
         "Key 121 would leave the range of frequencies a tuning file can hold."},
        {"retuned key 128", Equal12,
         [](const CScaleDataset& D) { return RetuneScale(D, 128, 440.0); },
         "Key 128 does not exist: keys are numbered 0 to 127."},
        {"retuned to 0 Hz", Equal12, [](const CScaleDataset& D) { return RetuneScale(D, 60, 0.0); },
         "A frequency must be a number of Hz above 0 that a tuning file can hold."},
        {"stretched to the unison", Major,
         [](const CScaleDataset& D) { return StretchScale(D, Interval("0.0")); },
         "The new period is 0.000 cents: a period must lie above or below the unison."},
        {"a unison period stretched", [] { return PlacedScale({0.0}); },
         [](const CScaleDataset& D) { return StretchScale(D, Interval("2/1")); },
         "The period is 0.000 cents: a scale needs a period above or below the unison for this "
         "change."},
        {"approximated beyond the odd limit", Equal12,
         [](const CScaleDataset& D) { return ApproximateScale(D, 5.0, 5); },
         "No ratio within the odd limit 5 lies within 5.000 cents of degree 1 (100.000 cents)."},
        // No ratio of odd numbers up to 15 lies between 585 and 615 cents:
        // 7/5 is 582.512, 10/7 617.488.
        {"12 equal steps approximated within the odd limit 15", Equal12,
         [](const CScaleDataset& D) { return ApproximateScale(D, 15.0, 15); },
         "No ratio within the odd limit 15 lies within 15.000 cents of degree 6 (600.000 cents)."},
        {"approximated within 0 cents", Equal12,
         [](const CScaleDataset& D) { return ApproximateScale(D, 0.0, 0); },
         "The tolerance must be a number of cents above 0."},
        {"approximated within an odd limit of 1001", Equal12,
         [](const CScaleDataset& D) { return ApproximateScale(D, 5.0, 1001); },
         "The odd limit must lie between 1 and 999 (0 for none)."},
        // Within 20 cents of a step of 13 cents lies 1/1 itself.
        {"a period of one step approximated to the unison", [] { return PlacedScale({13.0}); },
         [](const CScaleDataset& D) { return ApproximateScale(D, 20.0, 0); },
         "Degree 1 is the period (13.000 cents): it would become 1/1, which leaves the scale no "
         "period."},
        {"the period set to the unison", Major,
         [](const CScaleDataset& D) { return SetScaleDegree(D, 7, Interval("1/1")); },
         "Degree 7 is the period (1200.000 cents): it would become 1/1, which leaves the scale no "
         "period."},
        {"equalized to 0 steps", Major, [](const CScaleDataset& D) { return EqualizeScale(D, 0); },
         "The number of equal steps must be at least 1."},
        {"degree 8 of 7 set", Major,
         [](const CScaleDataset& D) { return SetScaleDegree(D, 8, Interval("2/1")); },
         "Degree 8 does not exist: the scale has degrees 1 to 7 above its degree 0, which stays "
         "1/1 (move it by placing the scale)."},
        {"degree 0 set", Major,
         [](const CScaleDataset& D) { return SetScaleDegree(D, 0, Interval("2/1")); },
         "Degree 0 does not exist: the scale has degrees 1 to 7 above its degree 0, which stays "
         "1/1 (move it by placing the scale)."},
        {"placed on key -1", Major,
         [](const CScaleDataset& D) { return SetScaleBase(D, -1, 300.0); },
         "Key -1 does not exist: keys are numbered 0 to 127."},
        {"placed at an infinite frequency", Major,
         [](const CScaleDataset& D)
         { return SetScaleBase(D, 60, std::numeric_limits<double>::infinity()); },
         "A frequency must be a number of Hz above 0 that a tuning file can hold."},
    };
    // EXPECT rather than ASSERT, so every row runs and each wrong message is reported under its
    // SCOPED_TRACE name.
    for (const CRefusal& Case : vCases)
    {
        SCOPED_TRACE(Case.m_pszName);
        const CChangeResult Result = Case.m_Change(Case.m_MakeDataset());
        EXPECT_FALSE(Result.IsOk());
        EXPECT_EQ(Result.m_strError, Case.m_pszError);
    }
}
} // namespace
} // namespace quenbar::test
