/*
 * Tests CErrorInfo and IntToString. SetError replaces any older text, adds a "Line N: " prefix
 * only for a non-negative line, and returns whether the resulting text is empty. IntToString
 * writes plain decimal text up to the int64 extremes.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>

#include "scale/CErrorInfo.h"
#include "text/IntToString.h"

namespace quenbar
{
namespace
{
// Each case gives the message and line passed in, the text expected after SetError, and its return
// value.
struct SetErrorCase
{
    const char* pszMessage;
    int nLine;
    const char* pszExpectedText;
    bool bExpectedResult;
};

TEST(CErrorInfoTest, StartsEmpty)
{
    EXPECT_EQ(CErrorInfo().GetError(), "");
}

TEST(CErrorInfoTest, SetErrorReplacesTheTextAndReportsWhetherItIsEmpty)
{
    const SetErrorCase Cases[] = {
        {nullptr, 5, "", true},
        {nullptr, -1, "", true},
        {"Error opening the file.", -1, "Error opening the file.", false},
        {"Syntax error", 0, "Line 0: Syntax error", false},
        {"Syntax error", 12, "Line 12: Syntax error", false},
        {"", -1, "", true},
        {"", 3, "Line 3: ", false},
        {"x", INT_MAX, "Line 2147483647: x", false},
        {"x", INT_MIN, "x", false},
    };
    for (const SetErrorCase& Case : Cases)
    {
        CErrorInfo Error;
        // Setting an older text first shows that each SetError replaces it rather than appending.
        Error.SetError("an older text that must not survive", 99);
        EXPECT_EQ(Error.SetError(Case.pszMessage, Case.nLine), Case.bExpectedResult)
            << Case.pszExpectedText;
        EXPECT_EQ(Error.GetError(), Case.pszExpectedText);
    }
}

TEST(CErrorInfoTest, StringOverloadMatchesPointerForm)
{
    CErrorInfo Error;
    EXPECT_FALSE(Error.SetError(std::string("Format not supported."), 4));
    EXPECT_EQ(Error.GetError(), "Line 4: Format not supported.");
}

TEST(IntToStringTest, PlainDecimalText)
{
    const std::pair<std::int64_t, const char*> Cases[] = {
        {0, "0"},
        {7, "7"},
        {-5, "-5"},
        {65535, "65535"},
        {INT_MAX, "2147483647"},
        {INT_MIN, "-2147483648"},
        {INT64_MIN, "-9223372036854775808"},
    };
    for (const auto& [nValue, pszText] : Cases)
        EXPECT_EQ(IntToString(nValue), pszText);
}
} // namespace
} // namespace quenbar
