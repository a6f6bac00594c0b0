#include "tunfile/SafeFile.h"

#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <ostream>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "tunfile/CCrLfFileBuf.h"

namespace quenbar
{
namespace
{
constexpr int TEMP_NAME_ATTEMPTS = 100;

// The temporary file is deleted unless it became the target. It is named
// relative to its folder's descriptor, so that it is found and removed even
// when the folder was moved or deleted while the text was being written.
class CTempFileGuard
{
public:
    CTempFileGuard() = default;
    ~CTempFileGuard()
    {
        if (m_nFd >= 0)
            ::close(m_nFd);
        if (!m_strName.empty())
            ::unlinkat(m_nFolderFd, m_strName.c_str(), 0);
        if (m_nFolderFd >= 0)
            ::close(m_nFolderFd);
    }
    CTempFileGuard(const CTempFileGuard&) = delete;
    CTempFileGuard& operator=(const CTempFileGuard&) = delete;

    // Closing is checked: some file systems report a failed write only here.
    bool Close()
    {
        const int nFd = m_nFd;
        m_nFd = -1;
        return ::close(nFd) == 0;
    }
    void Commit() { m_strName.clear(); }

    int m_nFolderFd = -1;
    int m_nFd = -1;
    std::string m_strName;
};

std::string FolderOf(const std::string& strPath)
{
    const std::size_t nSlash = strPath.rfind('/');
    if (nSlash == std::string::npos)
        return ".";
    if (nSlash == 0)
        return "/";
    return strPath.substr(0, nSlash);
}

std::string FileNameOf(const std::string& strPath)
{
    const std::size_t nSlash = strPath.rfind('/');
    return nSlash == std::string::npos ? strPath : strPath.substr(nSlash + 1);
}

std::string UniqueSuffix()
{
    static std::uint64_t s_nCounter = 0;
    const auto nTicks =
        static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
    std::uint64_t nValue = nTicks ^ (static_cast<std::uint64_t>(::getpid()) << 32) ^
                           (++s_nCounter * 0x9E3779B97F4A7C15ULL);
    static constexpr char DIGITS[] = "0123456789abcdefghijklmnopqrstuvwxyz";
    std::string strSuffix;
    for (int i = 0; i < 8; ++i)
    {
        strSuffix.push_back(DIGITS[nValue % 36]);
        nValue /= 36;
    }
    return strSuffix;
}

// A link is followed, so that saving replaces the file it points to and keeps the link.
std::string ResolveTarget(const std::string& strPath)
{
    struct stat Info
    {
    };
    if (::lstat(strPath.c_str(), &Info) != 0 || !S_ISLNK(Info.st_mode))
        return strPath;
    char* pszReal = ::realpath(strPath.c_str(), nullptr);
    if (pszReal == nullptr)
        return strPath;
    std::string strReal(pszReal);
    std::free(pszReal);
    return strReal;
}

void SyncFolder(int nFolderFd)
{
    // Makes the rename itself durable. The data is already safe on disk, so a
    // folder that cannot be synced is no reason to report a failure.
    if (::fsync(nFolderFd) != 0)
    {
        // Nothing more can be done for it.
    }
}
// Creates a hidden temporary file of a fresh name in strTarget's folder; Temp
// holds its descriptor and that of the folder, or -1 when it cannot be made.
void OpenTempBeside(const std::string& strTarget, CTempFileGuard& Temp)
{
    Temp.m_nFolderFd = ::open(FolderOf(strTarget).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    for (int nAttempt = 0; Temp.m_nFolderFd >= 0 && nAttempt < TEMP_NAME_ATTEMPTS && Temp.m_nFd < 0;
         ++nAttempt)
    {
        const std::string strName = "." + FileNameOf(strTarget) + "." + UniqueSuffix() + ".tmp";
        const int nFd = ::openat(Temp.m_nFolderFd, strName.c_str(),
                                 O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (nFd >= 0)
        {
            Temp.m_nFd = nFd;
            Temp.m_strName = strName;
        }
        else if (errno != EEXIST)
        {
            break;
        }
    }
}

// The replacement must not be readable by more people than the original;
// false when its mode cannot be given.
bool KeepModeAndOwner(int nFd, const struct stat& Old)
{
    if (::fchmod(nFd, Old.st_mode & 07777) != 0)
        return false;
    if (::geteuid() == 0 && ::fchown(nFd, Old.st_uid, Old.st_gid) != 0)
    {
        // Keeping the owner is a courtesy; the content is what matters.
    }
    return true;
}
} // namespace

bool SaveFileSafely(const std::string& strPath, const std::function<bool(std::ostream&)>& fnWrite,
                    std::string& strError)
{
    if (strPath.empty())
    {
        strError = ERROR_OPENING_FILE;
        return false;
    }
    const std::string strTarget = ResolveTarget(strPath);

    // Only a regular file is ever replaced: renaming over a device or a folder
    // would destroy something that is no tuning file.
    struct stat Old
    {
    };
    bool bReplaces = false;
    if (::stat(strTarget.c_str(), &Old) == 0)
    {
        if (!S_ISREG(Old.st_mode))
        {
            strError = ERROR_OPENING_FILE;
            return false;
        }
        bReplaces = true;
    }

    CTempFileGuard Temp;
    OpenTempBeside(strTarget, Temp);
    if (Temp.m_nFd < 0)
    {
        strError = ERROR_OPENING_FILE;
        return false;
    }

    if (bReplaces && !KeepModeAndOwner(Temp.m_nFd, Old))
    {
        strError = ERROR_WRITING_FILE;
        return false;
    }

    {
        CCrLfFileBuf Buffer(Temp.m_nFd);
        std::ostream Stream(&Buffer);
        if (!fnWrite(Stream))
            return false;
        Stream.flush();
        if (!Stream || Buffer.Failed())
        {
            strError = ERROR_WRITING_FILE;
            return false;
        }
    }

    if (::fsync(Temp.m_nFd) != 0 || !Temp.Close())
    {
        strError = ERROR_WRITING_FILE;
        return false;
    }
    // The target is named by its path: if the folder moved away meanwhile, the
    // save fails instead of landing somewhere the user did not choose.
    if (::renameat(Temp.m_nFolderFd, Temp.m_strName.c_str(), AT_FDCWD, strTarget.c_str()) != 0)
    {
        strError = ERROR_WRITING_FILE;
        return false;
    }
    Temp.Commit();
    SyncFolder(Temp.m_nFolderFd);
    return true;
}

bool OpenRegularFileForReading(const std::string& strPath, std::ifstream& Stream)
{
    // Checked before opening: opening a named pipe for reading would block.
    struct stat Info
    {
    };
    if (strPath.empty() || ::stat(strPath.c_str(), &Info) != 0 || !S_ISREG(Info.st_mode))
        return false;
    Stream.open(strPath, std::ios::in | std::ios::binary);
    return Stream.is_open();
}
bool SaveFileSafely(const std::string& strPath, const std::function<bool(std::ostream&)>& fnWrite,
                    CErrorInfo& Error)
{
    std::string strError;
    if (SaveFileSafely(strPath, fnWrite, strError))
        return Error.SetError();
    if (!strError.empty())
        Error.SetError(strError);
    return false;
}
} // namespace quenbar
