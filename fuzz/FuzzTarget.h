#pragma once
// The entry point every fuzz target defines, and the check that turns a broken
// property into a crash that libFuzzer (or the corpus replay) reports.

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* pData, std::size_t nSize);

namespace quenbar::fuzz
{
/// Aborts with the description when a property does not hold, so the input
/// is kept as a crash artifact instead of passing silently.
void CheckProperty(bool bHolds, const char* pszWhat);
void CheckProperty(bool bHolds, const std::string& strWhat);

/// The input bytes as a byte string, NULs included.
inline std::string InputText(const std::uint8_t* pData, std::size_t nSize)
{
    return std::string(reinterpret_cast<const char*>(pData), nSize);
}
} // namespace quenbar::fuzz
