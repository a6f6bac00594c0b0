#include "AllocationCounter.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace
{
std::atomic<long> g_nAllocations{0};
} // namespace

// Not inlined, so that the compiler does not pair malloc with a delete it sees.
[[gnu::noinline]] void* operator new(std::size_t nSize)
{
    g_nAllocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(nSize == 0 ? 1 : nSize))
        return p;
    throw std::bad_alloc();
}

[[gnu::noinline]] void operator delete(void* p) noexcept
{
    std::free(p);
}

[[gnu::noinline]] void operator delete(void* p, std::size_t) noexcept
{
    std::free(p);
}

namespace quenbar::test
{
long AllocationCount()
{
    return g_nAllocations.load(std::memory_order_relaxed);
}
} // namespace quenbar::test
