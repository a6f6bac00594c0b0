#include "ScaleFileTestTools.h"

#include <atomic>
#include <filesystem>

#include <unistd.h>

namespace quenbar::test
{
std::string DataPath(const std::string& strName)
{
    return std::string(QUENBAR_TEST_DATA_DIR) + "/" + strName;
}

CScratchDir::CScratchDir()
{
    static std::atomic<int> nNext{0};
    const std::filesystem::path Dir =
        std::filesystem::temp_directory_path() /
        ("quenbar-scalefile-" + std::to_string(::getpid()) + "-" + std::to_string(nNext++));
    std::filesystem::remove_all(Dir);
    std::filesystem::create_directories(Dir);
    m_strDir = Dir.string();
}

CScratchDir::~CScratchDir()
{
    std::error_code Error;
    std::filesystem::remove_all(m_strDir, Error);
}

std::string CScratchDir::Path(const std::string& strName) const
{
    return m_strDir + "/" + strName;
}
} // namespace quenbar::test
