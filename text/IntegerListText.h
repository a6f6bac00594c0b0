#pragma once
// Numbers named in a message, runs of neighbours joined: "60, 62-65, 127".

#include <string>
#include <vector>

namespace quenbar
{
/// "60, 62-65, 127" for ascending integers; "" for none.
std::string IntegerListText(const std::vector<int>& vnNumbers);
} // namespace quenbar
