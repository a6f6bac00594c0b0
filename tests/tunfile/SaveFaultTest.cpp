// Saves that fail part-way: a full device, a folder removed or moved while
// saving, permission denied at the start and at the final replace, a parent
// that is no folder, a writer that gives up after the header. Each must report
// the failure and leave the previous file byte for byte as it was, with no
// temporary file beside it, for tuning files and multiple-scale files alike.

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "scale/CScaleDataset.h"
#include "tests/support/CTempFolder.h"
#include "tests/tunfile/SaveFaultHelpers.h"
#include "tunfile/CScaleCollection.h"
#include "tunfile/DatasetFile.h"
#include "tunfile/SafeFile.h"

namespace quenbar
{
namespace
{
using namespace savefault;

CScaleDataset MakeDataset(const std::string& strName)
{
    CScaleDataset Dataset;
    Dataset.m_strName = strName;
    Dataset.m_strDescription = "A scale that is saved while things go wrong";
    Dataset.InitEqualTemperament(60, 261.5);
    Dataset.SetChannelAssignment("1-4,9");
    return Dataset;
}

/// One kind of file that the editor saves, through the library's own entry.
struct SSaver
{
    const char* pszName;
    const char* pszExtension;
    /// Saves the new content at the path; the error text after a failure.
    std::function<bool(const std::string&, int, int, std::string&)> fnSave;
    /// The text of the new content, for saves through SaveFileSafely.
    std::function<bool(std::ostream&)> fnWrite;
    /// Saves other content of the same kind: the file the user has on disk.
    std::function<bool(const std::string&)> fnSavePrevious;
};

// Names the case in test output instead of its bytes.
void PrintTo(const SSaver& Case, std::ostream* pOut)
{
    *pOut << Case.pszName;
}

bool SaveTuningFile(const std::string& strPath, int nLow, int nHigh, std::string& strError)
{
    CScaleDataset Dataset = MakeDataset("New content");
    const bool bSaved = WriteToFile(Dataset, strPath, nLow, nHigh);
    strError = Dataset.m_Error.GetError();
    return bSaved;
}

CScaleCollection MakeCollection()
{
    CScaleCollection Collection;
    for (const char* pszName : {"First", "Second", "Third"})
        Collection.m_lstDatasets.push_back(MakeDataset(pszName));
    return Collection;
}

bool SaveMultipleScaleFile(const std::string& strPath, int nLow, int nHigh, std::string& strError)
{
    CScaleCollection Collection = MakeCollection();
    const bool bSaved = Collection.WriteToFile(strPath, nLow, nHigh);
    strError = Collection.m_Error.GetError();
    return bSaved;
}

const SSaver TUNING_FILE{"TuningFile", ".tun", SaveTuningFile,
                         [](std::ostream& Stream)
                         {
                             CScaleDataset Dataset = MakeDataset("New content");
                             return WriteToStream(Dataset, Stream, 0, 200);
                         },
                         [](const std::string& strPath)
                         {
                             CScaleDataset Dataset = MakeDataset("Previous content");
                             return WriteToFile(Dataset, strPath, 0, 200);
                         }};
const SSaver MULTIPLE_SCALE_FILE{
    "MultipleScaleFile", ".msf", SaveMultipleScaleFile,
    [](std::ostream& Stream) { return MakeCollection().WriteToStream(Stream, 0, 200); },
    [](const std::string& strPath)
    {
        CScaleCollection Previous;
        Previous.m_lstDatasets.push_back(MakeDataset("Previous content"));
        return Previous.WriteToFile(strPath, 0, 200);
    }};

class CSaveFaultTest : public ::testing::TestWithParam<SSaver>
{
protected:
    void SetUp() override { m_File = m_Folder / (std::string("scales") + GetParam().pszExtension); }

    void TearDown() override { m_pDevice.reset(); }

    /// A previous save of other content at m_File, as the user has it on disk.
    std::string SavePreviousFile()
    {
        EXPECT_TRUE(GetParam().fnSavePrevious(m_File.string()));
        return ReadBytes(m_File);
    }

