/*
 * Reads and writes whole files in binary mode, so line ends and any other bytes pass through
 * unchanged.
 */
#include "FileBytes.h"

#include <fstream>
#include <iterator>

namespace quenbar::test
{
std::string ReadFileBytes(const std::filesystem::path& Path)
{
    std::ifstream Stream(Path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(Stream), std::istreambuf_iterator<char>());
}

bool WriteFileBytes(const std::filesystem::path& Path, const std::string& strBytes)
{
    std::ofstream Stream(Path, std::ios::binary | std::ios::trunc);
    Stream << strBytes;
    Stream.close();
    // The stream is closed first so that a failure while flushing the last bytes also shows in the
    // state that is returned.
    return static_cast<bool>(Stream);
}
} // namespace quenbar::test
