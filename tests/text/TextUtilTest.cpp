/*
 * Tests the byte-wise text helpers: character classes and lower-casing limited to ASCII over all
 * 256 byte values, whitespace trimming and removal, C-style escaping and unescaping, and list
 * splitting. Escaping and unquoting are also checked as a pair: any byte string that is escaped
 * and wrapped in quotes must come back unchanged from UnquoteString.
 */
#include <gtest/gtest.h>

#include <list>
#include <random>
#include <string>

#include "text/TextUtil.h"
#include "tunfile/Lexer.h"

namespace quenbar
{
namespace
{
using namespace std::string_literals;

TEST(TextUtilTest, CharacterClassesAreThoseOfTheCLocaleForEveryByte)
{
    for (int n = 0; n < 256; ++n)
    {
        // The cast makes bytes above 127 negative where char is signed, so the helpers are also
        // checked on negative char values.
        const char ch = static_cast<char>(n);
        // C-locale whitespace is the space and bytes 9 to 13 (tab, newline, vertical tab, form
        // feed, carriage return); no byte above 127 belongs to any class.
        const bool bSpace = n == ' ' || (n >= 9 && n <= 13);
        const bool bDigit = n >= '0' && n <= '9';
        const bool bAlpha = (n >= 'a' && n <= 'z') || (n >= 'A' && n <= 'Z');
        const bool bHex = bDigit || (n >= 'a' && n <= 'f') || (n >= 'A' && n <= 'F');
        EXPECT_EQ(IsSpaceChar(ch), bSpace) << "byte " << n;
        EXPECT_EQ(IsDigitChar(ch), bDigit) << "byte " << n;
        EXPECT_EQ(IsAlphaChar(ch), bAlpha) << "byte " << n;
        EXPECT_EQ(IsHexDigitChar(ch), bHex) << "byte " << n;
    }
}

TEST(TextUtilTest, ToLowerChangesOnlyAToZ)
{
    std::string strAll;
    for (int n = 0; n < 256; ++n)
        strAll += static_cast<char>(n);
    const std::string strLower = ToLowerCopy(strAll);
    ASSERT_EQ(strLower.size(), 256u);
    for (int n = 0; n < 256; ++n)
    {
        // Only 'A' to 'Z' move, by 32; every other byte, including those above 127, stays as it
        // is.
        const int nExpected = (n >= 'A' && n <= 'Z') ? n + 32 : n;
        EXPECT_EQ(static_cast<unsigned char>(strLower[static_cast<std::size_t>(n)]), nExpected);
    }
    std::string strText = "Scale BEGIN \xC4";
    // ToLower both returns the lowered text and changes its argument in place.
    EXPECT_EQ(ToLower(strText), "scale begin \xC4");
    EXPECT_EQ(strText, "scale begin \xC4");
}

TEST(TextUtilTest, TrimWhitespace)
{
    // Only C-locale whitespace is trimmed, so a byte above 127 stays; the "s literal keeps the
    // leading NUL, which is not whitespace and so stops the trim.
    const std::pair<std::string, std::string> Cases[] = {
        {"", ""},   {" \t\n\v\f\r", ""},        {"  a b  ", "a b"}, {"\ta\r", "a"},
        {"x", "x"}, {"\xa0x\xa0", "\xa0x\xa0"}, {"\0 a"s, "\0 a"s},
    };
    for (auto [strText, strExpected] : Cases)
        EXPECT_EQ(TrimWhitespace(strText), strExpected);
}

TEST(TextUtilTest, RemoveWhitespace)
{
    // Whitespace is removed from inside the text as well as from its ends.
    std::string strText = " # = 6\t0 \r\n\v\f\xa0";
    EXPECT_EQ(RemoveWhitespace(strText), "#=60\xa0");
    std::string strEmpty;
    EXPECT_EQ(RemoveWhitespace(strEmpty), "");
}

TEST(TextUtilTest, EscapeStringTable)
{
    // Named escapes cover control characters, the quote, apostrophe, question mark and backslash;
    // other low bytes and 0xff become \x with exactly three hex digits, so a following hex letter
    // such as "A" is never read as part of the escape; 0x7f to 0xfe stay raw.
    const std::pair<std::string, std::string> Cases[] = {
        {"plain text 123", "plain text 123"},
        {"\0"s, "\\0"},
        {"\a\b\t\n\v\f\r", "\\a\\b\\t\\n\\v\\f\\r"},
        {"\"'?\\", "\\\"\\'\\?\\\\"},
        {"\x05", "\\x005"},
        {"\x1f", "\\x01f"},
        {"\xff", "\\x0ff"},
        {"\x01"
         "A",
         "\\x001A"},
        {"\x7f\x80\xe4\xfe", "\x7f\x80\xe4\xfe"},
        {"", ""},
    };
    for (auto [strText, strExpected] : Cases)
        EXPECT_EQ(EscapeString(strText), strExpected);
}

TEST(TextUtilTest, EscapeStringGrowsAsNeeded)
{
    // Every byte takes five characters, more than twice the length.
    std::string strText(1000, '\x01');
    // EscapeString rewrites its argument in place.
    EscapeString(strText);
    EXPECT_EQ(strText.size(), 5000u);
    EXPECT_EQ(strText.substr(0, 10), "\\x001\\x001");
}

TEST(TextUtilTest, UnescapeStringTable)
{
    // Up to three hex digits follow \x and only the low 8 bits are kept, so "\\x1ff" gives 0xff;
    // in "\\x-123" there is no digit, so a NUL is written, the three characters "-12" are dropped
    // and "3" remains.
    const std::pair<std::string, std::string> Cases[] = {
        {"\\\"\\'\\?\\\\", "\"'?\\"},
        {"\\0", "\0"s},
        {"\\a\\b\\f\\n\\r\\t\\v", "\a\b\f\n\r\t\v"},
        {"\\x041", "A"},
        {"\\x01f", "\x1f"},
        {"\\x0zz", "\0"s}, // no digits: NUL, and the three characters are dropped
        {"\\x0zzq", "\0q"s},
        {"\\x1ff", "\xff"}, // three digits; the low 8 bits count
        {"\\xfff", "\xff"},
        {"\\x41", "A"},   // two digits at the end of the text
        {"\\x4", "\x04"}, // one digit at the end
        {"\\x", "\0"s},   // nothing after the x
        {"a\\", "a\\"},   // a trailing backslash stays
        {"\\", "\\"},
        {"\\q", "q"},
        {"\\\\x41", "\\x41"},
        {"\\x-123", "\0"
                    "3"s},
        {"no escapes", "no escapes"},
        {"", ""},
    };
    for (auto [strText, strExpected] : Cases)
        EXPECT_EQ(UnescapeString(strText), strExpected) << ::testing::PrintToString(strExpected);
}

TEST(TextUtilTest, EveryByteSurvivesEscapeAndUnquote)
{
    std::string strAll;
    for (int n = 0; n < 256; ++n)
        strAll += static_cast<char>(n);
    std::mt19937 Random(12345);
    // Edge texts come first: every byte value, empty, a lone backslash, a quote, a bare "\\x" and
    // a trailing backslash.
    std::vector<std::string> vstrTexts = {strAll, "", "\\", "\"", "\\x", "a\\"};
    for (int i = 0; i < 200; ++i)
    {
        // Random texts of 0 to 39 bytes with any byte value.
        std::string strText(Random() % 40, '\0');
        for (char& ch : strText)
            ch = static_cast<char>(Random() % 256);
        vstrTexts.push_back(strText);
    }
    for (const std::string& strText : vstrTexts)
    {
        std::string strQuoted = strText;
        strQuoted = "\"" + EscapeString(strQuoted) + "\"";
        // UnquoteString must accept the quoted text and leave the original bytes in strQuoted.
        ASSERT_TRUE(UnquoteString(strQuoted));
        EXPECT_EQ(strQuoted, strText) << ::testing::PrintToString(strText);
    }
}

TEST(TextUtilTest, SplitList)
{
    struct Case
    {
        std::string strText;
        char chDelimiter;
        bool bTrim;
        bool bSkipEmpty;
        std::list<std::string> lstExpected;
    };
    const Case Cases[] = {
        {"1-4,   ,7", ',', true, true, {"1-4", "7"}},
        {"1-4,   ,7", ',', false, false, {"1-4", "   ", "7"}},
        {"1-4,   ,7", ',', true, false, {"1-4", "", "7"}},
        {"", ',', false, false, {""}},
        {"", ',', true, true, {}},
        {",", ',', false, false, {"", ""}},
        {"a|b||c|", '|', false, false, {"a", "b", "", "c", ""}},
        {" a ", ',', true, true, {"a"}},
    };
    for (const Case& C : Cases)
    {
        // The list starts with "stale" so the check also shows that SplitList clears its output
        // before filling it.
        std::list<std::string> lstOut = {"stale"};
        SplitList(C.strText, C.chDelimiter, lstOut, C.bTrim, C.bSkipEmpty);
        EXPECT_EQ(lstOut, C.lstExpected) << "'" << C.strText << "'";
    }
}
} // namespace
} // namespace quenbar