    test::CTempFolder m_Temp{"quenbar-savefault"};
    const fs::path m_Folder = m_Temp.Path();
    fs::path m_File;
    std::unique_ptr<CSmallDevice> m_pDevice;
};

TEST_P(CSaveFaultTest, FullDeviceKeepsThePreviousFile)
{
    const fs::path Device = m_Folder / "device";
    m_pDevice = std::make_unique<CSmallDevice>(Device);
    if (!m_pDevice->IsMounted())
        GTEST_SKIP() << "a small tmpfs needs root; FileSizeLimit covers this case";
    m_File = Device / m_File.filename();
    const std::string strOld = SavePreviousFile();
    m_pDevice->FillUp();
    const std::vector<std::string> vstrBefore = FolderEntries(Device);

    std::string strError;
    EXPECT_FALSE(GetParam().fnSave(m_File.string(), 0, 200, strError));
    EXPECT_EQ(strError, ERROR_WRITING_FILE);
    EXPECT_TRUE(LeftAsItWas(m_File, strOld, vstrBefore));
}

TEST_P(CSaveFaultTest, FileSizeLimitKeepsThePreviousFile)
{
    const std::string strOld = SavePreviousFile();
    const std::vector<std::string> vstrBefore = FolderEntries(m_Folder);
    std::string strError;
    bool bSaved = true;
    {
        // Every save here is longer than this: the write fails in the middle.
        CFileSizeLimit Limit(2048);
        ASSERT_TRUE(Limit.IsActive());
        bSaved = GetParam().fnSave(m_File.string(), 0, 200, strError);
    }
    EXPECT_FALSE(bSaved);
    EXPECT_EQ(strError, ERROR_WRITING_FILE);
    EXPECT_TRUE(LeftAsItWas(m_File, strOld, vstrBefore));
}

TEST_P(CSaveFaultTest, DeviceIsNeverReplaced)
{
    std::string strError;
    EXPECT_FALSE(GetParam().fnSave("/dev/full", 0, 200, strError));
    EXPECT_EQ(strError, ERROR_OPENING_FILE);
    struct stat Info
    {
    };
    ASSERT_EQ(::stat("/dev/full", &Info), 0);
    EXPECT_TRUE(S_ISCHR(Info.st_mode));
}

TEST_P(CSaveFaultTest, RemovedFolderIsNotCreatedAgain)
{
    const fs::path Gone = m_Folder / "gone";
    fs::create_directories(Gone);
    fs::remove(Gone);
    std::string strError;
    EXPECT_FALSE(GetParam().fnSave((Gone / m_File.filename()).string(), 0, 200, strError));
    EXPECT_EQ(strError, ERROR_OPENING_FILE);
    EXPECT_FALSE(fs::exists(Gone));
    EXPECT_TRUE(FolderEntries(m_Folder).empty());
}

TEST_P(CSaveFaultTest, FolderRemovedWhileSavingLeavesNothing)
{
    const fs::path Folder = m_Folder / "removed";
    fs::create_directories(Folder);
    const fs::path File = Folder / m_File.filename();
    std::string strError;
    const bool bSaved = SaveFileSafely(
        File.string(),
        [&](std::ostream& Stream)
        {
            const bool bWritten = GetParam().fnWrite(Stream);
            fs::remove_all(Folder);
            return GetParam().fnWrite(Stream) && bWritten;
        },
        strError);
    EXPECT_FALSE(bSaved);
    EXPECT_EQ(strError, ERROR_WRITING_FILE);
    EXPECT_FALSE(fs::exists(Folder));
    EXPECT_TRUE(FolderEntries(m_Folder).empty());
}

TEST_P(CSaveFaultTest, FolderMovedWhileSavingKeepsThePreviousFile)
{
    const fs::path Folder = m_Folder / "original";
    const fs::path Moved = m_Folder / "moved";
    fs::create_directories(Folder);
    m_File = Folder / m_File.filename();
    const std::string strOld = SavePreviousFile();
    const std::vector<std::string> vstrBefore = FolderEntries(Folder);

    std::string strError;
    const bool bSaved = SaveFileSafely(
        m_File.string(),
        [&](std::ostream& Stream)
        {
            const bool bWritten = GetParam().fnWrite(Stream);
            fs::rename(Folder, Moved);
            return GetParam().fnWrite(Stream) && bWritten;
        },
        strError);
    EXPECT_FALSE(bSaved);
    EXPECT_EQ(strError, ERROR_WRITING_FILE);
    EXPECT_FALSE(fs::exists(Folder));
    EXPECT_TRUE(LeftAsItWas(Moved / m_File.filename(), strOld, vstrBefore));
}

TEST_P(CSaveFaultTest, ReadOnlyFolderKeepsThePreviousFile)
{
    const std::string strOld = SavePreviousFile();
    const std::vector<std::string> vstrBefore = FolderEntries(m_Folder);
    MakeReadOnly(m_Folder);
    std::string strError;
    bool bSaved = true;
    {
        COrdinaryUser User;
        bSaved = GetParam().fnSave(m_File.string(), 0, 200, strError);
    }
    EXPECT_FALSE(bSaved);
    EXPECT_EQ(strError, ERROR_OPENING_FILE);
    EXPECT_TRUE(LeftAsItWas(m_File, strOld, vstrBefore));
}

TEST_P(CSaveFaultTest, ReplaceDeniedAtTheEndLeavesNoTemporaryFile)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs a file of another user in a sticky folder";
    // In a sticky folder anyone may create files, but only the owner of a file
    // may replace it: the save writes its temporary file completely and is
    // refused at the final rename.
    const std::string strOld = SavePreviousFile();
    const std::vector<std::string> vstrBefore = FolderEntries(m_Folder);
    MakeStickyForEveryone(m_Folder);
    std::string strError;
    bool bSaved = true;
    {
        COrdinaryUser User;
        bSaved = GetParam().fnSave(m_File.string(), 0, 200, strError);
    }
    EXPECT_FALSE(bSaved);
    EXPECT_EQ(strError, ERROR_WRITING_FILE);
    EXPECT_TRUE(LeftAsItWas(m_File, strOld, vstrBefore));
}

TEST_P(CSaveFaultTest, ParentThatIsNoFolderIsLeftAlone)
{
    const std::string strOld = SavePreviousFile();
    const std::vector<std::string> vstrBefore = FolderEntries(m_Folder);
    std::string strError;
    EXPECT_FALSE(GetParam().fnSave((m_File / "inside.tun").string(), 0, 200, strError));
    EXPECT_EQ(strError, ERROR_OPENING_FILE);
    EXPECT_TRUE(LeftAsItWas(m_File, strOld, vstrBefore));
}

TEST_P(CSaveFaultTest, WriterThatGivesUpKeepsThePreviousFile)
{
    // An empty version range: a multiple-scale file has written its header
    // when its first dataset refuses.
    const std::string strOld = SavePreviousFile();
    const std::vector<std::string> vstrBefore = FolderEntries(m_Folder);
    std::string strError;
    EXPECT_FALSE(GetParam().fnSave(m_File.string(), 300, 400, strError));
    EXPECT_EQ(strError, "Error in version settings - file not written.");
    EXPECT_TRUE(LeftAsItWas(m_File, strOld, vstrBefore));
}

TEST_P(CSaveFaultTest, SaveAfterTheFaultsSucceeds)
{
    // The control case: the same save where nothing goes wrong replaces the file.
    const std::string strOld = SavePreviousFile();
    std::string strError;
    EXPECT_TRUE(GetParam().fnSave(m_File.string(), 0, 200, strError)) << strError;
    EXPECT_TRUE(strError.empty());
    EXPECT_NE(ReadBytes(m_File), strOld);
    EXPECT_EQ(FolderEntries(m_Folder), std::vector<std::string>{m_File.filename().string()});
}

INSTANTIATE_TEST_SUITE_P(Saves, CSaveFaultTest, ::testing::Values(TUNING_FILE, MULTIPLE_SCALE_FILE),
                         [](const ::testing::TestParamInfo<SSaver>& Info)
                         { return std::string(Info.param.pszName); });
} // namespace
} // namespace quenbar
