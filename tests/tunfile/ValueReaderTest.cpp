/*
 * Tests the string, float and integer value readers on single values, checking the value each one
 * accepts, what it stores and the error text it leaves. ExpectValue runs one reader on a dataset
 * that already carries an error and stands at a given line. A success must therefore clear that
 * error, and a failure must replace it with "Line N: " and the type's message. Separate tests
 * cover a failed string read keeping its raw text and a dataset whose line is still -1 getting the
 * bare message.
 */
#include <gtest/gtest.h>

#include <string>

#include "scale/CScaleDataset.h"
#include "tunfile/DatasetFile.h"

namespace quenbar
{
namespace
{
constexpr char STRING_MISMATCH[] = "Value type mismatch. String expected!";
constexpr char FLOAT_MISMATCH[] = "Value type mismatch. Float expected!";
constexpr char INTEGER_MISMATCH[] = "Value type mismatch. Integer expected!";

// Reads a value with a dataset standing at line nLine after an earlier error,
// and checks both the result and the error text left behind.
template <typename T, typename FnRead>
::testing::AssertionResult ExpectValue(FnRead fnRead, const std::string& strValue, int nLine,
                                       bool bOk, const T& Expected, const std::string& strError)
{
    CScaleDataset Dataset;
    // The error is preset so that a success must actively clear it, not merely leave an empty text
    // empty.
    Dataset.m_Error.SetError("an earlier error");
    Dataset.m_nLine = nLine;
    T Target{};
    const bool bResult = fnRead(Dataset, strValue, Target);
    if (bResult != bOk)
        return ::testing::AssertionFailure()
               << ::testing::PrintToString(strValue) << " gave " << bResult;
    // The target is compared only on success, because a failed string read leaves the raw value in
    // it.
    if (bOk && !(Target == Expected))
        return ::testing::AssertionFailure() << ::testing::PrintToString(strValue) << " read as "
                                             << ::testing::PrintToString(Target);
    if (Dataset.m_Error.GetError() != strError)
        return ::testing::AssertionFailure()
               << ::testing::PrintToString(strValue) << " left error '"
               << Dataset.m_Error.GetError() << "'";
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult ExpectString(const std::string& strValue, bool bOk,
                                        const std::string& strExpected, int nLine = 4)
{
    return ExpectValue<std::string>(&ReadStringValue, strValue, nLine, bOk, strExpected,
                                    bOk ? ""
                                        : "Line " + std::to_string(nLine) + ": " + STRING_MISMATCH);
}

::testing::AssertionResult ExpectFloat(const std::string& strValue, bool bOk, double dExpected)
{
    return ExpectValue<double>(&ReadFloatValue, strValue, 12, bOk, dExpected,
                               bOk ? "" : std::string("Line 12: ") + FLOAT_MISMATCH);
}

::testing::AssertionResult ExpectInteger(const std::string& strValue, bool bOk, int nExpected)
{
    return ExpectValue<int>(&ReadIntegerValue, strValue, 0, bOk, nExpected,
                            bOk ? "" : std::string("Line 0: ") + INTEGER_MISMATCH);
}

TEST(ValueReaderTest, StringValues)
{
    EXPECT_TRUE(ExpectString("\"Werckmeister III\"", true, "Werckmeister III"));
    EXPECT_TRUE(ExpectString("\"\"", true, ""));
    // The expected text is split into two literals because in C++ "\x1fb" would read as a single
    // hex escape that swallows the b.
    EXPECT_TRUE(ExpectString("\"a\\x01fb\"", true,
                             "a\x1f"
                             "b"));
    // A backslash right before the last quote stays a plain backslash, and that quote still closes
    // the string.
    EXPECT_TRUE(ExpectString("\"ends with \\\"", true, "ends with \\"));
    EXPECT_TRUE(ExpectString("unquoted", false, ""));
    // A lone quote fails because a string needs both an opening and a closing quote.
    EXPECT_TRUE(ExpectString("\"", false, ""));
    EXPECT_TRUE(ExpectString("", false, ""));
}

TEST(ValueReaderTest, FailedStringLeavesTheRawValue)
{
    CScaleDataset Dataset;
    std::string strTarget;
    EXPECT_FALSE(ReadStringValue(Dataset, "raw text", strTarget));
    EXPECT_EQ(strTarget, "raw text");
}

TEST(ValueReaderTest, FloatValues)
{
    EXPECT_TRUE(ExpectFloat("1e3", true, 1000.0));
    EXPECT_TRUE(ExpectFloat("-0.5", true, -0.5));
    EXPECT_TRUE(ExpectFloat(".5", true, 0.5));
    EXPECT_TRUE(ExpectFloat("440", true, 440.0));
    EXPECT_TRUE(ExpectFloat("8.175798915643707", true, 8.175798915643707));
    // An underflow to 0 is accepted, while an overflow such as 1e999 is refused in the list below,
    // as are inf, nan, hex forms and a quoted number.
    EXPECT_TRUE(ExpectFloat("1e-400", true, 0.0));
    for (const char* pszValue : {"1,5", "1.5.2", "440 Hz", "440Hz", "", "abc", "inf", "-inf", "nan",
                                 "infinity", "0x45", "0x1p3", "1e999", "-1e999", "1e", "\"1.5\""})
        EXPECT_TRUE(ExpectFloat(pszValue, false, 0.0));
}

TEST(ValueReaderTest, IntegerValues)
{
    EXPECT_TRUE(ExpectInteger("-12", true, -12));
    EXPECT_TRUE(ExpectInteger("+7", true, 7));
    EXPECT_TRUE(ExpectInteger("200", true, 200));
    EXPECT_TRUE(ExpectInteger("4294967297", true, 2147483647)); // saturates, never wraps to 1
    // INT_MIN is written as -2147483647 - 1 because the literal 2147483648 does not fit in an int
    // before it is negated.
    EXPECT_TRUE(ExpectInteger("-99999999999", true, -2147483647 - 1));
    // A leading + is accepted above, but a fraction, an exponent, hex or quotes make the value no
    // integer.
    for (const char* pszValue : {"7.0", "0x45", "", "-", "12a", "1e3", "\"5\""})
        EXPECT_TRUE(ExpectInteger(pszValue, false, 0));
}

TEST(ValueReaderTest, NoLineNumberBeforeAnyLineWasCounted)
{
    CScaleDataset Dataset;
    // A fresh dataset has counted no line yet, so the message below carries no "Line" prefix.
    ASSERT_EQ(Dataset.m_nLine, -1);
    int nTarget = 0;
    EXPECT_FALSE(ReadIntegerValue(Dataset, "x", nTarget));
    EXPECT_EQ(Dataset.m_Error.GetError(), INTEGER_MISMATCH);
}

TEST(ValueReaderTest, SuccessClearsAnEarlierError)
{
    CScaleDataset Dataset;
    double dTarget = 0.0;
    EXPECT_FALSE(ReadFloatValue(Dataset, "x", dTarget));
    EXPECT_FALSE(Dataset.m_Error.GetError().empty());
    // A successful read after a failure empties the error text and stores the value.
    EXPECT_TRUE(ReadFloatValue(Dataset, "2.5", dTarget));
    EXPECT_EQ(Dataset.m_Error.GetError(), "");
    EXPECT_EQ(dTarget, 2.5);
}
} // namespace
} // namespace quenbar
