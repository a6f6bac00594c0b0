/*
 * Table-driven tests of the lexer functions that split a tuning-file line into parts: section
 * heads, key and value, key lookup with its note index, quoted strings, parentheses and ISO dates,
 * plus the FormatRules check of which section each format version allows. Each case runs the
 * function on a copy of its text and checks both the flag returned and the text left in place,
 * because these functions rewrite their argument. ParseSectionHead and SplitKeyValue give the
 * lower-case names that LookupSection and LookupKey expect. LookupKeyOfAnyCase must decide exactly
 * as LookupKey does on a lower-case copy.
 */
#include <gtest/gtest.h>

#include <string>

#include "scale/CScaleDataset.h"
#include "text/TextUtil.h"
#include "tunfile/FormatRules.h"
#include "tunfile/Lexer.h"

namespace quenbar
{
namespace
{
TEST(LexerTest, ParseSectionHead)
{
    const struct
    {
        const char* pszLine;
        bool bHead;
        const char* pszAfter;
    } Cases[] = {
        {"[Scale Begin]", true, "scale begin"},
        {"[  Exact Tuning \t]", true, "exact tuning"},
        {"[]", true, ""},
        {"[ ]", true, ""},
        {"[Info", false, "[Info"},
        {"Info]", false, "Info]"},
        {"[", false, "["},
        {"]", false, "]"},
        {"", false, ""},
        {"[[x]]", true, "[x]"},
    };
    // A head needs both brackets: the name inside is trimmed and lower-cased. Otherwise the line
    // is left unchanged. Only the outer pair is taken, so "[[x]]" gives "[x]".
    for (const auto& Case : Cases)
    {
        std::string strLine = Case.pszLine;
        EXPECT_EQ(ParseSectionHead(strLine), Case.bHead) << Case.pszLine;
        EXPECT_EQ(strLine, Case.pszAfter) << Case.pszLine;
    }
}

TEST(LexerTest, LookupSection)
{
    // The lookup is exact: an extra inner blank or an upper-case letter gives SECTION_NONE.
    const std::pair<const char*, int> Cases[] = {
        {"scale begin", SECTION_SCALE_BEGIN},
        {"scale end", SECTION_SCALE_END},
        {"info", SECTION_INFO},
        {"editor specifics", SECTION_EDITOR_SPECIFICS},
        {"tuning", SECTION_TUNING},
        {"exact tuning", SECTION_EXACT_TUNING},
        {"functional tuning", SECTION_FUNCTIONAL_TUNING},
        {"mapping", SECTION_MAPPING},
        {"assignment", SECTION_ASSIGNMENT},
        {"_dataset_", SECTION_DATASET},
        {"", SECTION_NONE},
        {"exact  tuning", SECTION_NONE},
        {"Info", SECTION_NONE}, // names arrive lower-cased from ParseSectionHead
        {"unknown", SECTION_NONE},
    };
    for (const auto& [pszName, nSection] : Cases)
        EXPECT_EQ(LookupSection(pszName), nSection) << pszName;

    // Chaining the two calls, as the reader does, maps a mixed-case head to its section.
    std::string strLine = "[EXACT Tuning]";
    ASSERT_TRUE(ParseSectionHead(strLine));
    EXPECT_EQ(LookupSection(strLine), SECTION_EXACT_TUNING);
}

// The key must begin with a letter or '_' and is lower-cased. The value is everything after the
// first '=', trimmed, with quotes and ';' kept, so comments are not removed here.
TEST(LexerTest, SplitKeyValue)
{
    const struct
    {
        const char* pszLine;
        bool bSplit;
        const char* pszKey;
        const char* pszValue;
    } Cases[] = {
        {"Note 69 = 300", true, "note 69", "300"},
        {"note69=300", true, "note69", "300"},
        {"Name = a=b", true, "name", "a=b"},
        {"_x = 1", true, "_x", "1"},
        {"Name =", true, "name", ""},
        {"Name = \"a ; b\" ; c", true, "name", "\"a ; b\" ; c"},
        {"=5", false, "", ""},
        {"5 = 5", false, "", ""},
        {"Name", false, "", ""},
        {"\xe4rger = 1", false, "", ""}, // bytes above 127 are no letters
        {"", false, "", ""},
    };
    for (const auto& Case : Cases)
    {
        std::string strKey;
        std::string strValue;
        EXPECT_EQ(SplitKeyValue(Case.pszLine, strKey, strValue), Case.bSplit) << Case.pszLine;
        if (Case.bSplit)
        {
            EXPECT_EQ(strKey, Case.pszKey) << Case.pszLine;
            EXPECT_EQ(strValue, Case.pszValue) << Case.pszLine;
        }
    }
}

// When there are no digits after "note", as in "notes", the index is 0, while bare "note" is no
// key. Digits are read up to the first other character, so "note 69x" gives 69. Indexes outside 0
// to 127 give KEY_NONE, and so does "keyboard 200".
TEST(LexerTest, LookupKey)
{
    const struct
    {
        const char* pszKey;
        int nKey;
        int nNote; // -1: the note index is not looked at
    } Cases[] = {
        {"note 69", KEY_NOTE, 69},
        {"note69", KEY_NOTE, 69},
        {"note      69", KEY_NOTE, 69},
        {"notes", KEY_NOTE, 0},
        {"note 0", KEY_NOTE, 0},
        {"note 127", KEY_NOTE, 127},
        {"note +5", KEY_NOTE, 5},
        {"note 69x", KEY_NOTE, 69},
        {"note 128", KEY_NONE, -1},
        {"note -1", KEY_NONE, -1},
        {"note", KEY_NONE, -1},
        // Far beyond 32 bits: saturates and stays out of range (4294967365 would
        // wrap to 69).
        {"note 4294967365", KEY_NONE, -1},
        {"note -4294967295", KEY_NONE, -1},
        {"keyboard 5", KEY_KEYBOARD, 5},
        {"keyboard127", KEY_KEYBOARD, 127},
        {"keyboard", KEY_NONE, -1},
        {"keyboard 200", KEY_NONE, -1},
        {"format", KEY_FORMAT, -1},
        {"formatversion", KEY_FORMAT_VERSION, -1},
        {"formatspecs", KEY_FORMAT_SPECS, -1},
        {"editorspecs", KEY_EDITOR_SPECS, -1},
        {"basefreq", KEY_BASE_FREQ, -1},
        {"initequal", KEY_INIT_EQUAL, -1},
        {"loopsize", KEY_LOOP_SIZE, -1},
        {"midichannel", KEY_MIDI_CHANNEL, -1},
        {"alldata", KEY_ALL_DATA, -1},
        {"id", KEY_ID, -1},
        {"", KEY_NONE, -1},
        {"Name", KEY_NONE, -1}, // keys arrive lower-cased from SplitKeyValue
        {"name ", KEY_NONE, -1},
        {"unknown", KEY_NONE, -1},
    };
    for (const auto& Case : Cases)
    {
        // nNote starts at -7, so a case with an expected index of -1 leaves whatever the call
        // stores unchecked.
        int nNote = -7;
        EXPECT_EQ(LookupKey(Case.pszKey, nNote), Case.nKey) << Case.pszKey;
        if (Case.nNote >= 0)
        {
            EXPECT_EQ(nNote, Case.nNote) << Case.pszKey;
        }
    }
}

// Keys as they stand in files, in any case: the lookup in place must decide
// them as the lookup of their lower-case copy does, index included.
TEST(LexerTest, LookupKeyOfAnyCaseDecidesAsTheLowerCaseCopy)
{
    // "Note N" is decided by its index alone, which holds only while no other
    // name begins with "note".
    for (const std::string& strName : CScaleDataset::KeyNames())
    {
        // Fails for any key name other than "note" itself that begins with "note".
        const std::string strLower = ToLowerCopy(strName);
        EXPECT_TRUE(strLower.rfind("note", 0) != 0 || strLower == "note") << strName;
    }
    const char* const apszKeys[] = {
        "Note 69",
        "NOTE 127",
        "nOtE69",
        "Note      0",
        "Note\t5",
        "Notes",
        "NOTES 5",
        "Note +5",
        "Note -0",
        "Note 69x",
        "Note 128",
        "Note -1",
        "Note",
        "NOTE",
        "Note 4294967365",
        "Note -4294967295",
        "Note x",
        "Noteboard 5",
        "Not 5",
        "No",
        "N",
        "Keyboard 5",
        "KEYBOARD127",
        "Keyboard",
        "Keyboard 200",
        "Format",
        "FormatVersion",
        "MIDIChannel",
        "BaseFreq",
        "InitEqual",
        "Name",
        "AllData",
        "ID",
        "",
        "Unknown",
        "Note 00000000000000000000000000000005",
        "Note 007",
        "Note 999",
        "Note 1289",
        "Note 5 5",
    };
    // Both index variables start at -7, so the two lookups must also agree on whether they write
    // the index at all.
    for (const char* pszKey : apszKeys)
    {
        int nNoteOfAnyCase = -7;
        int nNoteOfCopy = -7;
        EXPECT_EQ(LookupKeyOfAnyCase(pszKey, nNoteOfAnyCase),
                  LookupKey(ToLowerCopy(pszKey), nNoteOfCopy))
            << pszKey;
        EXPECT_EQ(nNoteOfAnyCase, nNoteOfCopy) << pszKey;
    }
}

// A text is a string only when it begins and ends with '"'. A backslash escapes the next
// character, and an unknown escape such as "\q" gives the character itself. Quotes inside stay.
// The case "a\x01fb" gives a, the byte 0x1f, then b.
TEST(LexerTest, UnquoteString)
{
    const struct
    {
        const char* pszText;
        bool bString;
        const char* pszAfter;
    } Cases[] = {
        {"\"abc\"", true, "abc"},
        {"\"\"", true, ""},
        {"\"", false, "\""},
        {"abc", false, "abc"},
        {"\"abc", false, "\"abc"},
        {"abc\"", false, "abc\""},
        {"\"a\\x01fb\"", true,
         "a\x1f"
         "b"},
        {"\"a\\\"", true, "a\\"}, // the last quote closes even behind a backslash
        {"\"\\q\"", true, "q"},
        {"\"a\"b\"", true, "a\"b"},
        {"", false, ""},
    };
    for (const auto& Case : Cases)
    {
        std::string strText = Case.pszText;
        EXPECT_EQ(UnquoteString(strText), Case.bString) << Case.pszText;
        EXPECT_EQ(strText, Case.pszAfter) << Case.pszText;
    }
}

// Parentheses are removed only as a matching outer pair. Blanks inside are kept.
TEST(LexerTest, StripParentheses)
{
    const struct
    {
        const char* pszText;
        bool bStripped;
        const char* pszAfter;
    } Cases[] = {
        {"(69, 440)", true, "69, 440"},
        {"( 69 )", true, " 69 "},
        {"()", true, ""},
        {"(", false, "("},
        {"69, 440)", false, "69, 440)"},
        {"(69, 440", false, "(69, 440"},
        {"", false, ""},
    };
    for (const auto& Case : Cases)
    {
        std::string strText = Case.pszText;
        EXPECT_EQ(StripParentheses(strText), Case.bStripped) << Case.pszText;
        EXPECT_EQ(strText, Case.pszAfter) << Case.pszText;
    }
}

// Only the shape is checked: four digits, a dash, two digits, a dash, two digits, nothing more.
// Impossible dates such as 2024-02-31 pass, and a byte above 127 is no digit.
TEST(LexerTest, IsIsoDate)
{
    const std::pair<const char*, bool> Cases[] = {
        {"2024-02-31", true},   {"1999-13-45", true},     {"0000-00-00", true},
        {"2024-2-01", false},   {"2024/02/01", false},    {"", false},
        {"2024-02-011", false}, {"24-02-2024", false},    {"2024-0a-01", false},
        {" 2024-02-01", false}, {"2024-02-0\xb9", false},
    };
    for (const auto& [pszText, bDate] : Cases)
        EXPECT_EQ(IsIsoDate(pszText), bDate) << pszText;
}

// Versions below 100 allow no tuning section. [Info] is refused at 150, [Scale End] below 200, and
// [Assignment] and _dataset_ here. Section numbers outside the table, such as -1 and
// SECTION_COUNT, give false, and so do the extreme int versions.
TEST(FormatRulesTest, SectionVersionCompliance)
{
    const struct
    {
        int nSection;
        int nVersion;
        bool bAllowed;
    } Cases[] = {
        {SECTION_NONE, 0, true},
        {SECTION_SCALE_BEGIN, 0, true},
        {SECTION_TUNING, 99, false},
        {SECTION_TUNING, 100, true},
        {SECTION_EXACT_TUNING, 100, true},
        {SECTION_EXACT_TUNING, 0, false},
        {SECTION_INFO, 150, false},
        {SECTION_TUNING, 150, true},
        {SECTION_SCALE_END, 199, false},
        {SECTION_SCALE_END, 200, true},
        {SECTION_EDITOR_SPECIFICS, 200, true},
        {SECTION_FUNCTIONAL_TUNING, 200, true},
        {SECTION_MAPPING, 300, true},
        {SECTION_ASSIGNMENT, 100, false},
        {SECTION_DATASET, 200, false},
        {SECTION_DATASET, 2147483647, false},
        {SECTION_COUNT, 200, false},
        {-1, 200, false},
        {SECTION_INFO, -2147483647 - 1, false},
    };
    for (const auto& Case : Cases)
        EXPECT_EQ(IsSectionVersionCompliant(Case.nSection, Case.nVersion), Case.bAllowed)
            << "section " << Case.nSection << ", version " << Case.nVersion;
}
} // namespace
} // namespace quenbar
