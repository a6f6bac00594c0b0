#pragma once
// A whole file's bytes, read and written without any translation, for tests
// that compare what a program wrote byte for byte.

#include <filesystem>
#include <string>

namespace quenbar::test
{
/// Every byte of the file; empty when it cannot be read.
std::string ReadFileBytes(const std::filesystem::path& Path);
/// Writes strBytes as the whole file; false when it cannot be written.
bool WriteFileBytes(const std::filesystem::path& Path, const std::string& strBytes);
} // namespace quenbar::test
