/*
 * Tells whether a section number may appear in a dataset declaring a given format version, using a
 * minimum version for each section.
 */
#include "tunfile/FormatRules.h"

namespace quenbar
{
bool IsSectionVersionCompliant(int nSection, int nFormatVersion)
{
    switch (nSection)
    {
    // These pass at every version, 0 included.
    case SECTION_NONE:
    case SECTION_SCALE_BEGIN:
        return true;
    case SECTION_TUNING:
    case SECTION_EXACT_TUNING:
        return nFormatVersion >= FORMAT_VERSION_1;
    case SECTION_SCALE_END:
    case SECTION_INFO:
    case SECTION_EDITOR_SPECIFICS:
    case SECTION_FUNCTIONAL_TUNING:
    case SECTION_MAPPING:
    case SECTION_ASSIGNMENT:
        return nFormatVersion >= FORMAT_VERSION_2;
    default:
        // [_DataSet_] is reserved, and no other number names a section.
        return false;
    }
}
} // namespace quenbar
