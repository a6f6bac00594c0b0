// Export scale and Save MSF-file when the save fails part-way: a full device,
// a file size limit, permission denied at the start and at the final replace,
// a removed folder, a parent that is no folder. The editor shows the writing
// message with the reason, keeps its list, leaves the previous file byte for
// byte as it was with no temporary file beside it, and saves again once the
// fault is gone.

#include <unistd.h>

#include <filesystem>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include <QFile>

#include "CEditorFixture.h"
#include "tests/tunfile/SaveFaultHelpers.h"
#include "tunfile/SafeFile.h"

namespace quenbar::test
{
namespace
{
using namespace savefault;

const QString WRITING_FAILED = QStringLiteral("An error occured while writing the file:\r\n");

/// One saving command of the editor and the kind of file it writes.
struct SSaveCommand
{
    const char* pszName;
    const char* pszExtension;
    void (CMainDialog::*pfnCommand)();
};

// Names the command in test output instead of its bytes.
void PrintTo(const SSaveCommand& Command, std::ostream* pOut)
{
    *pOut << Command.pszName;
}

const SSaveCommand EXPORT_SCALE{"ExportScale", ".tun", &CMainDialog::OnExportScale};
const SSaveCommand SAVE_MSF_FILE{"SaveMsfFile", ".msf", &CMainDialog::OnSaveMsfFile};

class CSaveFaultAppTest : public CEditorFixture, public ::testing::WithParamInterface<SSaveCommand>
{
protected:
    void SetUp() override
    {
        CEditorFixture::SetUp();
        // Private to this test, but open for passing, so that an ordinary user
        // can reach the folders inside it.
        m_Folder = fs::path(QFile::encodeName(m_Dir.path()).toStdString());
        OpenForPassing(m_Folder);
        m_Folder /= "saves";
        fs::create_directories(m_Folder);
        OpenForPassing(m_Folder);
        m_File = m_Folder / (std::string("scales") + GetParam().pszExtension);
    }

    void TearDown() override
    {
        m_pDevice.reset();
        std::error_code Error;
        fs::permissions(m_Folder, fs::perms::owner_all, fs::perm_options::add, Error);
        CEditorFixture::TearDown();
    }

    /// Runs the command with the path as the file box's answer.
    void RunCommandFor(const fs::path& Path)
    {
        m_Prompts.AnswerFile(QFile::decodeName(Path.c_str()));
        (m_pDialog.get()->*GetParam().pfnCommand)();
    }

    /// The user's file from an earlier save through the same command; the list
    /// then changes, so that another save would write other bytes.
    std::string SavePreviousFile()
    {
        SetScales({"Earlier A", "Earlier B"}, 1);
        RunCommandFor(m_File);
        EXPECT_TRUE(m_Prompts.Warnings().isEmpty()) << m_Prompts.Warnings().join("|").toStdString();
        SetScales({"Now A", "Now B", "Now C"}, 1);
        m_Prompts.m_vCalls.clear();
        return ReadBytes(m_File);
    }

    /// The command fails with the writing message and the reason, and the
    /// list is as it was.
    ::testing::AssertionResult FailsWith(const fs::path& Path, const char* pszReason)
    {
        const QStringList lstBefore = Lines();
        RunCommandFor(Path);
        const QStringList lstWarnings = m_Prompts.Warnings();
        m_Prompts.m_vCalls.clear();
        if (lstWarnings != QStringList{WRITING_FAILED + QString::fromLatin1(pszReason)})
        {
            return ::testing::AssertionFailure()
                   << "warnings: " << lstWarnings.join(QStringLiteral(" | ")).toStdString();
        }
        if (Lines() != lstBefore || Selected() != 1)
            return ::testing::AssertionFailure() << "the list changed";
        return ::testing::AssertionSuccess();
    }

    /// Once the fault is gone the same command saves again without a word.
    ::testing::AssertionResult SavesAgain(const fs::path& Path)
    {
        RunCommandFor(Path);
        const QStringList lstWarnings = m_Prompts.Warnings();
        m_Prompts.m_vCalls.clear();
        if (!lstWarnings.isEmpty())
            return ::testing::AssertionFailure()
                   << lstWarnings.join(QStringLiteral(" | ")).toStdString();
        if (!fs::is_regular_file(Path))
            return ::testing::AssertionFailure() << Path << " was not written";
        return ::testing::AssertionSuccess();
    }

