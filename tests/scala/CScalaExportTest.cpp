// Export to a Scala scale and keyboard mapping: whatever is exported imports
// back to the same 128 frequencies, over a table of scales and over every scale
// of the test corpus; the period found; the texts of two small cases.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <string>
#include <vector>

#include <unistd.h>

#include "scala/CKeyboardMapping.h"
#include "scala/CScalaExport.h"
#include "scala/CScalaScale.h"
#include "scala/ScalaImport.h"
#include "scale/CScaleDataset.h"
#include "scale/TuningMath.h"
#include "tests/support/CTempFolder.h"
#include "tests/support/FileBytes.h"
#include "tunfile/CScaleCollection.h"

namespace quenbar
{
namespace
{
namespace fs = std::filesystem;

// Whether some key lies within 2^10 of the largest or the smallest normal
// double, where the cents arithmetic of an import may step outside the range.
bool AtTheEdgeOfDoubles(const std::vector<double>& vdFreq)
{
    return std::any_of(vdFreq.begin(), vdFreq.end(),
                       [](double dFreq)
                       {
                           return dFreq > std::numeric_limits<double>::max() / 1024 ||
                                  dFreq < std::numeric_limits<double>::min() * 1024;
                       });
}

// Exports, imports the pair and compares every key with what it played. Keys
// may be lost only at the edge of the range of doubles, and then by name.
::testing::AssertionResult ExportsAndImportsBack(const CScaleDataset& Dataset, int nPeriod = -1)
{
    CScalaExport Export;
    if (!Export.Build(Dataset, "test"))
        return ::testing::AssertionFailure() << "refused: " << Export.m_Error.GetError();
    const std::vector<double> vdPlayed = CScalaExport::PlayedFrequencies(Dataset);
    if (!Export.m_vnLostKeys.empty() && !AtTheEdgeOfDoubles(vdPlayed))
        return ::testing::AssertionFailure() << Export.LostKeysText();
    if (nPeriod >= 0 && Export.m_nPeriod != nPeriod)
        return ::testing::AssertionFailure()
               << "period " << Export.m_nPeriod << " instead of " << nPeriod;
    CScalaScale Scale;
    CKeyboardMapping Mapping;
    if (Scale.ReadFromText(Export.m_strScaleText) != 1)
        return ::testing::AssertionFailure() << "scale: " << Scale.m_Error.GetError() << "\n"
                                             << Export.m_strScaleText;
    if (Mapping.ReadFromText(Export.m_strMappingText) != 1)
        return ::testing::AssertionFailure() << "mapping: " << Mapping.m_Error.GetError() << "\n"
                                             << Export.m_strMappingText;
    if (Scale.GetNoteCount() != Export.m_nDegrees)
        return ::testing::AssertionFailure() << Scale.GetNoteCount() << " degrees";
    CScaleDataset Imported;
    if (!BuildScalaDataset(Scale, Mapping, "", Imported))
    {
        if (Export.m_vnLostKeys.size() == vdPlayed.size())
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "import: " << Imported.m_Error.GetError();
    }
    for (std::size_t i = 0; i < vdPlayed.size(); ++i)
    {
        const double dOff = FreqToCents(Imported.m_vdFreq[i], vdPlayed[i]);
        const bool bNamed = std::find(Export.m_vnLostKeys.begin(), Export.m_vnLostKeys.end(),
                                      static_cast<int>(i)) != Export.m_vnLostKeys.end();
        if (!(std::fabs(dOff) <= 1e-6) && !bNamed)
            return ::testing::AssertionFailure() << "key " << i << " off by " << dOff << " cents";
    }
    return ::testing::AssertionSuccess();
}

CScaleDataset FromFrequencies(const std::vector<double>& vdFreq)
{
    CScaleDataset Dataset;
    Dataset.m_vdFreq = vdFreq;
    return Dataset;
}

// n-tone equal temperament, key 69 at 440 Hz.
CScaleDataset EqualSteps(int nSteps, double dPeriodRatio = 2.0)
{
    std::vector<double> vdFreq;
    for (int nKey = 0; nKey < NOTE_COUNT; ++nKey)
        vdFreq.push_back(440.0 * std::pow(dPeriodRatio, (nKey - 69) / static_cast<double>(nSteps)));
    return FromFrequencies(vdFreq);
}

CScaleDataset ImportedScala(const std::string& strScale, const std::string& strMapping = "")
{
    CKeyboardMapping Mapping;
    if (!strMapping.empty())
    {
        EXPECT_EQ(Mapping.ReadFromText(strMapping), 1) << Mapping.m_Error.GetError();
    }
    CScaleDataset Dataset;
    EXPECT_EQ(ImportScalaText(strScale, Mapping, "x", Dataset), 1) << Dataset.m_Error.GetError();
    return Dataset;
}

TEST(CScalaExportTest, TableOfScales)
{
    const std::string strJust = "Just\n12\n16/15\n9/8\n6/5\n5/4\n4/3\n45/32\n3/2\n8/5\n5/3\n9/5\n"
                                "15/8\n2/1\n";
    // Bohlen-Pierce: 13 just steps to the tritave 3/1.
    const std::string strTritave = "BP\n13\n27/25\n25/21\n9/7\n7/5\n75/49\n5/3\n9/5\n49/25\n15/7\n"
                                   "7/3\n63/25\n25/9\n3/1\n";

    // A keyboard map with a loop: every second key of each 12 plays the key
    // below it, and the pattern repeats up the keyboard.
    CScaleDataset Looped = ImportedScala(strJust);
    Looped.m_nLoopSize = 12;
    for (int nKey = 1; nKey < 12; nKey += 2)
        Looped.m_vnKeyMap[static_cast<std::size_t>(nKey)] = nKey - 1;

    // No two keys the same distance apart agree: every key its own degree.
    std::vector<double> vdIrregular;
    for (int nKey = 0; nKey < NOTE_COUNT; ++nKey)
        vdIrregular.push_back(30.0 + nKey * 7.0 + nKey * nKey * 0.25);

    // Repeating every 80 keys: degrees beyond key 127 come from a period below.
    std::vector<double> vdPeriod80;
    for (int nKey = 0; nKey < NOTE_COUNT; ++nKey)
        vdPeriod80.push_back(vdIrregular[static_cast<std::size_t>(nKey % 80)] *
                             (nKey >= 80 ? 3.5 : 1.0));
    const CScaleDataset Period80 = FromFrequencies(vdPeriod80);

    const struct
    {
        const char* pszCase;
        CScaleDataset Dataset;
        int nPeriod;
    } Cases[] = {
        {"12-tone equal", CScaleDataset(), 1},
        {"just 12", ImportedScala(strJust), 12},
        {"19 equal", EqualSteps(19), 1},
        {"31 equal", EqualSteps(31), 1},
        {"tritave", ImportedScala(strTritave), 13},
        {"map with a loop", Looped, 12},
        {"no period", FromFrequencies(vdIrregular), 0},
        {"a period longer than half the keys", Period80, 80},
        {"white keys",
         ImportedScala("M\n7\n9/8\n5/4\n4/3\n3/2\n5/3\n15/8\n2/1\n",
                       "12\n0\n127\n60\n69\n440.0\n7\n0\nx\n1\nx\n2\n3\nx\n4\nx\n"
                       "5\nx\n6\n"),
         12},
    };
    for (const auto& Case : Cases)
        EXPECT_TRUE(ExportsAndImportsBack(Case.Dataset, Case.nPeriod)) << Case.pszCase;
}

TEST(CScalaExportTest, FindsTheSmallestPeriod)
{
    std::vector<double> vdFreq(NOTE_COUNT, 0.0);
    // Steps of 100, 200 and 150 cents, repeating every three keys.
    const double adSteps[] = {100.0, 200.0, 150.0};
    vdFreq[0] = 20.0;
    for (int nKey = 1; nKey < NOTE_COUNT; ++nKey)
        vdFreq[static_cast<std::size_t>(nKey)] =
            CentsToFreq(adSteps[(nKey - 1) % 3], vdFreq[static_cast<std::size_t>(nKey - 1)]);
    EXPECT_EQ(CScalaExport::FindPeriod(vdFreq), 3);

    // A ratio off by more than the tolerance at key 100 spoils every period
    // whose pairs of keys reach it; 102 keys apart, no pair does.
    const double dSaved = vdFreq[100];
    vdFreq[100] *= 1.0 + 1e-8;
    EXPECT_EQ(CScalaExport::FindPeriod(vdFreq), 102);
    vdFreq[100] = dSaved * (1.0 + 1e-11);
    EXPECT_EQ(CScalaExport::FindPeriod(vdFreq), 3);

    // One frequency everywhere repeats by one key, at the ratio 1.
    EXPECT_EQ(CScalaExport::FindPeriod(std::vector<double>(NOTE_COUNT, 5.0)), 1);
    // Keys 127 apart form a single pair, which proves no period.
    std::vector<double> vdSquares;
    for (int nKey = 0; nKey < NOTE_COUNT; ++nKey)
        vdSquares.push_back(10.0 + nKey * nKey);
    EXPECT_EQ(CScalaExport::FindPeriod(vdSquares), 0);
    EXPECT_EQ(CScalaExport::FindPeriod(std::vector<double>(3, 5.0)), 0);
}

// The texts of two small cases, exactly.
TEST(CScalaExportTest, Texts)
{
    CScaleDataset Equal;
    Equal.m_strName = "Twelve";
    CScalaExport Export;
    ASSERT_TRUE(Export.Build(Equal, "twelve.tun"));
    EXPECT_EQ(Export.m_strScaleText, "! Scale exported by Quenbar from twelve.tun\n"
                                     "!\n"
                                     "Twelve\n"
                                     "1\n"
                                     "!\n"
                                     "100.000000\n");
    EXPECT_EQ(Export.m_strMappingText,
              "! Keyboard mapping of the scale exported by Quenbar from twelve.tun\n"
              "! Map size: 0, every key plays its own degree\n"
              "0\n"
              "! First and last key retuned\n"
              "0\n"
              "127\n"
              "! Middle note, on scale degree 0\n"
              "60\n"
              "! Reference note and its frequency in Hz\n"
              "60\n"
              "261.6255653005986\n"
              "! Formal octave: the degrees of one period\n"
              "1\n");

    // Two keys repeating: 100 and 250 cents, from key 60 at 200 Hz. The name
    // begins with "!" and holds a line break; the source too.
    std::vector<double> vdFreq(NOTE_COUNT, 0.0);
    for (int nKey = 0; nKey < NOTE_COUNT; ++nKey)
    {
        const int nFrom60 = nKey - 60;
        const int nPeriods = nFrom60 >= 0 ? nFrom60 / 2 : -((1 - nFrom60) / 2);
        const double dCents = nPeriods * 350.0 + (nFrom60 - 2 * nPeriods) * 100.0;
        vdFreq[static_cast<std::size_t>(nKey)] = CentsToFreq(dCents, 200.0);
    }
    CScaleDataset Pair = FromFrequencies(vdFreq);
    Pair.m_strName = "!Two\nsteps";
    ASSERT_TRUE(Export.Build(Pair, "a\rb.tun"));
    EXPECT_EQ(Export.m_nPeriod, 2);
    EXPECT_EQ(Export.m_strScaleText, "! Scale exported by Quenbar from a b.tun\n"
                                     "!\n"
                                     " !Two steps\n"
                                     "2\n"
                                     "!\n"
                                     "100.000000\n"
                                     "350.000000\n");
    EXPECT_NE(Export.m_strMappingText.find("\n60\n200.0\n! Formal octave: the degrees of one "
                                           "period\n2\n"),
              std::string::npos)
        << Export.m_strMappingText;
    CScalaScale Scale;
    ASSERT_EQ(Scale.ReadFromText(Export.m_strScaleText), 1);
    EXPECT_EQ(Scale.m_strDescription, "!Two steps");
    EXPECT_TRUE(ExportsAndImportsBack(Pair, 2));
}

TEST(CScalaExportTest, NoPeriodStartsOnKeyZero)
{
    std::vector<double> vdFreq;
    for (int nKey = 0; nKey < NOTE_COUNT; ++nKey)
        vdFreq.push_back(10.0 + nKey * nKey);
    CScalaExport Export;
    ASSERT_TRUE(Export.Build(FromFrequencies(vdFreq), "s"));
    EXPECT_EQ(Export.m_nPeriod, 0);
    EXPECT_EQ(Export.m_nReferenceKey, 0);
    EXPECT_EQ(Export.m_nDegrees, 127);
    EXPECT_NE(Export.m_strMappingText.find("\n0\n10.0\n! Formal octave: the degrees of one "
                                           "period\n127\n"),
              std::string::npos)
        << Export.m_strMappingText;
}

TEST(CScalaExportTest, RefusesKeysWithoutAFrequency)
{
    CScaleDataset Dataset;
    Dataset.m_vdFreq[7] = 0.0;
    CScalaExport Export;
    EXPECT_FALSE(Export.Build(Dataset, "s"));
    EXPECT_EQ(Export.m_Error.GetError(),
              "Frequency of note 7 cannot be written - file not written.");
    EXPECT_EQ(Export.m_strScaleText, "");

    // Only keys that play the note count.
    Dataset.m_vnKeyMap[7] = 8;
    EXPECT_TRUE(ExportsAndImportsBack(Dataset));
}

TEST(CScalaExportTest, NamesTheKeysItCannotGiveBack)
{
    // 2000 octaves between two keys: no importer's cents arithmetic in doubles
    // reaches from one to the other, so the pair gives nothing back.
    std::vector<double> vdFreq(NOTE_COUNT, 1e-300);
    for (int nKey = 64; nKey < NOTE_COUNT; ++nKey)
        vdFreq[static_cast<std::size_t>(nKey)] = 1e300;
    CScalaExport Export;
    ASSERT_TRUE(Export.Build(FromFrequencies(vdFreq), "s")) << Export.m_Error.GetError();
    EXPECT_EQ(Export.m_vnLostKeys.size(), 128u);
    EXPECT_EQ(Export.LostKeysText().rfind("The Scala files do not give back key(s) 0, 1, 2, ", 0),
              0u);
    // The texts are still numbers a reader takes.
    CScalaScale Scale;
    EXPECT_EQ(Scale.ReadFromText(Export.m_strScaleText), 1) << Scale.m_Error.GetError();

    CScalaExport Lost;
    Lost.m_vnLostKeys = {3, 127};
    EXPECT_EQ(Lost.LostKeysText(),
              "The Scala files do not give back key(s) 3, 127 within 0.000001 cents.");
    EXPECT_EQ(CScalaExport().LostKeysText(), "");
}

// Every scale of the test corpus that reads.
TEST(CScalaExportTest, EveryScaleOfTheCorpus)
{
    const fs::path Data(QUENBAR_TEST_DATA_DIR);
    const fs::path Fuzz = Data / ".." / ".." / "fuzz" / "corpus";
    int nExported = 0;
    for (const fs::path& Folder :
         {Data / "good", Data / "golden", Data / "tools", Data / "scala", Fuzz / "dataset_stream",
          Fuzz / "dataset_roundtrip", Fuzz / "collection_stream", Fuzz / "scala_import"})
    {
        ASSERT_TRUE(fs::is_directory(Folder)) << Folder;
        for (const fs::directory_entry& Entry : fs::directory_iterator(Folder))
        {
            const std::string strPath = Entry.path().string();
            std::list<CScaleDataset> lstDatasets;
            if (Entry.path().extension() == ".scl")
            {
                for (const char* pszMapping : {"", "white-keys.kbm", "formal-octave-0.kbm"})
                {
                    CKeyboardMapping Mapping;
                    if (*pszMapping != '\0')
                    {
                        ASSERT_EQ(Mapping.ReadFromFile((Data / "scala" / pszMapping).string()), 1);
                    }
                    CScaleDataset Dataset;
                    if (ImportScalaFile(strPath, Mapping, Dataset) == 1)
                        lstDatasets.push_back(Dataset);
                }
            }
            else
            {
                CScaleCollection Collection;
                Collection.ReadFromFile(strPath);
                lstDatasets = Collection.m_lstDatasets;
            }
            for (const CScaleDataset& Dataset : lstDatasets)
            {
                EXPECT_TRUE(ExportsAndImportsBack(Dataset)) << strPath;
                ++nExported;
            }
        }
    }
    EXPECT_GT(nExported, 50);
}

TEST(CScalaExportTest, WritesBothFilesSafely)
{
    const test::CTempFolder Temp("quenbar-export");
    const fs::path& Dir = Temp.Path();
    const std::string strScale = (Dir / "out.scl").string();
    EXPECT_EQ(CScalaExport::MappingPathFor(strScale), (Dir / "out.kbm").string());
    EXPECT_EQ(CScalaExport::MappingPathFor("/a.b/noext"), "/a.b/noext.kbm");
    EXPECT_EQ(CScalaExport::MappingPathFor("/a/.scl"), "/a/.scl.kbm");

    ASSERT_TRUE(test::WriteFileBytes(Dir / "out.kbm", "old\n"));
    CScaleDataset Dataset;
    CScalaExport Export;
    ASSERT_TRUE(Export.WriteFiles(Dataset, "src.tun", strScale)) << Export.m_Error.GetError();
    std::string strWanted = Export.m_strScaleText;
    for (std::size_t n = strWanted.find('\n'); n != std::string::npos;
         n = strWanted.find('\n', n + 2))
        strWanted.insert(n, 1, '\r');
    EXPECT_EQ(test::ReadFileBytes(Dir / "out.scl"), strWanted);
    EXPECT_NE(test::ReadFileBytes(Dir / "out.kbm").find("261.6255653005986\r\n"),
              std::string::npos);
    CKeyboardMapping Mapping;
    EXPECT_EQ(Mapping.ReadFromFile((Dir / "out.kbm").string()), 1);

    // A folder that does not exist: nothing written, the file layer's message.
    EXPECT_FALSE(Export.WriteFiles(Dataset, "src.tun", (Dir / "none" / "x.scl").string()));
    EXPECT_FALSE(Export.m_Error.GetError().empty());
    EXPECT_FALSE(fs::exists(Dir / "none"));
}
} // namespace
} // namespace quenbar

