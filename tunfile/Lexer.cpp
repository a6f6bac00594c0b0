#include "tunfile/Lexer.h"

#include <array>
#include <cstddef>
#include <vector>

#include "scale/CScaleDataset.h"
#include "scale/TuningMath.h"
#include "text/NumberText.h"
#include "text/TextUtil.h"
#include "tunfile/FormatRules.h"

namespace quenbar
{
namespace
{
std::vector<std::string> LowerCaseCopies(const std::vector<std::string>& vstrNames)
{
    std::vector<std::string> vstrLower;
    vstrLower.reserve(vstrNames.size());
    for (const std::string& strName : vstrNames)
        vstrLower.push_back(ToLowerCopy(strName));
    return vstrLower;
}

// Lower-cased once, on first use, so that lookups compare without copying.
const std::vector<std::string>& LowerSectionNames()
{
    static const std::vector<std::string> s_vstrLower =
        LowerCaseCopies(CScaleDataset::SectionNames());
    return s_vstrLower;
}

const std::vector<std::string>& LowerKeyNames()
{
    static const std::vector<std::string> s_vstrLower = LowerCaseCopies(CScaleDataset::KeyNames());
    return s_vstrLower;
}

// A to Z lower-cased, as tolower does in the "C" locale.
char LowerChar(char ch)
{
    return ch >= 'A' && ch <= 'Z' ? static_cast<char>(ch - 'A' + 'a') : ch;
}

bool IsIndexedKey(int nKey)
{
    return nKey == KEY_NOTE || nKey == KEY_KEYBOARD;
}

// The key numbers by the first byte of their lower-case name, so that a lookup
// compares a key with two or three names instead of all of them.
using KeysByFirstByte = std::array<std::vector<int>, 256>;

const KeysByFirstByte& KeysByFirstByteTable()
{
    static const KeysByFirstByte s_aTable = []
    {
        KeysByFirstByte aTable;
        const std::vector<std::string>& vstrLower = LowerKeyNames();
        for (std::size_t i = 1; i < vstrLower.size(); ++i)
        {
            if (!vstrLower[i].empty())
                aTable[static_cast<unsigned char>(vstrLower[i].front())].push_back(
                    static_cast<int>(i));
        }
        return aTable;
    }();
    return s_aTable;
}

// The note index after the first nNameSize bytes of the key, read as atol
// reads it: white space, a sign, digits, and 0 when there are none ("notes" is
// note 0). Large values saturate and so stay out of range instead of wrapping
// into it.
bool ReadNoteIndex(std::string_view strKey, std::size_t nNameSize, int& nNote)
{
    // As written, blanks and up to three digits end the key: those digits are
    // read here, as ScanInteger reads them. Any other index goes to ScanInteger.
    constexpr std::size_t INDEX_DIGITS_MAX = 3;
    std::size_t i = nNameSize;
    while (i < strKey.size() && IsSpaceChar(strKey[i]))
        ++i;
    const std::size_t nDigitsBegin = i;
    int nIndex = 0;
    while (i < strKey.size() && i - nDigitsBegin < INDEX_DIGITS_MAX && IsDigitChar(strKey[i]))
        nIndex = nIndex * 10 + (strKey[i++] - '0');
    if (i == strKey.size() && i != nDigitsBegin)
    {
        if (nIndex >= NOTE_COUNT)
            return false;
        nNote = nIndex;
        return true;
    }
    int nPos = static_cast<int>(nNameSize);
    ScanInteger(strKey, nPos, nIndex);
    if (nIndex < 0 || nIndex >= NOTE_COUNT)
        return false;
    nNote = nIndex;
    return true;
}

// The key begins with strLowerName in any case.
bool BeginsWithOfAnyCase(std::string_view strKey, std::string_view strLowerName)
{
    if (strKey.size() < strLowerName.size())
        return false;
    for (std::size_t i = 0; i < strLowerName.size(); ++i)
    {
        if (LowerChar(strKey[i]) != strLowerName[i])
            return false;
    }
    return true;
}
} // namespace

bool ParseSectionHead(std::string& strLine)
{
    if (strLine.size() < 2 || strLine.front() != '[' || strLine.back() != ']')
        return false;
    // In place, so that the line keeps its buffer for the lines after it.
    strLine.pop_back();
    strLine.erase(0, 1);
    TrimWhitespace(strLine);
    ToLower(strLine);
    return true;
}

int LookupSection(const std::string& strName)
{
    if (strName.empty())
        return SECTION_NONE;
    const std::vector<std::string>& vstrLower = LowerSectionNames();
    for (std::size_t i = 0; i < vstrLower.size(); ++i)
    {
        if (strName == vstrLower[i])
            return static_cast<int>(i);
    }
    return SECTION_NONE;
}

bool SplitKeyValue(const std::string& strLine, std::string& strKey, std::string& strValue)
{
    std::string_view strKeyView;
    std::string_view strValueView;
    if (!SplitKeyValue(strLine, strKeyView, strValueView))
        return false;
    // Into the buffers the caller reuses.
    strKey.assign(strKeyView);
    ToLower(strKey);
    strValue.assign(strValueView);
    return true;
}

bool SplitKeyValue(std::string_view strLine, std::string_view& strKey, std::string_view& strValue)
{
    const std::size_t nEquals = strLine.find('=');
    if (nEquals == std::string_view::npos)
        return false;
    const char chFirst = strLine.front();
    if (!IsAlphaChar(chFirst) && chFirst != '_')
        return false;
    // The key needs no trimming at its start, which is a letter or "_".
    const char* const pLine = strLine.data();
    const char* pKeyEnd = pLine + nEquals;
    while (pKeyEnd != pLine && IsSpaceChar(pKeyEnd[-1]))
        --pKeyEnd;
    strKey = std::string_view(pLine, static_cast<std::size_t>(pKeyEnd - pLine));
    const char* pValue = pLine + nEquals + 1;
    const char* pValueEnd = pLine + strLine.size();
    while (pValue != pValueEnd && IsSpaceChar(*pValue))
        ++pValue;
    while (pValueEnd != pValue && IsSpaceChar(pValueEnd[-1]))
        --pValueEnd;
    strValue = std::string_view(pValue, static_cast<std::size_t>(pValueEnd - pValue));
    return true;
}

namespace
{
int LookupLowerKey(std::string_view strKey, int& nNote)
{
    if (strKey.empty())
        return KEY_NONE;
    // The names are distinct, and none but "note" and "keyboard" themselves
    // begins with "note" or "keyboard": so an equal name decides, whatever its
    // place in the table, and otherwise only those two can begin the key.
    const std::vector<std::string>& vstrLower = LowerKeyNames();
    for (const int nKey : KeysByFirstByteTable()[static_cast<unsigned char>(strKey.front())])
    {
        if (strKey == vstrLower[static_cast<std::size_t>(nKey)])
            return IsIndexedKey(nKey) ? KEY_NONE : nKey; // "Note" needs its index
    }
    for (const int nKey : {KEY_NOTE, KEY_KEYBOARD})
    {
        const std::string& strName = vstrLower[static_cast<std::size_t>(nKey)];
        if (strKey.starts_with(strName) && ReadNoteIndex(strKey, strName.size(), nNote))
            return nKey;
    }
    return KEY_NONE;
}
} // namespace

int LookupKey(const std::string& strKey, int& nNote)
{
    return LookupLowerKey(strKey, nNote);
}

int LookupKeyOfAnyCase(std::string_view strKey, int& nNote)
{
    // "Note N" is most key lines of a file. As no other name begins with
    // "note", LookupLowerKey decides such a key by its index alone, which
    // lower-casing leaves as it is: so it is read here where it stands, without
    // a copy and without comparing names. "Note" alone needs its index: it goes
    // the general way.
    constexpr std::string_view NOTE_NAME = "note";
    if (strKey.size() > NOTE_NAME.size() && BeginsWithOfAnyCase(strKey, NOTE_NAME))
        return ReadNoteIndex(strKey, NOTE_NAME.size(), nNote) ? KEY_NOTE : KEY_NONE;
    // Keys are short: their lower-case copy stays on the stack unless one is long.
    constexpr std::size_t STACK_KEY = 64;
    std::array<char, STACK_KEY> achStack;
    std::string strLong;
    char* const pLower =
        strKey.size() <= STACK_KEY ? achStack.data() : strLong.assign(strKey).data();
    for (std::size_t i = 0; i < strKey.size(); ++i)
        pLower[i] = LowerChar(strKey[i]);
    return LookupLowerKey(std::string_view(pLower, strKey.size()), nNote);
}

bool UnquoteString(std::string& strText)
{
    if (strText.size() < 2 || strText.front() != '"' || strText.back() != '"')
        return false;
    // The last quote always closes the string, even behind a backslash.
    strText.pop_back();
    strText.erase(0, 1);
    UnescapeString(strText);
    return true;
}

bool StripParentheses(std::string& strText)
{
    if (strText.size() < 2 || strText.front() != '(' || strText.back() != ')')
        return false;
    strText.pop_back();
    strText.erase(0, 1);
    return true;
}

bool IsIsoDate(const std::string& strText)
{
    if (strText.size() != 10)
        return false;
    for (std::size_t i = 0; i < strText.size(); ++i)
    {
        const bool bDash = i == 4 || i == 7;
        if (bDash ? strText[i] != '-' : !IsDigitChar(strText[i]))
            return false;
    }
    return true;
}
} // namespace quenbar
