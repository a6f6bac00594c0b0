#pragma once
// Helpers shared by the tuning-file tests: texts made of numbered lines, and
// reading or writing a dataset through string streams.

#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <sstream>
#include <string>

#include "scale/CScaleDataset.h"
#include "tunfile/CLineReader.h"
#include "tunfile/DatasetFile.h"

namespace quenbar::testing
{
/// The lines joined by line feeds, each ended by one, so that line i of the
/// list is line i as the line reader counts it.
inline std::string Lines(std::initializer_list<const char*> lstLines)
{
    std::string strText;
    for (const char* pszLine : lstLines)
    {
        strText += pszLine;
        strText += '\n';
    }
    return strText;
}

/// The head of a version 2.00 dataset: lines 0 to 2.
inline std::string Declaration200()
{
    return Lines({"[Scale Begin]", "Format = \"Orvelia-TUN\"", "FormatVersion = 200"});
}

inline int ReadText(const std::string& strText, CScaleDataset& Dataset)
{
    std::istringstream Stream(strText);
    CLineReader Reader;
    return ReadFromStream(Dataset, Stream, Reader);
}

/// Reads one dataset that must succeed, then runs the checks on it.
inline ::testing::AssertionResult
ExpectReads(const std::string& strText,
            const std::function<void(const CScaleDataset&)>& fnCheck = {})
{
    CScaleDataset Dataset;
    const int nResult = ReadText(strText, Dataset);
    if (nResult != 1)
        return ::testing::AssertionFailure()
               << "result " << nResult << " with '" << Dataset.m_Error.GetError() << "' for\n"
               << strText;
    if (!Dataset.m_Error.GetError().empty())
        return ::testing::AssertionFailure() << "error text left: " << Dataset.m_Error.GetError();
    if (fnCheck)
        fnCheck(Dataset);
    return ::testing::AssertionSuccess();
}

/// Reads one dataset that must fail with exactly this result and error text.
inline ::testing::AssertionResult ExpectFails(const std::string& strText, int nResult,
                                              const std::string& strError)
{
    CScaleDataset Dataset;
    const int nGot = ReadText(strText, Dataset);
    if (nGot != nResult || Dataset.m_Error.GetError() != strError)
        return ::testing::AssertionFailure()
               << "result " << nGot << " with '" << Dataset.m_Error.GetError() << "' instead of "
               << nResult << " with '" << strError << "' for\n"
               << strText;
    return ::testing::AssertionSuccess();
}

/// Fails with result -1 at line nLine with the message.
inline ::testing::AssertionResult ExpectFailsAt(const std::string& strText, int nLine,
                                                const std::string& strMessage)
{
    return ExpectFails(strText, -1, "Line " + std::to_string(nLine) + ": " + strMessage);
}

inline std::string WriteText(CScaleDataset& Dataset, int nLow = 0, int nHigh = 200)
{
    std::ostringstream Stream;
    EXPECT_TRUE(WriteToStream(Dataset, Stream, nLow, nHigh)) << Dataset.m_Error.GetError();
    return Stream.str();
}
} // namespace quenbar::testing
