// The file layer: line feeds stored as CR LF, permission bits kept, links
// followed, write errors noticed, and only regular files opened for reading.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>
#include <stdexcept>
#include <string>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "tests/support/CTempFolder.h"
#include "tests/support/FileBytes.h"
#include "tunfile/CCrLfFileBuf.h"
#include "tunfile/SafeFile.h"

namespace quenbar
{
namespace
{
namespace fs = std::filesystem;

class CSafeFileTest : public ::testing::Test
{
protected:
    // Saves text through SaveFileSafely with a writer that always succeeds. It checks that the
    // error text is empty exactly when the save succeeded, so a failure must leave a message and a
    // success none.
    static bool Save(const fs::path& Path, const std::string& strText)
    {
        std::string strError;
        const bool bSaved = SaveFileSafely(
            Path.string(),
            [&](std::ostream& Stream)
            {
                Stream << strText;
                return true;
            },
            strError);
        EXPECT_EQ(strError.empty(), bSaved) << strError;
        return bSaved;
    }

    // The names are sorted so that comparisons do not depend on directory order. Tests use the
    // list to show that no temporary file is left beside the saved one.
    std::vector<std::string> Entries() const
    {
        std::vector<std::string> vstrNames;
        for (const fs::directory_entry& Entry : fs::directory_iterator(m_Folder))
            vstrNames.push_back(Entry.path().filename().string());
        std::sort(vstrNames.begin(), vstrNames.end());
        return vstrNames;
    }

