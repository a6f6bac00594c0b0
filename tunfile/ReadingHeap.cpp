#include "tunfile/ReadingHeap.h"

#include <algorithm>
#include <cstddef>
#include <vector>

#if defined(__linux__) && defined(__GLIBC__)
#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>
#endif

namespace quenbar
{
namespace
{
// Below this the pages a read touches cost little, and a huge page could
// outweigh the whole heap.
constexpr std::uintmax_t MIN_FILE_BYTES = 4u << 20;
// Room only: nothing is backed before it is touched, but a bound keeps a huge
// file from asking for more address space than it could ever fill.
constexpr std::uintmax_t MAX_PAD_BYTES = 1u << 30;
constexpr std::uintptr_t HUGE_PAGE_BYTES = 2u << 20;
} // namespace

void PrepareHeapForReading(std::uintmax_t nFileBytes)
{
#if defined(__linux__) && defined(__GLIBC__)
    if (nFileBytes < MIN_FILE_BYTES)
        return;
    // Room for as many bytes as the file has: datasets written in full take
    // about a third of them, bare ones more. The heap keeps the room at its
    // top instead of growing a little at a time, since room it adds after
    // this call comes without huge pages.
    const std::size_t nPad = static_cast<std::size_t>(std::min(nFileBytes, MAX_PAD_BYTES));
    if (::mallopt(M_TOP_PAD, static_cast<int>(nPad)) == 0)
        return;
    // Blocks from the top of the heap until one does not fit and the heap
    // grows, by the pad; they go back to the top at once. An allocator of its
    // own (a sanitizer's) leaves the heap as it is, and the count ends it.
    constexpr std::size_t BLOCK_BYTES = 64u << 10;
    void* const pBreak = ::sbrk(0);
    const std::size_t nMaxBlocks = ::mallinfo2().keepcost / BLOCK_BYTES + 2;
    std::vector<void*> vpBlocks;
    vpBlocks.reserve(nMaxBlocks);
    while (::sbrk(0) == pBreak && vpBlocks.size() < nMaxBlocks)
    {
        void* pBlock = ::malloc(BLOCK_BYTES);
        if (pBlock == nullptr)
            break;
        vpBlocks.push_back(pBlock);
    }
    for (void* pBlock : vpBlocks)
        ::free(pBlock);
    // The free room at the heap's top, from its first whole huge page on.
    const auto nEnd = reinterpret_cast<std::uintptr_t>(::sbrk(0));
    const std::uintptr_t nTopStart = nEnd - ::mallinfo2().keepcost;
    const std::uintptr_t nStart = (nTopStart + HUGE_PAGE_BYTES - 1) & ~(HUGE_PAGE_BYTES - 1);
    if (nStart < nEnd)
        ::madvise(reinterpret_cast<void*>(nStart), nEnd - nStart, MADV_HUGEPAGE);
#else
    (void)nFileBytes;
#endif
}
} // namespace quenbar
