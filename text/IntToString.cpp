/*
 * Formats an int64 in decimal with std::to_chars; IntToString builds on AppendInteger.
 */
#include "text/IntToString.h"

#include <charconv>

namespace quenbar
{
std::string IntToString(std::int64_t nValue)
{
    std::string strText;
    AppendInteger(strText, nValue);
    return strText;
}

void AppendInteger(std::string& strOut, std::int64_t nValue)
{
    // The longest value, INT64_MIN, needs 20 characters, so the conversion always fits.
    char szBuffer[24];
    const auto Result = std::to_chars(szBuffer, szBuffer + sizeof(szBuffer), nValue);
    strOut.append(szBuffer, Result.ptr);
}
} // namespace quenbar
