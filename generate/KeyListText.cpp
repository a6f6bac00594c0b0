/*
 * Turns an ascending key list into text, writing each run of consecutive keys as its first and
 * last, so 60, 62, 63, 64 becomes "60, 62-64".
 */
#include "generate/KeyListText.h"

#include "text/IntToString.h"

namespace quenbar
{
std::string KeyListText(const std::vector<int>& vnKeys)
{
    std::string strText;
    for (std::size_t i = 0; i < vnKeys.size();)
    {
        std::size_t j = i;
        while (j + 1 < vnKeys.size() && vnKeys[j + 1] == vnKeys[j] + 1)
            ++j;
        if (!strText.empty())
            strText += ", ";
        strText += IntToString(vnKeys[i]);
        if (j > i)
            strText += "-" + IntToString(vnKeys[j]);
        i = j + 1;
    }
    return strText;
}
} // namespace quenbar
