#include "tunfile/Lexer.h"

#include <vector>

#include "scale/CScaleDataset.h"
#include "scale/TuningMath.h"
#include "tunfile/FormatRules.h"
#include "tunfile/NumberText.h"
#include "tunfile/TextUtil.h"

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

bool IsIndexedKey(int nKey)
{
    return nKey == KEY_NOTE || nKey == KEY_KEYBOARD;
}
} // namespace

bool ParseSectionHead(std::string& strLine)
{
    if (strLine.size() < 2 || strLine.front() != '[' || strLine.back() != ']')
        return false;
    std::string strName = strLine.substr(1, strLine.size() - 2);
    TrimWhitespace(strName);
    ToLower(strName);
    strLine.swap(strName);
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
    const std::size_t nEquals = strLine.find('=');
    if (nEquals == std::string::npos)
        return false;
    if (!IsAlphaChar(strLine.front()) && strLine.front() != '_')
        return false;
    strKey = strLine.substr(0, nEquals);
    TrimWhitespace(strKey);
    ToLower(strKey);
    strValue = strLine.substr(nEquals + 1);
    TrimWhitespace(strValue);
    return true;
}

int LookupKey(const std::string& strKey, int& nNote)
{
    if (strKey.empty())
        return KEY_NONE;
    const std::vector<std::string>& vstrLower = LowerKeyNames();
    for (std::size_t i = 0; i < vstrLower.size(); ++i)
    {
        const int nKey = static_cast<int>(i);
        const std::string& strName = vstrLower[i];
        if (strKey == strName)
            return IsIndexedKey(nKey) ? KEY_NONE : nKey; // "Note" needs its index
        if (!IsIndexedKey(nKey) || strKey.compare(0, strName.size(), strName) != 0)
            continue;
        // The index is read as atol reads it: white space, a sign, digits, and 0
        // when there are none ("notes" is note 0). Large values saturate and so
        // stay out of range instead of wrapping into it.
        int nPos = 0;
        int nIndex = 0;
        ScanInteger(strKey.substr(strName.size()), nPos, nIndex);
        if (nIndex >= 0 && nIndex < NOTE_COUNT)
        {
            nNote = nIndex;
            return nKey;
        }
    }
    return KEY_NONE;
}

bool UnquoteString(std::string& strText)
{
    if (strText.size() < 2 || strText.front() != '"' || strText.back() != '"')
        return false;
    // The last quote always closes the string, even behind a backslash.
    std::string strContent = strText.substr(1, strText.size() - 2);
    UnescapeString(strContent);
    strText.swap(strContent);
    return true;
}

bool StripParentheses(std::string& strText)
{
    if (strText.size() < 2 || strText.front() != '(' || strText.back() != ')')
        return false;
    strText = strText.substr(1, strText.size() - 2);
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
