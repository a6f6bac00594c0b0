// Readying the heap for a large read: the room at the heap's top is marked for
// huge pages, a small file leaves the heap alone, and the heap still serves.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "tunfile/ReadingHeap.h"

namespace quenbar
{
namespace
{
// The bytes of the heap's mappings that are marked for huge pages ("hg").
std::uintmax_t HugePageHeapBytes()
{
    std::ifstream Maps("/proc/self/smaps");
    std::string strLine;
    bool bHeap = false;
    std::uintmax_t nSize = 0;
    std::uintmax_t nMarked = 0;
    while (std::getline(Maps, strLine))
    {
        std::istringstream Words(strLine);
        std::string strFirst;
        Words >> strFirst;
        if (strFirst.find('-') != std::string::npos && strFirst.back() != ':')
            bHeap = strLine.find("[heap]") != std::string::npos;
        else if (strFirst == "Size:")
            Words >> nSize;
        else if (strFirst == "VmFlags:" && bHeap && strLine.find(" hg") != std::string::npos)
            nMarked += nSize * 1024;
    }
    return nMarked;
}

bool HugePagesOnRequest()
{
#if defined(__SANITIZE_ADDRESS__)
    return false; // the sanitizer's allocator keeps no heap of glibc's
#else
    std::ifstream Setting("/sys/kernel/mm/transparent_hugepage/enabled");
    std::string strSetting;
    std::getline(Setting, strSetting);
    return strSetting.find("[never]") == std::string::npos && !strSetting.empty();
#endif
}

// In a child process each, so that the tests' own heap is left as it was.
TEST(ReadingHeapDeathTest, MarksRoomForALargeFileOnly)
{
    if (!HugePagesOnRequest())
        GTEST_SKIP() << "no huge pages on request here";
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    struct SCase
    {
        std::uintmax_t nFileBytes;
        std::uintmax_t nMinMarked;
        std::uintmax_t nMaxMarked;
    };
    for (const SCase& Case : {SCase{1u << 20, 0, 0}, SCase{64u << 20, 32u << 20, 130u << 20}})
    {
        SCOPED_TRACE(Case.nFileBytes);
        EXPECT_EXIT(
            {
                PrepareHeapForReading(Case.nFileBytes);
                const std::uintmax_t nMarked = HugePageHeapBytes();
                // The heap still serves blocks of every size, in the room and beyond it.
                std::vector<std::unique_ptr<char[]>> vpBlocks;
                for (std::size_t nSize = 16; nSize < (std::size_t{256} << 20); nSize *= 3)
                {
                    vpBlocks.emplace_back(new char[nSize]);
                    vpBlocks.back()[0] = 'x';
                    vpBlocks.back()[nSize - 1] = 'x';
                }
                std::exit(nMarked >= Case.nMinMarked && nMarked <= Case.nMaxMarked ? 0 : 1);
            },
            ::testing::ExitedWithCode(0), "");
    }
}
} // namespace
} // namespace quenbar
