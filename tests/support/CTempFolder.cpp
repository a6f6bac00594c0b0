#include "CTempFolder.h"

#include <cstdio>
#include <cstdlib>
#include <stdlib.h>
#include <system_error>

namespace quenbar::test
{
namespace fs = std::filesystem;

CTempFolder::CTempFolder(const std::string& strPrefix)
{
    std::string strTemplate = (fs::temp_directory_path() / (strPrefix + "-XXXXXX")).string();
    if (::mkdtemp(strTemplate.data()) == nullptr)
    {
        std::perror(("mkdtemp " + strTemplate).c_str());
        std::abort();
    }
    m_Path = strTemplate;
}

CTempFolder::~CTempFolder()
{
    // A test may have left a folder without write or search permission, to
    // make a save fail; give them back so that everything can be removed.
    std::error_code Error;
    fs::permissions(m_Path, fs::perms::owner_all, fs::perm_options::add, Error);
    for (const fs::directory_entry& Entry : fs::recursive_directory_iterator(m_Path, Error))
    {
        if (Entry.is_directory(Error))
            fs::permissions(Entry.path(), fs::perms::owner_all, fs::perm_options::add, Error);
    }
    fs::remove_all(m_Path, Error);
}
} // namespace quenbar::test
