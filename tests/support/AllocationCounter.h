#pragma once
// Counts every operator new of the program that links AllocationCounter.cpp,
// which replaces the global operator new and delete: a test or a benchmark
// reads the count before and after the work that must not allocate.

namespace quenbar::test
{
/// Calls of operator new so far, on any thread.
long AllocationCount();
} // namespace quenbar::test
