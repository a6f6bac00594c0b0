#pragma once
// Readies this process's heap for reading files of a given size at once: a
// program that reads a multiple-scale file of a hundred megabytes keeps tens of
// megabytes of datasets, and touching them page by page costs it more than the
// reading itself. A choice of the program, made once before it reads; a
// library never calls it.

#include <cstdint>

namespace quenbar
{
/// Lets the heap grow in one step by about nFileBytes and has that room backed
/// by huge pages where the system gives them on request (glibc on Linux);
/// elsewhere, and below a few megabytes, it does nothing. Call it while only
/// one thread runs.
void PrepareHeapForReading(std::uintmax_t nFileBytes);
} // namespace quenbar
