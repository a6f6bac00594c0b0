/*
 * Reads the option texts of quenbar-tool into numbers and writes usage errors. Both parsers go
 * through ParseInt, which accepts a leading plus sign.
 */
#include "ToolOptions.h"

#include <ostream>

#include "text/NumberText.h"

namespace quenbar::tool
{
namespace
{
bool ParseInt(const std::string& strText, int& nValue)
{
    return ParseWholeNumber(strText, nValue, EPlusSign::ALLOWED) == ENumberRead::OK;
}
} // namespace

int UsageError(std::ostream& Err, const std::string& strMessage)
{
    Err << "quenbar-tool: " << strMessage << "\nRun with --help for more information.\n";
    return EXIT_USAGE;
}

bool ParseVersionRange(const std::string& strText, int& nLow, int& nHigh)
{
    // The separator is the first "-" that is not the sign of the lower bound.
    const std::size_t nDash = strText.find('-', 1);
    // The search starts at index 1, so a leading minus is the lower bound's sign. For example,
    // "-50-500" splits at index 3 into -50 and 500, while "-50" finds no dash and fails.
    if (strText.empty() || nDash == std::string::npos)
        return false;
    return ParseInt(strText.substr(0, nDash), nLow) && ParseInt(strText.substr(nDash + 1), nHigh);
}

bool ParseChannelOption(const std::string& strText, int& nDataset, std::string& strChannels)
{
    const std::size_t nEquals = strText.find('=');
    if (nEquals == std::string::npos)
        return false;
    const std::string strNumber = strText.substr(0, nEquals);
    // The signs are refused here because ParseInt would accept them, so "+2=x" fails.
    if (strNumber.empty() || strNumber[0] == '+' || strNumber[0] == '-' ||
        !ParseInt(strNumber, nDataset) || nDataset < 1)
        return false;
    // Everything after the first "=" is kept, further "=" included.
    strChannels = strText.substr(nEquals + 1);
    return true;
}
} // namespace quenbar::tool
