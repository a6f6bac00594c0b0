#include "scala/MappingPresets.h"

#include <cstdint>
#include <string>

#include "text/ListWords.h"
#include "text/NumberText.h"

namespace quenbar
{
namespace
{
constexpr int X = KEY_UNMAPPED;
// One octave of keys from C: the white keys C D E F G A B and the black keys
// C# D# F# G# A#, each set numbered upwards.
const std::vector<int> WHITE_PATTERN = {0, X, 1, X, 2, 3, X, 4, X, 5, X, 6};
const std::vector<int> BLACK_PATTERN = {X, 0, X, 1, X, X, 2, X, 3, X, 4, X};
constexpr int WHITE_DEGREES = 7;
constexpr int BLACK_DEGREES = 5;
// A pattern listed in a .kbm file may be long but its text never is: entries
// the file leaves out beyond this many are not spelled out as x.
constexpr std::int64_t MAX_PATTERN_TEXT_KEYS = 4096;
} // namespace

CKeyboardMapping MakePresetMapping(EMappingPreset ePreset, int nMiddleKey)
{
    CKeyboardMapping Mapping;
    Mapping.m_nMiddleNote = nMiddleKey;
    Mapping.m_nReferenceNote = nMiddleKey;
    switch (ePreset)
    {
    case EMappingPreset::LINEAR:
        break;
    case EMappingPreset::WHITE_KEYS:
        SetMappingPattern(Mapping, WHITE_PATTERN);
        Mapping.m_nFormalOctave = WHITE_DEGREES;
        break;
    case EMappingPreset::BLACK_KEYS:
        SetMappingPattern(Mapping, BLACK_PATTERN);
        Mapping.m_nFormalOctave = BLACK_DEGREES;
        // Degree 0 lies on the first black key, one above the middle key, so
        // that the pattern still starts with the octave on the middle key.
        Mapping.m_nReferenceNote = nMiddleKey + 1;
        break;
    }
    return Mapping;
}

bool FindMappingPreset(const std::string& strName, EMappingPreset& ePreset)
{
    if (strName == "linear")
        ePreset = EMappingPreset::LINEAR;
    else if (strName == "white")
        ePreset = EMappingPreset::WHITE_KEYS;
    else if (strName == "black")
        ePreset = EMappingPreset::BLACK_KEYS;
    else
        return false;
    return true;
}

bool ParseMappingPattern(const std::string& strText, std::vector<int>& vnPattern,
                         std::string& strError)
{
    vnPattern.clear();
    const bool bAll = ForEachListWord(
        strText,
        [&](std::string_view strView)
        {
            const std::string strWord(strView);
            if (strWord == "x" || strWord == "X")
            {
                vnPattern.push_back(KEY_UNMAPPED);
                return true;
            }
            int nDegree = 0;
            if (ParseWholeNumber(strWord, nDegree) != ENumberRead::OK || nDegree == KEY_UNMAPPED)
            {
                strError = "\"" + strWord + "\" in the pattern is neither a degree nor x.";
                return false;
            }
            vnPattern.push_back(nDegree);
            return true;
        });
    if (!bAll)
    {
        vnPattern.clear();
        return false;
    }
    strError.clear();
    return true;
}

std::string MappingPatternText(const CKeyboardMapping& Mapping)
{
    std::string strText;
    const std::int64_t nSize = Mapping.m_nMapSize;
    for (std::int64_t i = 0; i < nSize && i < MAX_PATTERN_TEXT_KEYS; ++i)
    {
        const bool bListed = i < static_cast<std::int64_t>(Mapping.m_vnMap.size());
        const int nEntry = bListed ? Mapping.m_vnMap[static_cast<std::size_t>(i)] : KEY_UNMAPPED;
        if (!strText.empty())
            strText += ' ';
        strText += nEntry == KEY_UNMAPPED ? std::string("x") : std::to_string(nEntry);
    }
    return strText;
}

void SetMappingPattern(CKeyboardMapping& Mapping, const std::vector<int>& vnPattern)
{
    Mapping.m_nMapSize = static_cast<int>(vnPattern.size());
    Mapping.m_vnMap = vnPattern;
}
} // namespace quenbar
