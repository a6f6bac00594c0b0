// Feeds files to a fuzz target without libFuzzer, so that the ordinary and the
// sanitizer builds replay every corpus and regression input deterministically.
// Arguments are files or folders (read recursively, in name order); a folder
// that does not exist is skipped, but finding no input at all is a failure.

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>
#include <vector>

#include "FuzzTarget.h"

namespace fs = std::filesystem;

namespace
{
bool ReplayFile(const fs::path& Path)
{
    std::ifstream Stream(Path, std::ios::binary);
    if (!Stream)
    {
        std::fprintf(stderr, "cannot open %s\n", Path.c_str());
        return false;
    }
    const std::vector<char> vchBytes((std::istreambuf_iterator<char>(Stream)),
                                     std::istreambuf_iterator<char>());
    // A copy on the heap of exactly the file's size, so that AddressSanitizer
    // sees a read past the end as libFuzzer's own buffer would show it.
    // An empty input still gets a valid pointer, as libFuzzer gives it.
    std::vector<std::uint8_t> vnInput(vchBytes.begin(), vchBytes.end());
    const std::size_t nSize = vnInput.size();
    if (vnInput.empty())
        vnInput.reserve(1);
    std::fprintf(stderr, "replaying %s (%zu bytes)\n", Path.c_str(), nSize);
    LLVMFuzzerTestOneInput(vnInput.data(), nSize);
    return true;
}
} // namespace

int main(int argc, char** argv)
{
    std::vector<fs::path> vFiles;
    for (int i = 1; i < argc; ++i)
    {
        const fs::path Path(argv[i]);
        std::error_code Error;
        if (fs::is_directory(Path, Error))
        {
            for (const fs::directory_entry& Entry : fs::recursive_directory_iterator(Path))
            {
                if (Entry.is_regular_file())
                    vFiles.push_back(Entry.path());
            }
        }
        else if (fs::is_regular_file(Path, Error))
        {
            vFiles.push_back(Path);
        }
        else
        {
            std::fprintf(stderr, "skipping %s: no such file or folder\n", Path.c_str());
        }
    }
    std::sort(vFiles.begin(), vFiles.end());
    if (vFiles.empty())
    {
        std::fprintf(stderr, "no input to replay\n");
        return 1;
    }
    for (const fs::path& File : vFiles)
    {
        if (!ReplayFile(File))
            return 1;
    }
    std::printf("%zu inputs replayed without a finding\n", vFiles.size());
    return 0;
}