    fs::path m_Folder;
    fs::path m_File;
    std::unique_ptr<CSmallDevice> m_pDevice;
};

TEST_P(CSaveFaultAppTest, FullDevice)
{
    const fs::path Device = m_Folder / "device";
    m_pDevice = std::make_unique<CSmallDevice>(Device);
    if (!m_pDevice->IsMounted())
        GTEST_SKIP() << "a small tmpfs needs root; FileSizeLimit covers this case";
    m_File = Device / m_File.filename();
    const std::string strOld = SavePreviousFile();
    m_pDevice->FillUp();
    const std::vector<std::string> vstrBefore = FolderEntries(Device);

    EXPECT_TRUE(FailsWith(m_File, ERROR_WRITING_FILE));
    EXPECT_TRUE(LeftAsItWas(m_File, strOld, vstrBefore));
    fs::remove(Device / "filler");
    EXPECT_TRUE(SavesAgain(m_File));
}

TEST_P(CSaveFaultAppTest, FileSizeLimit)
{
    const std::string strOld = SavePreviousFile();
    const std::vector<std::string> vstrBefore = FolderEntries(m_Folder);
    {
        // Every save here is longer than this: the write fails in the middle.
        CFileSizeLimit Limit(2048);
        ASSERT_TRUE(Limit.IsActive());
        EXPECT_TRUE(FailsWith(m_File, ERROR_WRITING_FILE));
    }
    EXPECT_TRUE(LeftAsItWas(m_File, strOld, vstrBefore));
    EXPECT_TRUE(SavesAgain(m_File));
}

TEST_P(CSaveFaultAppTest, ReadOnlyFolder)
{
    const std::string strOld = SavePreviousFile();
    const std::vector<std::string> vstrBefore = FolderEntries(m_Folder);
    MakeReadOnly(m_Folder);
    {
        COrdinaryUser User;
        EXPECT_TRUE(FailsWith(m_File, ERROR_OPENING_FILE));
    }
    EXPECT_TRUE(LeftAsItWas(m_File, strOld, vstrBefore));
    OpenForPassing(m_Folder);
    EXPECT_TRUE(SavesAgain(m_File));
}

TEST_P(CSaveFaultAppTest, ReplaceDeniedAtTheEnd)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs a file of another user in a sticky folder";
    // Anyone may create files in a sticky folder, but only the owner may
    // replace one: the whole text is written before the rename is refused.
    const std::string strOld = SavePreviousFile();
    const std::vector<std::string> vstrBefore = FolderEntries(m_Folder);
    MakeStickyForEveryone(m_Folder);
    {
        COrdinaryUser User;
        EXPECT_TRUE(FailsWith(m_File, ERROR_WRITING_FILE));
    }
    EXPECT_TRUE(LeftAsItWas(m_File, strOld, vstrBefore));
    EXPECT_TRUE(SavesAgain(m_File));
}

TEST_P(CSaveFaultAppTest, RemovedFolder)
{
    SetScales({"Now A", "Now B", "Now C"}, 1);
    const fs::path Gone = m_Folder / "gone";
    fs::create_directories(Gone);
    fs::remove(Gone);
    EXPECT_TRUE(FailsWith(Gone / m_File.filename(), ERROR_OPENING_FILE));
    EXPECT_FALSE(fs::exists(Gone));
    EXPECT_TRUE(FolderEntries(m_Folder).empty());
    EXPECT_TRUE(SavesAgain(m_File));
}

TEST_P(CSaveFaultAppTest, ParentThatIsNoFolder)
{
    const std::string strOld = SavePreviousFile();
    const std::vector<std::string> vstrBefore = FolderEntries(m_Folder);
    EXPECT_TRUE(FailsWith(m_File / "inside.tun", ERROR_OPENING_FILE));
    EXPECT_TRUE(LeftAsItWas(m_File, strOld, vstrBefore));
}

INSTANTIATE_TEST_SUITE_P(Commands, CSaveFaultAppTest,
                         ::testing::Values(EXPORT_SCALE, SAVE_MSF_FILE),
                         [](const ::testing::TestParamInfo<SSaveCommand>& Info)
                         { return std::string(Info.param.pszName); });
} // namespace
} // namespace quenbar::test
