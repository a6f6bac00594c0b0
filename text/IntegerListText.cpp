/*
 * Joins ascending integers into text, writing each run of consecutive values as first-last, so
 * {60, 62, 63, 64, 65, 127} gives "60, 62-65, 127".
 */
#include "text/IntegerListText.h"

#include "text/IntToString.h"

namespace quenbar
{
std::string IntegerListText(const std::vector<int>& vnNumbers)
{
    std::string strText;
    for (std::size_t i = 0; i < vnNumbers.size();)
    {
        std::size_t j = i;
        // Only neighbours exactly one apart extend the run; equal or falling values start a new
        // entry.
        while (j + 1 < vnNumbers.size() && vnNumbers[j + 1] == vnNumbers[j] + 1)
            ++j;
        if (!strText.empty())
            strText += ", ";
        AppendInteger(strText, vnNumbers[i]);
        if (j > i)
        {
            strText += '-';
            AppendInteger(strText, vnNumbers[j]);
        }
        i = j + 1;
    }
    return strText;
}
} // namespace quenbar
