/*
 * Tests helper functions of the tool directly, without starting the binary. They cover: file kinds
 * read from a path or a name, UTF-8 validity, decoding of text that falls back to Windows-1252,
 * "LOW-HIGH" version ranges, and "N=LIST" channel options. Each test is a table of cases run in a
 * loop, with the input printed on failure.
 */
#include <gtest/gtest.h>

#include <string>

#include "InputKind.h"
#include "ToolOptions.h"
#include "text/TextDecoding.h"

namespace quenbar::tool
{
namespace
{
TEST(ToolPiecesTest, KindsFromNames)
{
    // A known suffix is found case-insensitively, even behind an unknown one ("a.tun.bak"). When
    // two known suffixes appear, the last one wins. A suffix inside a directory name does not
    // count, and a bare "tun" with no dot is unknown.
    const std::pair<const char*, EFileKind> Cases[] = {
        {"a.tun", EFileKind::TUN},
        {"/x/y/A.TUN", EFileKind::TUN},
        {"a.tun.bak", EFileKind::TUN},
        {"a.tun.1", EFileKind::TUN},
        {"a.msf", EFileKind::MSF},
        {"a.MSF", EFileKind::MSF},
        {"a.tun.msf", EFileKind::MSF},
        {"a.scl", EFileKind::SCL},
        {"a.Scl", EFileKind::SCL},
        {"a.kbm", EFileKind::UNKNOWN},
        {"a.tuning", EFileKind::UNKNOWN},
        {"tun", EFileKind::UNKNOWN},
        {"/d.tun.d/file", EFileKind::UNKNOWN},
        {"", EFileKind::UNKNOWN},
    };
    for (const auto& [pszPath, eKind] : Cases)
        EXPECT_EQ(KindFromPath(pszPath), eKind) << pszPath;

    // KindFromName matches exact lower-case names only, so "TUN" is unknown here although paths
    // ignore case.
    EXPECT_EQ(KindFromName("tun"), EFileKind::TUN);
    EXPECT_EQ(KindFromName("msf"), EFileKind::MSF);
    EXPECT_EQ(KindFromName("scl"), EFileKind::SCL);
    EXPECT_EQ(KindFromName("TUN"), EFileKind::UNKNOWN);
    EXPECT_EQ(KindFromName("kbm"), EFileKind::UNKNOWN);
}

TEST(ToolPiecesTest, Utf8Validity)
{
    // Valid UTF-8 runs up to U+10FFFF. Overlong forms, surrogates, code points above that, cut-off
    // sequences, lone continuation bytes and bad continuation bytes are all rejected.
    const std::pair<std::string, bool> Cases[] = {
        {"", true},
        {"plain ASCII", true},
        {"caf\xC3\xA9", true},
        {"\xE2\x99\xAF sharp", true},
        {"\xF0\x9D\x84\x9E clef", true},
        {"\xF4\x8F\xBF\xBF", true},  // U+10FFFF
        {"caf\xE9", false},          // Latin-1
        {"\xC3", false},             // cut short
        {"\xE2\x99", false},         // cut short
        {"\xC0\xAF", false},         // overlong "/"
        {"\xE0\x80\xAF", false},     // overlong
        {"\xED\xA0\x80", false},     // surrogate
        {"\xF4\x90\x80\x80", false}, // above U+10FFFF
        {"\x80", false},             // lone continuation
        {"\xFF", false},
        {"\xC3\x28", false}, // bad continuation
    };
    for (const auto& [strText, bValid] : Cases)
        EXPECT_EQ(IsValidUtf8(strText), bValid) << strText;
}

TEST(ToolPiecesTest, DecodingFallsBackToWindows1252)
{
    // Valid UTF-8 is returned unchanged. Otherwise the whole text is read as Windows-1252,
    // including any parts that were valid UTF-8, and bytes with no 1252 character become C1
    // controls.
    const std::pair<std::string, std::string> Cases[] = {
        {"caf\xC3\xA9", "caf\xC3\xA9"}, // valid UTF-8 stays
        {"caf\xE9", "caf\xC3\xA9"},     // é
        {"\x80 5", "\xE2\x82\xAC 5"},   // €
        {"\x93quoted\x94", "\xE2\x80\x9Cquoted\xE2\x80\x9D"},
        {"\x81", "\xC2\x81"},                         // unassigned: C1 control
        {"\xFF", "\xC3\xBF"},                         // ÿ
        {"\xC3\xA9\xE9", "\xC3\x83\xC2\xA9\xC3\xA9"}, // mixed: the whole text is 1252
    };
    for (const auto& [strBytes, strUtf8] : Cases)
    {
        EXPECT_EQ(DecodeText(strBytes), strUtf8) << strBytes;
        // Every case must also decode to valid UTF-8.
        EXPECT_TRUE(IsValidUtf8(DecodeText(strBytes))) << strBytes;
    }
}

TEST(ToolPiecesTest, VersionRanges)
{
    const struct
    {
        const char* pszText;
        bool bValid;
        int nLow;
        int nHigh;
    } Cases[] = {
        {"0-200", true, 0, 200},   {"100-100", true, 100, 100}, {"-50-500", true, -50, 500},
        {"+0-+200", true, 0, 200}, {"200-100", true, 200, 100}, {"0--5", true, 0, -5},
        {"", false, 0, 0},         {"200", false, 0, 0},        {"-200", false, 0, 0},
        {"0-", false, 0, 0},       {"-0", false, 0, 0},         {"a-b", false, 0, 0},
        {"0-200x", false, 0, 0},   {"0 - 200", false, 0, 0},    {"0-99999999999", false, 0, 0},
        {"0-+-5", false, 0, 0},    {"+-1-5", false, 0, 0},
    };
    for (const auto& Case : Cases)
    {
        int nLow = 0;
        int nHigh = 0;
        // ASSERT stops the loop at the first case whose validity differs.
        ASSERT_EQ(ParseVersionRange(Case.pszText, nLow, nHigh), Case.bValid) << Case.pszText;
        // The bounds are compared only for valid cases.
        if (Case.bValid)
        {
            EXPECT_EQ(nLow, Case.nLow) << Case.pszText;
            EXPECT_EQ(nHigh, Case.nHigh) << Case.pszText;
        }
    }
}

TEST(ToolPiecesTest, ChannelOptions)
{
    const struct
    {
        const char* pszText;
        bool bValid;
        int nDataset;
        const char* pszChannels;
    } Cases[] = {
        {"1=1-4,9", true, 1, "1-4,9"}, {"12=", true, 12, ""},  {"2=a=b", true, 2, "a=b"},
        {"0=1", false, 0, ""},         {"-1=1", false, 0, ""}, {"+1=1", false, 0, ""},
        {"=1", false, 0, ""},          {"1", false, 0, ""},    {"x=1", false, 0, ""},
        {"1 =1", false, 0, ""},
    };
    for (const auto& Case : Cases)
    {
        int nDataset = 0;
        std::string strChannels;
        ASSERT_EQ(ParseChannelOption(Case.pszText, nDataset, strChannels), Case.bValid)
            << Case.pszText;
        if (Case.bValid)
        {
            EXPECT_EQ(nDataset, Case.nDataset) << Case.pszText;
            EXPECT_EQ(strChannels, Case.pszChannels) << Case.pszText;
        }
    }
}
} // namespace
} // namespace quenbar::tool
