#pragma once
// Scales the tests of the scale changes start from, made key by key without
// the code under test, and the checks they share.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "changescale/KeyRetuning.h"
#include "makescale/CScaleShape.h"
#include "scale/CDescriptiveField.h"
#include "scale/CScaleDataset.h"
#include "scale/TuningMath.h"
#include "tunfile/CLineReader.h"
#include "tunfile/DatasetFile.h"

namespace quenbar::test
{
inline constexpr double MIDDLE_C = 261.6255653;
inline constexpr double TOLERANCE_CENTS = 1e-6;

inline double Cents(double dRatio)
{
    return 1200.0 * std::log2(dRatio);
}

/// Cents of degree d of a period given as degrees 1..N, whole periods added.
inline double DegreeCents(const std::vector<double>& vdDegrees, long long nDegree)
{
    const long long nCount = static_cast<long long>(vdDegrees.size());
    long long nPeriods = nDegree / nCount;
    long long nWithin = nDegree % nCount;
    if (nWithin < 0)
    {
        nWithin += nCount;
        --nPeriods;
    }
    return static_cast<double>(nPeriods) * vdDegrees.back() +
           (nWithin == 0 ? 0.0 : vdDegrees[static_cast<std::size_t>(nWithin - 1)]);
}

/// A dataset whose key k (on note k) sounds vdDegrees placed with degree 0 on
/// nBaseKey at dBaseFreq, each within rounding. A few descriptive fields and channels are set, so
/// that the changes can be seen to keep them.
inline CScaleDataset PlacedScale(const std::vector<double>& vdDegrees, int nBaseKey = 60,
                                 double dBaseFreq = MIDDLE_C)
{
    CScaleDataset Dataset;
    for (int k = 0; k < NOTE_COUNT; ++k)
        Dataset.m_vdFreq[static_cast<std::size_t>(k)] =
            dBaseFreq * std::exp2(DegreeCents(vdDegrees, k - nBaseKey) / 1200.0);
    // With the formulas of an exact tuning, as a tuning file read back has them.
    SetExactFrequencies(Dataset, Dataset.m_vdFreq);
    Dataset.m_strName = "Test scale";
    Dataset.m_strAuthor = "A. Tuner";
    Dataset.m_lstKeyword = {"just", "test"};
    Dataset.m_strEditorSpecs = "kept";
    Dataset.SetChannelAssignment("1-4,9");
    return Dataset;
}

/// Just major: 9/8 5/4 4/3 3/2 5/3 15/8 2/1.
inline std::vector<double> JustMajor()
{
    return {Cents(9.0 / 8), Cents(5.0 / 4),  Cents(4.0 / 3), Cents(3.0 / 2),
            Cents(5.0 / 3), Cents(15.0 / 8), 1200.0};
}

/// A just scale of 13 degrees in the period 3/1.
inline std::vector<double> JustTritave()
{
    return {Cents(27.0 / 25), Cents(25.0 / 21), Cents(9.0 / 7),  Cents(7.0 / 5),
            Cents(75.0 / 49), Cents(5.0 / 3),   Cents(9.0 / 5),  Cents(15.0 / 7),
            Cents(7.0 / 3),   Cents(63.0 / 25), Cents(25.0 / 9), Cents(3.0)};
}

/// Just chromatic: 16/15 9/8 6/5 5/4 4/3 45/32 3/2 8/5 5/3 9/5 15/8 2/1.
inline std::vector<double> JustChromatic()
{
    return {Cents(16.0 / 15), Cents(9.0 / 8),   Cents(6.0 / 5),  Cents(5.0 / 4),
            Cents(4.0 / 3),   Cents(45.0 / 32), Cents(3.0 / 2),  Cents(8.0 / 5),
            Cents(5.0 / 3),   Cents(9.0 / 5),   Cents(15.0 / 8), 1200.0};
}

/// Every degree times dPeriod / the period, so that the period becomes dPeriod.
inline std::vector<double> Stretched(std::vector<double> vdDegrees, double dPeriod)
{
    const double dFactor = dPeriod / vdDegrees.back();
    for (double& dCents : vdDegrees)
        dCents *= dFactor;
    return vdDegrees;
}

/// Keys that repeat by no period: every step a little wider than the last.
inline CScaleDataset UnevenKeys()
{
    CScaleDataset Dataset = PlacedScale({100.0});
    double dCents = 0.0;
    for (int k = 0; k < NOTE_COUNT; ++k)
    {
        Dataset.m_vdFreq[static_cast<std::size_t>(k)] = 20.0 * std::exp2(dCents / 1200.0);
        dCents += 50.0 + 0.5 * k;
    }
    SetExactFrequencies(Dataset, Dataset.m_vdFreq);
    return Dataset;
}

/// A dataset read from the text of a tuning file, failing the test when it
/// does not read.
inline CScaleDataset ReadTuningText(const std::string& strText)
{
    std::istringstream Input(strText);
    CLineReader Reader;
    CScaleDataset Dataset;
    EXPECT_EQ(ReadFromStream(Dataset, Input, Reader), 1) << Dataset.m_Error.GetError();
    return Dataset;
}

/// 12-equal with A at 432 Hz as a plain tuning file holds it, no recipe:
/// note 0 of that grid as BaseFreq, to 10 digits, and the octave above it,
/// which the reader repeats up the keys.
inline CScaleDataset Equal12FromFile()
{
    return ReadTuningText("[Scale Begin]\nFormat = \"Orvelia-TUN\"\nFormatVersion = 200\n"
                          "[Info]\nName = \"Twelve from a file\"\n"
                          "[Exact Tuning]\nBaseFreq = 8.027148026\n"
                          "Note 0 = 0\nNote 12 = 1200\n[Scale End]\n");
}

/// The frequency key 60 of Equal12FromFile plays: five octaves above its
/// BaseFreq, 432 Hz 900 cents down within the file's 10 digits.
inline constexpr double C_OF_A432 = 8.027148026 * 32;

/// nDivisions equal steps of the octave, A at 440 Hz, as another program
/// writes them: the cents of all 128 keys above 8.1758 Hz as pszFormat gives
/// them ("%.6f": to 6 decimals, "%.10g": to 10 significant digits).
inline CScaleDataset EqualFromFile(int nDivisions, const char* pszFormat = "%.6f")
{
    std::string strText = "[Scale Begin]\nFormat = \"Orvelia-TUN\"\nFormatVersion = 200\n"
                          "[Exact Tuning]\n";
    for (int k = 0; k < NOTE_COUNT; ++k)
    {
        const double dCents =
            1200.0 * (k - 69) / nDivisions + 1200.0 * std::log2(440.0 / NOTE0_FREQ);
        char szLine[80];
        char szCents[40];
        std::snprintf(szCents, sizeof szCents, pszFormat, dCents);
        std::snprintf(szLine, sizeof szLine, "Note %d = %s\n", k, szCents);
        strText += szLine;
    }
    return ReadTuningText(strText + "[Scale End]\n");
}

/// The frequency key nKey plays through the keyboard map.
inline double KeyFreq(const CScaleDataset& Dataset, int nKey)
{
    return Dataset.m_vdFreq[static_cast<std::size_t>(Dataset.MapKeyboardNote(nKey))];
}

inline ::testing::AssertionResult KeysNear(const CScaleDataset& Got,
                                           const std::vector<std::pair<int, double>>& vKeys)
{
    for (const auto& [nKey, dFreq] : vKeys)
    {
        const double dOff = Cents(KeyFreq(Got, nKey) / dFreq);
        if (!(std::fabs(dOff) <= TOLERANCE_CENTS))
            return ::testing::AssertionFailure()
                   << "key " << nKey << " sounds " << KeyFreq(Got, nKey) << " Hz, expected "
                   << dFreq << " (" << dOff << " cents off)";
    }
    return ::testing::AssertionSuccess();
}

/// Every key of Got within the tolerance of the same key of Want.
inline ::testing::AssertionResult SameKeys(const CScaleDataset& Got, const CScaleDataset& Want)
{
    std::vector<std::pair<int, double>> vKeys;
    for (int k = 0; k < NOTE_COUNT; ++k)
        vKeys.emplace_back(k, KeyFreq(Want, k));
    return KeysNear(Got, vKeys);
}

inline ::testing::AssertionResult ShapeIs(const CScaleShape& Shape, int nBaseKey, double dBaseFreq,
                                          const std::vector<double>& vdDegrees)
{
    if (Shape.m_Placement.m_nBaseKey != nBaseKey)
        return ::testing::AssertionFailure()
               << "degree 0 on key " << Shape.m_Placement.m_nBaseKey << ", expected " << nBaseKey;
    if (!(std::fabs(Cents(Shape.m_Placement.m_dBaseFreq / dBaseFreq)) <= TOLERANCE_CENTS))
        return ::testing::AssertionFailure()
               << "degree 0 at " << Shape.m_Placement.m_dBaseFreq << " Hz, expected " << dBaseFreq;
    if (Shape.GetDegreeCount() != static_cast<int>(vdDegrees.size()))
        return ::testing::AssertionFailure()
               << Shape.GetDegreeCount() << " degrees, expected " << vdDegrees.size();
    for (std::size_t i = 0; i < vdDegrees.size(); ++i)
    {
        const double dGot = Shape.m_Scale.m_vDegrees[i].m_dCents;
        if (!(std::fabs(dGot - vdDegrees[i]) <= TOLERANCE_CENTS))
            return ::testing::AssertionFailure()
                   << "degree " << i + 1 << " is " << dGot << " cents, expected " << vdDegrees[i];
    }
    return ::testing::AssertionSuccess();
}

/// Name, channels and every descriptive field the same.
inline ::testing::AssertionResult SameDescription(const CScaleDataset& Got,
                                                  const CScaleDataset& Want)
{
    for (const CDescriptiveField& Field : DESCRIPTIVE_FIELDS)
    {
        const bool bSame = Field.IsList() ? Got.*Field.m_plstTexts == Want.*Field.m_plstTexts
                                          : Got.*Field.m_pstrText == Want.*Field.m_pstrText;
        if (!bSame)
            return ::testing::AssertionFailure() << Field.m_pszKeyName << " changed";
    }
    if (Got.GetChannelAssignmentText() != Want.GetChannelAssignmentText())
        return ::testing::AssertionFailure() << "channels " << Got.GetChannelAssignmentText()
                                             << ", expected " << Want.GetChannelAssignmentText();
    return ::testing::AssertionSuccess();
}
} // namespace quenbar::test
