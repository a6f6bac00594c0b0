// The period a Scala file is written with: the one a musician knows the scale
// by (its recipe, or the octave its keys repeat in), as long as the pair gives
// every key back; else the smallest period the keys repeat by exactly.

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <fstream>
#include <functional>
#include <list>
#include <string>
#include <vector>

#include "ScaleFileTestTools.h"
#include "makescale/CScaleRecipe.h"
#include "makescale/CScaleShape.h"
#include "scala/Scala.h"
#include "scale/ExactTuning.h"
#include "scalefile/ScaleFile.h"

namespace quenbar::test
{
namespace
{
// A scale written as a tuning file and read back, as a musician opens one.
CScaleDataset ThroughTuningFile(const CScaleDataset& Dataset, const std::string& strPath)
{
    std::list<CScaleDataset> lstOne{Dataset};
    const CScaleFileWriteResult Written = WriteScaleFile(strPath, EScaleFileKind::TUN, lstOne);
    EXPECT_TRUE(Written.m_bOk) << Written.m_strError;
    CScaleFileReadResult Read = ReadScaleFile(strPath, EScaleFileKind::TUN);
    EXPECT_TRUE(Read.m_bOk && Read.m_lstDatasets.size() == 1) << Read.m_strError;
    return Read.m_lstDatasets.empty() ? CScaleDataset() : Read.m_lstDatasets.front();
}

CScaleDataset FromRecipe(const std::function<void(CScaleRecipe&)>& fnFill)
{
    CScaleRecipe Recipe;
    fnFill(Recipe);
    const CMadeScale Made = Recipe.Make();
    EXPECT_TRUE(Made.m_bOk) << Made.m_strError;
    return Made.m_Dataset;
}

// 12-equal whose keys another program wrote to 4 decimals of a cent, each a
// few hundred-thousandths off: they repeat by an octave for the Scale window
// (within a thousandth of a cent), but by no period within the export's
// tolerance.
CScaleDataset RoughTwelveEqual()
{
    std::array<double, NOTE_COUNT> adCents{};
    for (int nKey = 0; nKey < NOTE_COUNT; ++nKey)
    {
        const double dJitter = ((nKey * 7) % 11 - 5) * 1e-5;
        adCents[static_cast<std::size_t>(nKey)] = std::round((100.0 * nKey + dJitter) * 1e4) / 1e4;
    }
    CScaleDataset Dataset;
    Dataset.m_strName = "Rough 12-equal";
    SetExactTuning(Dataset, adCents, NOTE0_FREQ);
    return Dataset;
}

struct CPeriodCase
{
    const char* m_pszName;
    std::function<CScaleDataset(const CScratchDir&)> m_MakeDataset;
    int m_nDegrees;
    /// The period in keys, 0 for none.
    int m_nPeriod;
    /// The key on degree 0.
    int m_nReferenceKey;
    /// The last pitch line, the period, when the case names it.
    const char* m_pszPeriodLine;
    double m_dPeriodCents;
};

const std::vector<CPeriodCase>& PeriodCases()
{
    static const std::vector<CPeriodCase> s_vCases = {
        {"13 equal steps of the tritave, from their recipe",
         [](const CScratchDir& Dir)
         {
             return ThroughTuningFile(FromRecipe(
                                          [](CScaleRecipe& R)
                                          {
                                              R.m_eGenerator = EGenerator::EQUAL;
                                              R.m_nSteps = 13;
                                              R.m_strPeriod = "3/1";
                                          }),
                                      Dir.Path("bp.tun"));
         },
         13, 13, 60, "3/1", 1200.0 * std::log2(3.0)},
        {"12-equal from a plain tuning file",
         [](const CScratchDir& Dir)
         {
             CScaleDataset Dataset;
             Dataset.m_strName = "12-equal";
             return ThroughTuningFile(Dataset, Dir.Path("twelve.tun"));
         },
         12, 12, 60, "1200.000000", 1200.0},
        {"12-equal from a tuning file of whole cents, as another program writes it",
         [](const CScratchDir& Dir)
         {
             const std::string strPath = Dir.Path("cents.tun");
             std::ofstream File(strPath);
             File << "[Tuning]\n";
             for (int nKey = 0; nKey < NOTE_COUNT; ++nKey)
                 File << "Note " << nKey << " = " << 100 * nKey << "\n";
             File.close();
             CScaleFileReadResult Read = ReadScaleFile(strPath, EScaleFileKind::TUN);
             EXPECT_TRUE(Read.m_bOk && Read.m_lstDatasets.size() == 1) << Read.m_strError;
             return Read.m_lstDatasets.empty() ? CScaleDataset() : Read.m_lstDatasets.front();
         },
         12, 12, 60, "1200.000000", 1200.0},
        {"harmonics 8 to 16 placed on key 69, from their recipe",
         [](const CScratchDir& Dir)
         {
             return ThroughTuningFile(FromRecipe(
                                          [](CScaleRecipe& R)
                                          {
                                              R.m_eGenerator = EGenerator::HARMONICS;
                                              R.m_nLow = 8;
                                              R.m_nHigh = 16;
                                              R.m_nBaseKey = 69;
                                              R.m_dBaseFreq = 440.0;
                                          }),
                                      Dir.Path("otonal.tun"));
         },
         8, 8, 69, "2/1", 1200.0},
        {"an octave of steps to 4 decimals, which the export falls back from",
         [](const CScratchDir&) { return RoughTwelveEqual(); }, 127, 0, 0, nullptr, 0.0},
    };
    return s_vCases;
}

// One case in a function of its own, so that a case that stops at an
// ASSERT leaves the cases after it to run and report.
void CheckPeriodCase(const CScratchDir& Dir, const CPeriodCase& Case)
{
    std::list<CScaleDataset> lstOne{Case.m_MakeDataset(Dir)};
    const std::string strPath = Dir.Path("out.scl");
    CScaleFileWriteOptions Options;
    Options.m_fnScalaDegrees = CScaleShape::ScalaDegreesOf;
    const CScaleFileWriteResult Result =
        WriteScaleFile(strPath, EScaleFileKind::SCL, lstOne, Options);
    ASSERT_TRUE(Result.m_bOk) << Result.m_strError;
    EXPECT_TRUE(Result.m_vstrNotes.empty()) << Result.m_vstrNotes.front();
    EXPECT_EQ(Result.m_nDegrees, Case.m_nDegrees);
    EXPECT_EQ(Result.m_nPeriod, Case.m_nPeriod);

    CScalaScale Scale;
    ASSERT_EQ(Scale.ReadFromFile(strPath), 1) << Scale.m_Error.GetError();
    ASSERT_EQ(Scale.GetNoteCount(), Case.m_nDegrees);
    if (Case.m_pszPeriodLine != nullptr)
    {
        EXPECT_NEAR(Scale.GetPeriodCents(), Case.m_dPeriodCents, 1e-9);
    }
    CKeyboardMapping Mapping;
    ASSERT_EQ(Mapping.ReadFromFile(Result.m_strMappingPath), 1) << Mapping.m_Error.GetError();
    EXPECT_EQ(Mapping.m_nReferenceNote, Case.m_nReferenceKey);

    // The pitch line of the period, as written.
    std::ifstream Stream(strPath);
    std::string strLine;
    std::string strLast;
    while (std::getline(Stream, strLine))
    {
        if (!strLine.empty() && strLine.back() == '\r')
            strLine.pop_back();
        if (!strLine.empty())
            strLast = strLine;
    }
    if (Case.m_pszPeriodLine != nullptr)
    {
        EXPECT_EQ(strLast, Case.m_pszPeriodLine);
    }

    // Every key the pair plays is the key it was written from.
    const CScaleFileReadResult Read = ReadScaleFile(strPath, EScaleFileKind::SCL, Mapping);
    ASSERT_TRUE(Read.m_bOk) << Read.m_strError;
    const std::vector<double> vdWritten = CScalaExport::PlayedFrequencies(lstOne.front());
    const std::vector<double> vdRead = CScalaExport::PlayedFrequencies(Read.m_lstDatasets.front());
    for (std::size_t i = 0; i < vdWritten.size(); ++i)
        EXPECT_NEAR(1200.0 * std::log2(vdRead[i] / vdWritten[i]), 0.0, EXPORT_TOLERANCE_CENTS)
            << "key " << i;
}

TEST(ScalaPeriodTest, ScalaFilesShowThePeriodAMusicianKnows)
{
    const CScratchDir Dir;
    for (const CPeriodCase& Case : PeriodCases())
    {
        SCOPED_TRACE(Case.m_pszName);
        CheckPeriodCase(Dir, Case);
    }
}
} // namespace
} // namespace quenbar::test
