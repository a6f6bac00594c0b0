#pragma once
// Plain decimal text of an integer: a minus sign for negatives, no padding.

#include <cstdint>
#include <string>

namespace quenbar
{
std::string IntToString(std::int64_t nValue);
/// IntToString's text appended to strOut.
void AppendInteger(std::string& strOut, std::int64_t nValue);
} // namespace quenbar
