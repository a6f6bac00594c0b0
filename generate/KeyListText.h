#pragma once
// Keys named in a message, runs of neighbours joined: "60, 62-65, 127".

#include <string>
#include <vector>

namespace quenbar
{
/// "60, 62-65, 127" for ascending keys.
std::string KeyListText(const std::vector<int>& vnKeys);
} // namespace quenbar
