/*
 * Checks a keyboard mapping's fields in a fixed order and returns the sentence for the first one
 * that fails, so a mapping with several faults reports them one at a time. The key range checks
 * come before the pattern checks, and MapKey is called only after the reference key is known to
 * exist.
 */
#include "scala/MappingCheck.h"

#include <cstdint>

#include "scala/CKeyboardMapping.h"
#include "scale/ExactTuning.h"

namespace quenbar
{
namespace
{
bool IsKey(int nKey)
{
    return nKey >= 0 && nKey < NOTE_COUNT;
}

std::string NoKey(const char* pszWhich, int nKey)
{
    return std::string("The ") + pszWhich + " " + std::to_string(nKey) +
           " does not exist: keys are numbered 0 to 127.";
}
} // namespace

std::string CheckKeyboardMapping(const CKeyboardMapping& Mapping)
{
    if (!IsKey(Mapping.m_nFirstNote))
        return NoKey("first key", Mapping.m_nFirstNote);
    if (!IsKey(Mapping.m_nLastNote))
        return NoKey("last key", Mapping.m_nLastNote);
    if (Mapping.m_nLastNote < Mapping.m_nFirstNote)
        return "The last key " + std::to_string(Mapping.m_nLastNote) +
               " lies below the first key " + std::to_string(Mapping.m_nFirstNote) + ".";
    if (!IsKey(Mapping.m_nMiddleNote))
        return NoKey("middle key", Mapping.m_nMiddleNote);
    if (!IsKey(Mapping.m_nReferenceNote))
        return NoKey("reference key", Mapping.m_nReferenceNote);
    if (!IsFileFrequency(Mapping.m_dReferenceFreq))
        return "The reference frequency must be a number of Hz above 0 that a tuning file can "
               "hold.";
    // The listed entries may be fewer than the pattern size, since entries left out count as
    // silent keys, but never more.
    if (Mapping.m_nMapSize < 0 ||
        Mapping.m_vnMap.size() > static_cast<std::size_t>(Mapping.m_nMapSize))
        return "The pattern size must be the number of its keys, 0 for key for key.";
    if (Mapping.m_nMapSize > 0)
    {
        // A pattern whose every entry is x would leave all keys in its range silent.
        bool bPlays = false;
        for (int nEntry : Mapping.m_vnMap)
            bPlays = bPlays || nEntry != KEY_UNMAPPED;
        if (!bPlays)
            return "The pattern is empty: give each of its keys a degree or x, such as "
                   "0 x 1 x 2 3 x 4 x 5 x 6.";
    }
    // Whether the reference key plays a degree does not depend on the scale.
    std::int64_t nDegree = 0;
    // Once the pattern is known to play something, this is the remaining condition the mapping can
    // fail on.
    if (!Mapping.MapKey(Mapping.m_nReferenceNote, 1, nDegree))
        return "The reference key " + std::to_string(Mapping.m_nReferenceNote) +
               " plays no degree: its key in the pattern is x.";
    // An empty sentence means the mapping can be used.
    return std::string();
}
} // namespace quenbar
