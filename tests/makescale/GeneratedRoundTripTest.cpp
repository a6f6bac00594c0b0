// Every kind of generated scale, written as a tuning file, a multiple-scale
// file and a Scala scale with its keyboard mapping, reads back with the same
// 128 frequencies, and the tuning and multiple-scale files give the recipe back.

#include <cmath>
#include <sstream>

#include <gtest/gtest.h>

#include "makescale/CScaleRecipe.h"
#include "scala/CKeyboardMapping.h"
#include "scala/CScalaExport.h"
#include "scala/CScalaScale.h"
#include "scala/ScalaImport.h"
#include "tunfile/CLineReader.h"
#include "tunfile/CScaleCollection.h"
#include "tunfile/DatasetFile.h"
#include "tunfile/FormatRules.h"

namespace quenbar::test
{
namespace
{
std::vector<CScaleRecipe> Recipes()
{
    std::vector<CScaleRecipe> vRecipes;
    const auto Add = [&vRecipes](EGenerator eGenerator, auto Fill)
    {
        CScaleRecipe Recipe;
        Recipe.m_eGenerator = eGenerator;
        Fill(Recipe);
        vRecipes.push_back(Recipe);
    };
    Add(EGenerator::EQUAL, [](CScaleRecipe& R) { R.m_nSteps = 19; });
    Add(EGenerator::EQUAL, [](CScaleRecipe& R) { R.m_nSteps = 1; });
    Add(EGenerator::EQUAL,
        [](CScaleRecipe& R)
        {
            R.m_nSteps = 13;
            R.m_strPeriod = "3/1";
            R.m_nReferenceKey = 69;
            R.m_dReferenceFreq = 440.0;
        });
    Add(EGenerator::EQUAL,
        [](CScaleRecipe& R)
        {
            R.m_strStep = "88.0";
            R.m_strPeriod = "";
            R.m_nBaseKey = 0;
            R.m_dBaseFreq = 20.0;
        });
    Add(EGenerator::EQUAL,
        [](CScaleRecipe& R)
        {
            R.m_strStep = "88.0";
            R.m_strPeriod = "2/1";
        });
    Add(EGenerator::INTERVALS,
        [](CScaleRecipe& R) { R.m_strIntervals = "9/8 5/4 4/3 3/2 5/3 15/8 2/1"; });
    Add(EGenerator::INTERVALS, [](CScaleRecipe& R) { R.m_strIntervals = "5/4 9/8 650.0 3/2"; });
    Add(EGenerator::HARMONICS,
        [](CScaleRecipe& R)
        {
            R.m_nLow = 8;
            R.m_nHigh = 16;
        });
    Add(EGenerator::SUBHARMONICS,
        [](CScaleRecipe& R)
        {
            R.m_nLow = 6;
            R.m_nHigh = 12;
            R.m_nBaseKey = 127;
            R.m_dBaseFreq = 3000.0;
        });
    Add(EGenerator::HARMONICS,
        [](CScaleRecipe& R)
        {
            R.m_nLow = 1;
            R.m_nHigh = 200;
            R.m_nBaseKey = 0;
            R.m_dBaseFreq = 55.0;
        });
    Add(EGenerator::RANK2,
        [](CScaleRecipe& R)
        {
            R.m_strGenerator = "696.578";
            R.m_nUp = 8;
            R.m_nDown = 3;
        });
    Add(EGenerator::RANK2,
        [](CScaleRecipe& R)
        {
            R.m_strGenerator = "3/1";
            R.m_strPeriod = "1\\2<5>";
            R.m_nUp = 3;
            R.m_nDown = 3;
        });
    for (const char* pszPreset : {"pythagorean", "meantone-2/7", "werckmeister3", "young"})
        Add(EGenerator::PRESET, [pszPreset](CScaleRecipe& R) { R.m_strPreset = pszPreset; });
    return vRecipes;
}

::testing::AssertionResult SameKeys(const CScaleDataset& Read, const CScaleDataset& Made,
                                    double dToleranceCents)
{
    for (int nKey = 0; nKey < 128; ++nKey)
    {
        const double dRead = Read.m_vdFreq.at(static_cast<std::size_t>(Read.MapKeyboardNote(nKey)));
        const double dMade = Made.m_vdFreq.at(static_cast<std::size_t>(nKey));
        if (!(std::fabs(1200.0 * std::log2(dRead / dMade)) <= dToleranceCents))
            return ::testing::AssertionFailure()
                   << "key " << nKey << " reads back as " << dRead << " Hz, not " << dMade;
    }
    return ::testing::AssertionSuccess();
}

TEST(GeneratedRoundTripTest, TuningFileGivesTheSameKeys)
{
    for (const CScaleRecipe& Recipe : Recipes())
    {
        CMadeScale Made = Recipe.Make();
        ASSERT_TRUE(Made.m_bOk) << Made.m_strError;
        SCOPED_TRACE(Made.m_Dataset.m_strName);
        std::ostringstream Output;
        ASSERT_TRUE(WriteToStream(Made.m_Dataset, Output, FORMAT_VERSION_0, FORMAT_VERSION_2))
            << Made.m_Dataset.m_Error.GetError();
        std::istringstream Input(Output.str());
        CLineReader Reader;
        CScaleDataset Read;
        ASSERT_EQ(ReadFromStream(Read, Input, Reader), 1) << Read.m_Error.GetError();
        EXPECT_EQ(Read.m_vdFreq, Made.m_Dataset.m_vdFreq);
        EXPECT_EQ(Read.m_strName, Made.m_Dataset.m_strName);
        EXPECT_EQ(Read.m_strDescription, Made.m_Dataset.m_strDescription);
        EXPECT_EQ(CScaleRecipe::ReadFrom(Read), Recipe);
    }
}

TEST(GeneratedRoundTripTest, MultipleScaleFileGivesTheSameKeys)
{
    CScaleCollection Saved;
    for (const CScaleRecipe& Recipe : Recipes())
        Saved.m_lstDatasets.push_back(Recipe.Make().m_Dataset);
    std::ostringstream Output;
    ASSERT_TRUE(Saved.WriteToStream(Output, FORMAT_VERSION_0, FORMAT_VERSION_2))
        << Saved.m_Error.GetError();
    CScaleCollection Opened;
    std::istringstream Input(Output.str());
    CLineReader Reader;
    ASSERT_EQ(Opened.ReadFromStream(Input, Reader), static_cast<int>(Recipes().size()))
        << Opened.m_Error.GetError();
    auto itOpened = Opened.m_lstDatasets.begin();
    for (const CScaleDataset& Made : Saved.m_lstDatasets)
    {
        SCOPED_TRACE(Made.m_strName);
        EXPECT_EQ(itOpened->m_vdFreq, Made.m_vdFreq);
        EXPECT_EQ(itOpened->m_strName, Made.m_strName);
        const std::optional<CScaleRecipe> Recipe = CScaleRecipe::ReadFrom(*itOpened);
        ASSERT_TRUE(Recipe);
        EXPECT_EQ(*Recipe, CScaleRecipe::ReadFrom(Made));
        EXPECT_TRUE(Recipe->Describes(*itOpened));
        ++itOpened;
    }
}

TEST(GeneratedRoundTripTest, ScalaScaleAndMappingGiveTheSameKeys)
{
    for (const CScaleRecipe& Recipe : Recipes())
    {
        const CMadeScale Made = Recipe.Make();
        SCOPED_TRACE(Made.m_Dataset.m_strName);
        CScalaExport Export;
        ASSERT_TRUE(Export.Build(Made.m_Dataset, "test")) << Export.m_Error.GetError();
        EXPECT_TRUE(Export.m_vnLostKeys.empty()) << Export.LostKeysText();
        CScalaScale Scale;
        CKeyboardMapping Mapping;
        ASSERT_EQ(Scale.ReadFromText(Export.m_strScaleText), 1) << Scale.m_Error.GetError();
        ASSERT_EQ(Mapping.ReadFromText(Export.m_strMappingText), 1) << Mapping.m_Error.GetError();
        CScaleDataset Imported;
        ASSERT_TRUE(BuildScalaDataset(Scale, Mapping, "", Imported)) << Imported.m_Error.GetError();
        EXPECT_TRUE(SameKeys(Imported, Made.m_Dataset, EXPORT_TOLERANCE_CENTS));
    }
}
} // namespace
} // namespace quenbar::test
