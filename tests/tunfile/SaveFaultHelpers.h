#pragma once
// Ways to make a save fail part-way without special hardware, and the check
// that a failed save left the previous file and its folder exactly as they were.
// Shared by the library's and the editor's save-fault tests.

#include <sys/fsuid.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/FileBytes.h"

namespace quenbar::savefault
{
namespace fs = std::filesystem;

/// The account whose permissions a test takes on when it runs as root.
inline constexpr uid_t NOBODY = 65534;

inline std::string ReadBytes(const fs::path& Path)
{
    return test::ReadFileBytes(Path);
}

inline std::vector<std::string> FolderEntries(const fs::path& Folder)
{
    std::vector<std::string> vstrNames;
    std::error_code Error;
    for (const fs::directory_entry& Entry : fs::directory_iterator(Folder, Error))
        vstrNames.push_back(Entry.path().filename().string());
    std::sort(vstrNames.begin(), vstrNames.end());
    return vstrNames;
}

/// The previous file still holds exactly its old bytes, and its folder holds
/// exactly what it held before the save: no temporary file is left.
inline ::testing::AssertionResult LeftAsItWas(const fs::path& File, const std::string& strOldBytes,
                                              const std::vector<std::string>& vstrEntriesBefore)
{
    const std::string strNow = ReadBytes(File);
    if (strNow != strOldBytes)
    {
        return ::testing::AssertionFailure() << File << " changed: " << strNow.size()
                                             << " bytes instead of " << strOldBytes.size();
    }
    const std::vector<std::string> vstrEntries = FolderEntries(File.parent_path());
    if (vstrEntries != vstrEntriesBefore)
    {
        ::testing::AssertionResult Result = ::testing::AssertionFailure();
        Result << "the folder holds:";
        for (const std::string& strName : vstrEntries)
            Result << " " << strName;
        return Result;
    }
    return ::testing::AssertionSuccess();
}

/// Lowers the file size limit while it lives: a write beyond it fails with
/// EFBIG in the middle of the file, as a full device fails with ENOSPC.
class CFileSizeLimit
{
public:
    explicit CFileSizeLimit(rlim_t nBytes)
    {
        ::getrlimit(RLIMIT_FSIZE, &m_Old);
        m_pfnOldHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit Limit = m_Old;
        Limit.rlim_cur = nBytes;
        m_bActive = ::setrlimit(RLIMIT_FSIZE, &Limit) == 0;
    }
    ~CFileSizeLimit()
    {
        ::setrlimit(RLIMIT_FSIZE, &m_Old);
        std::signal(SIGXFSZ, m_pfnOldHandler);
    }
    CFileSizeLimit(const CFileSizeLimit&) = delete;
    CFileSizeLimit& operator=(const CFileSizeLimit&) = delete;

    bool IsActive() const { return m_bActive; }

private:
    rlimit m_Old{};
    void (*m_pfnOldHandler)(int) = nullptr;
    bool m_bActive = false;
};

/// Makes the calling thread meet the permission checks of an ordinary user
/// while it lives. Root passes every such check; with another file-system
/// user id the kernel also drops root's file capabilities, until it is back.
/// Without root the tests already run as an ordinary user and nothing changes.
class COrdinaryUser
{
public:
    COrdinaryUser()
    {
        if (::geteuid() != 0)
            return;
        ::setfsgid(NOBODY);
        ::setfsuid(NOBODY);
        m_bSwitched = true;
    }
    ~COrdinaryUser()
    {
        if (!m_bSwitched)
            return;
        ::setfsuid(0);
        ::setfsgid(0);
    }
    COrdinaryUser(const COrdinaryUser&) = delete;
    COrdinaryUser& operator=(const COrdinaryUser&) = delete;

private:
    bool m_bSwitched = false;
};

/// Allows an ordinary user to pass through a folder (and read it).
inline void OpenForPassing(const fs::path& Folder)
{
    fs::permissions(Folder, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                fs::perms::others_read | fs::perms::others_exec);
}

/// r-x for everyone: nobody but root may create or replace files in it.
inline void MakeReadOnly(const fs::path& Folder)
{
    fs::permissions(Folder, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                                fs::perms::group_exec | fs::perms::others_read |
                                fs::perms::others_exec);
}

/// rwxrwxrwt: everyone may create files, only a file's owner may replace it.
inline void MakeStickyForEveryone(const fs::path& Folder)
{
    fs::permissions(Folder, fs::perms::all | fs::perms::sticky_bit);
}

/// A tmpfs of a few pages at the folder while it lives, so that a device can be
/// filled up for real. Needs root; IsMounted() tells whether it worked.
class CSmallDevice
{
public:
    explicit CSmallDevice(const fs::path& Folder) : m_Folder(Folder)
    {
        std::error_code Error;
        fs::create_directories(Folder, Error);
        m_bMounted =
            ::geteuid() == 0 && ::mount("tmpfs", Folder.c_str(), "tmpfs", 0, "size=64k") == 0;
    }
    ~CSmallDevice()
    {
        if (m_bMounted)
            ::umount2(m_Folder.c_str(), MNT_DETACH);
    }
    CSmallDevice(const CSmallDevice&) = delete;
    CSmallDevice& operator=(const CSmallDevice&) = delete;

    bool IsMounted() const { return m_bMounted; }

    /// Writes a filler file until the device has no byte left.
    void FillUp() const
    {
        std::ofstream Filler(m_Folder / "filler", std::ios::binary);
        const std::string strBlock(4096, 'f');
        while (Filler.write(strBlock.data(), static_cast<std::streamsize>(strBlock.size())))
            Filler.flush();
    }

private:
    fs::path m_Folder;
    bool m_bMounted = false;
};
} // namespace quenbar::savefault
