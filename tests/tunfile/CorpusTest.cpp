// The fixture corpora under data/good and data/bad. Each file states what
// reading it must give in its first comment lines:
//   ; expect: <result>      1 for a tuning file read, the count for a .msf, 0 or -1
//   ; error: <text>         the exact error text, line number included
//   ; appended: <n>         for .msf files, the datasets the collection then holds
// Good files must also write and read back with the same frequencies.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "scale/CScaleDataset.h"
#include "text/TextUtil.h"
#include "tunfile/CLineReader.h"
#include "tunfile/CScaleCollection.h"
#include "tunfile/DatasetFile.h"

namespace quenbar
{
namespace
{
namespace fs = std::filesystem;

// The defaults mean a fixture with no expectation lines must read with result 1 and no error. An
// nAppended of -1 means the dataset count is not checked.
struct SExpectation
{
    int nResult = 1;
    std::string strError;
    int nAppended = -1;
};

// Reads the raw bytes and turns every CR into LF, so files with CR LF and with lone CR both split
// into lines. The empty lines this makes are skipped. Only the leading expectation lines are
// taken: the first line that is none of the three ends the scan, and later lines are never looked
// at.
SExpectation ReadExpectation(const fs::path& Path)
{
    SExpectation Expectation;
    std::ifstream Stream(Path, std::ios::binary);
    std::string strText((std::istreambuf_iterator<char>(Stream)), std::istreambuf_iterator<char>());
    std::replace(strText.begin(), strText.end(), '\r', '\n');
    std::istringstream Lines(strText);
    std::string strLine;
    while (std::getline(Lines, strLine))
    {
        if (strLine.empty())
            continue;
        // rfind at position 0 tests for a prefix. The offsets 10, 9 and 12 are the lengths of the
        // three prefixes. If the text after a prefix is not a number, std::stoi throws and the
        // test fails.
        if (strLine.rfind("; expect: ", 0) == 0)
            Expectation.nResult = std::stoi(strLine.substr(10));
        else if (strLine.rfind("; error: ", 0) == 0)
            Expectation.strError = strLine.substr(9);
        else if (strLine.rfind("; appended: ", 0) == 0)
            Expectation.nAppended = std::stoi(strLine.substr(12));
        else
            break;
    }
    return Expectation;
}

// Takes only the .tun and .msf files of the folder, and sorts them so that the order and names of
// the tests stay the same from run to run. QUENBAR_TEST_DATA_DIR comes from the build.
std::vector<fs::path> Fixtures(const char* pszFolder)
{
    std::vector<fs::path> vPaths;
    for (const fs::directory_entry& Entry :
         fs::directory_iterator(fs::path(QUENBAR_TEST_DATA_DIR) / pszFolder))
    {
        const std::string strExtension = Entry.path().extension().string();
        if (strExtension == ".tun" || strExtension == ".msf")
            vPaths.push_back(Entry.path());
    }
    std::sort(vPaths.begin(), vPaths.end());
    return vPaths;
}

// Test names may hold only letters, digits and '_', so every other character becomes '_'. For
// example, "crlf.tun" becomes "crlf_tun".
std::string FixtureName(const ::testing::TestParamInfo<fs::path>& Info)
{
    std::string strName = Info.param.filename().string();
    std::replace_if(
        strName.begin(), strName.end(),
        [](char ch) { return !IsAlphaChar(ch) && !IsDigitChar(ch); }, '_');
    return strName;
}

bool IsMultipleScaleFile(const fs::path& Path)
{
    return Path.extension() == ".msf";
}

// Reads the fixture as the editor would and returns the result and error text.
int ReadFixture(const fs::path& Path, CScaleCollection& Collection)
{
    // A .msf file is read by the collection itself, which appends to it. Any other file is read as
    // one dataset, and its error is copied so both kinds report through Collection.m_Error. That
    // dataset is added only when the result is 1.
    if (IsMultipleScaleFile(Path))
        return Collection.ReadFromFile(Path.string());
    CScaleDataset Dataset;
    const int nResult = ReadFromFile(Dataset, Path.string());
    Collection.m_Error = Dataset.m_Error;
    if (nResult == 1)
        Collection.m_lstDatasets.push_back(Dataset);
    return nResult;
}

class CGoodFileTest : public ::testing::TestWithParam<fs::path>
{
};

TEST_P(CGoodFileTest, ReadsAndReadsBack)
{
    const SExpectation Expectation = ReadExpectation(GetParam());
    CScaleCollection Collection;
    ASSERT_EQ(ReadFixture(GetParam(), Collection), Expectation.nResult)
        << Collection.m_Error.GetError();
    EXPECT_EQ(Collection.m_Error.GetError(), "");
    // The dataset count is checked only when the fixture states one.
    if (Expectation.nAppended >= 0)
    {
        EXPECT_EQ(static_cast<int>(Collection.m_lstDatasets.size()), Expectation.nAppended);
    }

    std::ostringstream Output;
    // The round trip writes at 0 to 200 and reads the text back with a fresh reader. Frequencies
    // are compared as ratios within 1e-9, so the tolerance is relative to each frequency.
    ASSERT_TRUE(Collection.WriteToStream(Output, 0, 200)) << Collection.m_Error.GetError();
    std::istringstream Input(Output.str());
    CLineReader Reader;
    CScaleCollection ReadBack;
    ASSERT_EQ(ReadBack.ReadFromStream(Input, Reader),
              static_cast<int>(Collection.m_lstDatasets.size()))
        << ReadBack.m_Error.GetError();
    // itBack moves in step with the loop over the originals. The ASSERT on the count above ensures
    // it never runs past the end.
    auto itBack = ReadBack.m_lstDatasets.begin();
    for (const CScaleDataset& Dataset : Collection.m_lstDatasets)
    {
        EXPECT_EQ(itBack->m_strName, Dataset.m_strName);
        for (std::size_t n = 0; n < Dataset.m_vdFreq.size(); ++n)
            EXPECT_NEAR(itBack->m_vdFreq[n] / Dataset.m_vdFreq[n], 1.0, 1e-9) << n;
        ++itBack;
    }
}

INSTANTIATE_TEST_SUITE_P(Corpus, CGoodFileTest, ::testing::ValuesIn(Fixtures("good")), FixtureName);

class CBadFileTest : public ::testing::TestWithParam<fs::path>
{
};

TEST_P(CBadFileTest, FailsWithItsMessage)
{
    const SExpectation Expectation = ReadExpectation(GetParam());
    // A bad fixture must name its error. Without one, its expectation would be the empty error
    // text, which a successful read also leaves.
    ASSERT_FALSE(Expectation.strError.empty()) << "the fixture names no error";
    CScaleCollection Collection;
    // The result here is whatever the fixture states, usually 0 or -1, and the error text must
    // match exactly, line number included.
    EXPECT_EQ(ReadFixture(GetParam(), Collection), Expectation.nResult);
    EXPECT_EQ(Collection.m_Error.GetError(), Expectation.strError);
    if (Expectation.nAppended >= 0)
    {
        EXPECT_EQ(static_cast<int>(Collection.m_lstDatasets.size()), Expectation.nAppended);
    }
}

INSTANTIATE_TEST_SUITE_P(Corpus, CBadFileTest, ::testing::ValuesIn(Fixtures("bad")), FixtureName);

TEST(CorpusTest, FullFileReadsAsWritten)
{
    CScaleDataset Dataset;
    ASSERT_EQ(ReadFromFile(Dataset, QUENBAR_TEST_DATA_DIR "/good/full-version2.tun"), 1);
    EXPECT_EQ(Dataset.m_strName, "Just intonation \"5-limit\"");
    EXPECT_EQ(Dataset.m_strDescription, "Tab\there");
    EXPECT_EQ(Dataset.m_strComments, "backslash \\ and A");
    EXPECT_EQ(Dataset.m_lstKeyword, (std::list<std::string>{"just", "5-limit"}));
    EXPECT_EQ(Dataset.GetChannelAssignmentText(), "1-4,9");
    EXPECT_EQ(Dataset.m_strFormatSpecs, "https://example.org/tuning-format");
    EXPECT_EQ(Dataset.m_nLoopSize, 12);
    EXPECT_EQ(Dataset.m_vnKeyMap[3], 2);
    EXPECT_EQ(Dataset.m_lstFormulas.size(), 7u);
    // Ratios to note 60 are checked instead of absolute frequencies: 1.5 for note 67, 3.0 for note
    // 79 and 0.75 for note 55.
    EXPECT_NEAR(Dataset.m_vdFreq[67] / Dataset.m_vdFreq[60], 1.5, 1e-12);
    EXPECT_NEAR(Dataset.m_vdFreq[79] / Dataset.m_vdFreq[60], 3.0, 1e-12);
    EXPECT_NEAR(Dataset.m_vdFreq[55] / Dataset.m_vdFreq[60], 0.75, 1e-12);
}

TEST(CorpusTest, LineEndsDoNotChangeTheDataset)
{
    CScaleDataset CrLf;
    CScaleDataset LoneCr;
    ASSERT_EQ(ReadFromFile(CrLf, QUENBAR_TEST_DATA_DIR "/good/crlf.tun"), 1);
    ASSERT_EQ(ReadFromFile(LoneCr, QUENBAR_TEST_DATA_DIR "/good/lone-cr.tun"), 1);
    EXPECT_EQ(CrLf.m_strName, "CR LF");
    EXPECT_EQ(LoneCr.m_strName, "CR");
    EXPECT_EQ(CrLf.m_vdFreq, LoneCr.m_vdFreq);
    EXPECT_DOUBLE_EQ(CrLf.m_vdFreq[69], 432.0);
    EXPECT_EQ(CrLf.m_nLine, 9);
    EXPECT_EQ(LoneCr.m_nLine, 9);
}

TEST(CorpusTest, GoldenFileReadsBack)
{
    CScaleDataset Dataset;
    // The golden file must read back to exactly the frequencies of a default dataset. EXPECT_EQ is
    // used rather than a tolerance, so the written numbers must keep full double precision.
    ASSERT_EQ(ReadFromFile(Dataset, QUENBAR_TEST_DATA_DIR "/golden/default-0-200.tun"), 1);
    for (std::size_t n = 0; n < Dataset.m_vdFreq.size(); ++n)
        EXPECT_EQ(Dataset.m_vdFreq[n], CScaleDataset().m_vdFreq[n]) << n;
}
} // namespace
} // namespace quenbar
