#pragma once
// One input file of the command-line tool as read: the datasets it gave and,
// when reading stopped at an error, the reader's error text.

#include <list>
#include <string>

#include "InputKind.h"
#include "scale/Scale.h"

namespace quenbar
{
class CKeyboardMapping;
}

namespace quenbar::tool
{
class CToolInput
{
public:
    CToolInput() = default;
    virtual ~CToolInput() = default;

    /// Reads the file as the given kind with the same readers as the editor;
    /// a Scala scale is imported with the mapping. True when it was read
    /// without error. After an error in a multiple-scale file, m_lstDatasets
    /// keeps the datasets read before it.
    bool Read(const std::string& strPath, EFileKind eKind, const CKeyboardMapping& Mapping);

    std::string m_strPath;
    EFileKind m_eKind = EFileKind::UNKNOWN;
    bool m_bOk = false;
    /// The reader's error text, unchanged ("Line N: ..." for errors in the file).
    std::string m_strError;
    std::list<CScaleDataset> m_lstDatasets;
};
} // namespace quenbar::tool