namespace quenbar
{
namespace
{
struct CDescriptionCase
{
    const char* m_pszCase;
    std::string m_strName;
    std::string m_strDescription;
    /// The description (and name) read back from the pair.
    std::string m_strReadBack;
};

// The description line of an exported scale is read back into the field it
// was written from.
TEST(CScalaExportTest, DescriptionComesBackAsTheDescription)
{
    const std::vector<CDescriptionCase> vCases = {
        {"plain", "Meantone", "Quarter-comma meantone, C on degree 0",
         "Quarter-comma meantone, C on degree 0"},
        {"beginning with the comment mark", "Odd", "!Not a comment", "!Not a comment"},
        {"tabs and Latin-1 bytes inside", "Slendro", "Slendro\tgamelan \xE9",
         "Slendro\tgamelan \xE9"},
        {"the name where there is none", "19 equal divisions of 2/1", "",
         "19 equal divisions of 2/1"},
        // A line holds no line end, and a reader trims the ends of a line.
        {"line ends become blanks", "Two", "First line\r\nsecond line", "First line  second line"},
        {"blanks at the ends are trimmed", "Blanks", "  inside  ", "inside"},
    };
    for (const CDescriptionCase& Case : vCases)
    {
        SCOPED_TRACE(Case.m_pszCase);
        CScaleDataset Dataset;
        Dataset.m_strName = Case.m_strName;
        Dataset.m_strDescription = Case.m_strDescription;
        CScalaExport Export;
        ASSERT_TRUE(Export.Build(Dataset, "test.tun")) << Export.m_Error.GetError();
        CKeyboardMapping Mapping;
        ASSERT_EQ(Mapping.ReadFromText(Export.m_strMappingText), 1);
        CScaleDataset Read;
        ASSERT_EQ(ImportScalaText(Export.m_strScaleText, Mapping, "fallback", Read), 1)
            << Read.m_Error.GetError();
        EXPECT_EQ(Read.m_strDescription, Case.m_strReadBack);
        EXPECT_EQ(Read.m_strName, Case.m_strReadBack);

        // Written again, the scale read back gives the same description line.
        CScalaExport Again;
        ASSERT_TRUE(Again.Build(Read, "again.scl"));
        CScalaScale First;
        CScalaScale Second;
        ASSERT_EQ(First.ReadFromText(Export.m_strScaleText), 1);
        ASSERT_EQ(Second.ReadFromText(Again.m_strScaleText), 1);
        EXPECT_EQ(Second.m_strDescription, First.m_strDescription);
    }
}
} // namespace
} // namespace quenbar