    test::CTempFolder m_Temp{"quenbar-safefile"};
    // Members are initialized in declaration order, so m_Temp already exists when its path is
    // taken here.
    const fs::path m_Folder = m_Temp.Path();
};

TEST_F(CSafeFileTest, LineFeedsBecomeCrLf)
{
    const fs::path Path = m_Folder / "a.tun";
    // Six bytes with three line feeds become nine: each feed, including the one on the empty line,
    // becomes CR LF, and the final "c" gets none.
    ASSERT_TRUE(Save(Path, "a\nb\n\nc"));
    EXPECT_EQ(test::ReadFileBytes(Path), "a\r\nb\r\n\r\nc");
    EXPECT_EQ(Entries(), std::vector<std::string>{"a.tun"});
}

TEST_F(CSafeFileTest, LongTextAcrossManyBuffers)
{
    std::string strText;
    std::string strExpected;
    // 100000 lines make well over a megabyte, so the CR LF conversion is checked across many
    // refills of the stream's buffer.
    for (int i = 0; i < 100000; ++i)
    {
        // The note cycles through 0 to 127; for example, i = 130 gives "Note 2 = 130".
        const std::string strLine = "Note " + std::to_string(i % 128) + " = " + std::to_string(i);
        strText += strLine + "\n";
        strExpected += strLine + "\r\n";
    }
    const fs::path Path = m_Folder / "long.msf";
    ASSERT_TRUE(Save(Path, strText));
    EXPECT_EQ(test::ReadFileBytes(Path), strExpected);
}

TEST_F(CSafeFileTest, ReplacingKeepsThePermissionBits)
{
    const fs::path Path = m_Folder / "private.tun";
    ASSERT_TRUE(Save(Path, "old\n"));
    // The permissions are changed between two saves; the second save must end with 0640 and not
    // with fresh default bits.
    ASSERT_EQ(::chmod(Path.c_str(), 0640), 0);
    ASSERT_TRUE(Save(Path, "new\n"));
    EXPECT_EQ(test::ReadFileBytes(Path), "new\r\n");
    struct stat Info
    {
    };
    ASSERT_EQ(::stat(Path.c_str(), &Info), 0);
    // Masking with 07777 drops the file-type bits and keeps the permission, setuid, setgid and
    // sticky bits.
    EXPECT_EQ(Info.st_mode & 07777, 0640u);
}

TEST_F(CSafeFileTest, NewFileFollowsTheUmask)
{
    const mode_t nOldMask = ::umask(022);
    const fs::path Path = m_Folder / "new.tun";
    // The result is held and the old mask restored before any ASSERT, because an ASSERT returns
    // early and would leave the process umask changed.
    const bool bSaved = Save(Path, "x\n");
    ::umask(nOldMask);
    ASSERT_TRUE(bSaved);
    struct stat Info
    {
    };
    ASSERT_EQ(::stat(Path.c_str(), &Info), 0);
    // 0644 is what a create mode of 0666 gives under the 022 mask.
    EXPECT_EQ(Info.st_mode & 07777, 0644u);
}

TEST_F(CSafeFileTest, LinkIsFollowedAndKept)
{
    const fs::path Target = m_Folder / "target.tun";
    const fs::path Link = m_Folder / "link.tun";
    ASSERT_TRUE(Save(Target, "old\n"));
    fs::create_symlink(Target, Link);
    // A save through the link must write the target and leave the link a link, with exactly two
    // names in the folder afterwards.
    ASSERT_TRUE(Save(Link, "new\n"));
    EXPECT_TRUE(fs::is_symlink(Link));
    EXPECT_EQ(test::ReadFileBytes(Target), "new\r\n");
    EXPECT_EQ(Entries(), (std::vector<std::string>{"link.tun", "target.tun"}));
}

TEST_F(CSafeFileTest, WriterThatGivesUpLeavesTheMessageToItsCaller)
{
    const fs::path Path = m_Folder / "kept.tun";
    ASSERT_TRUE(Save(Path, "old\n"));
    // The preset text must survive, because a writer that returns false supplies its own message.
    std::string strError = "the writer's own message";
    EXPECT_FALSE(SaveFileSafely(
        Path.string(),
        [](std::ostream& Stream)
        {
            Stream << "half of it\n";
            return false;
        },
        strError));
    EXPECT_EQ(strError, "the writer's own message");
    EXPECT_EQ(test::ReadFileBytes(Path), "old\r\n");
    EXPECT_EQ(Entries(), std::vector<std::string>{"kept.tun"});
}

TEST_F(CSafeFileTest, WriterThatThrowsLeavesNoTemporaryFile)
{
    const fs::path Path = m_Folder / "kept.tun";
    ASSERT_TRUE(Save(Path, "old\n"));
    std::string strError;
    // The exception passes through SaveFileSafely, yet the old bytes stay and no temporary file
    // remains.
    EXPECT_THROW(SaveFileSafely(
                     Path.string(),
                     [](std::ostream& Stream) -> bool
                     {
                         Stream << "half of it\n";
                         throw std::runtime_error("out of memory");
                     },
                     strError),
                 std::runtime_error);
    EXPECT_EQ(test::ReadFileBytes(Path), "old\r\n");
    EXPECT_EQ(Entries(), std::vector<std::string>{"kept.tun"});
}

TEST_F(CSafeFileTest, FolderAndEmptyPathAreRefused)
{
    std::string strError;
    const auto Write = [](std::ostream& Stream)
    {
        Stream << "x\n";
        return true;
    };
    EXPECT_FALSE(SaveFileSafely(m_Folder.string(), Write, strError));
    EXPECT_EQ(strError, ERROR_OPENING_FILE);
    EXPECT_TRUE(fs::is_directory(m_Folder));
    // Clearing the text makes the second check show that the empty path sets the message itself.
    strError.clear();
    EXPECT_FALSE(SaveFileSafely("", Write, strError));
    EXPECT_EQ(strError, ERROR_OPENING_FILE);
    EXPECT_TRUE(Entries().empty());
}

TEST(CrLfFileBufTest, FullDeviceIsNoticed)
{
    // Every write to /dev/full fails, so the buffer's flush must notice the error; the test is
    // skipped where the device cannot be opened.
    const int nFd = ::open("/dev/full", O_WRONLY | O_CLOEXEC);
    if (nFd < 0)
        GTEST_SKIP() << "/dev/full is not available here";
    bool bFailed = false;
    bool bStreamFailed = false;
    {
        CCrLfFileBuf Buffer(nFd);
        std::ostream Stream(&Buffer);
        for (int i = 0; i < 1000; ++i)
            Stream << "Note " << i << " = 100\n";
        // The flush pushes out any buffered tail so that its failure is seen. The results are read
        // while Buffer is still alive, and the descriptor is closed only after Buffer's scope
        // ends.
        Stream.flush();
        bFailed = Buffer.Failed();
        bStreamFailed = Stream.fail();
    }
    ::close(nFd);
    EXPECT_TRUE(bFailed);
    EXPECT_TRUE(bStreamFailed);
}

TEST_F(CSafeFileTest, OnlyRegularFilesOpenForReading)
{
    const fs::path File = m_Folder / "plain.tun";
    ASSERT_TRUE(Save(File, "[Tuning]\n"));
    const fs::path Fifo = m_Folder / "pipe.tun";
    ASSERT_EQ(::mkfifo(Fifo.c_str(), 0600), 0);
    const fs::path Link = m_Folder / "link.tun";
    fs::create_symlink(File, Link);

    std::ifstream Stream;
    EXPECT_TRUE(OpenRegularFileForReading(File.string(), Stream));
    // Closing is needed because opening an ifstream that is already open fails.
    Stream.close();
    EXPECT_TRUE(OpenRegularFileForReading(Link.string(), Stream));
    Stream.close();
    // The paths refused are a folder, a FIFO, a character device, a missing file and an empty
    // path. A plain read open of the FIFO would wait for a writer, so that case also shows the
    // refusal does not hang. Each refused stream must stay closed.
    for (const fs::path& Path :
         {m_Folder, Fifo, fs::path("/dev/null"), m_Folder / "missing.tun", fs::path()})
    {
        std::ifstream Refused;
        EXPECT_FALSE(OpenRegularFileForReading(Path.string(), Refused)) << Path;
        EXPECT_FALSE(Refused.is_open()) << Path;
    }
}
} // namespace
} // namespace quenbar
