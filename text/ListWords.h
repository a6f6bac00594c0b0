#pragma once
// The words of a list typed in one line or several: an interval list, a
// mapping pattern. Blanks, tabs, line ends and commas separate words, any
// number of them in a row, so "1, 2" and "1 2" are the same list.

#include <functional>
#include <string_view>

namespace quenbar
{
/// Calls fnWord with each word of strText in order until it returns false;
/// false exactly when fnWord stopped the walk.
bool ForEachListWord(std::string_view strText,
                     const std::function<bool(std::string_view strWord)>& fnWord);
} // namespace quenbar
