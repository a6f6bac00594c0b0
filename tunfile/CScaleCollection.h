#pragma once
// The ordered list of scales the editor shows, and the multiple-scale file
// (.msf) that holds them: a block of header comments, then each dataset
// behind separator lines.

#include <iosfwd>
#include <list>
#include <string>

#include "scale/CErrorInfo.h"
#include "scale/CScaleDataset.h"

namespace quenbar
{
class CLineReader;

class CScaleCollection
{
public:
    CScaleCollection() = default;
    virtual ~CScaleCollection() = default;

    /// Appends the datasets of a multiple-scale file: the number appended (1 or
    /// more), 0 when the file cannot be opened or holds no dataset, -1 when
    /// reading stopped at an error. The datasets before an error stay appended.
    int ReadFromFile(const std::string& strPath);
    int ReadFromStream(std::istream& Stream, CLineReader& Reader);

    /// Writes the whole collection with line feeds; false with a message in m_Error.
    bool WriteToStream(std::ostream& Stream, int nLowVersion, int nHighVersion);
    /// Writes a multiple-scale file safely (CR LF line ends, atomic replace).
    bool WriteToFile(const std::string& strPath, int nLowVersion, int nHighVersion);

    CErrorInfo m_Error;
    std::list<CScaleDataset> m_lstDatasets;
};
} // namespace quenbar
