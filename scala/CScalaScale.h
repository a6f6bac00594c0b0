#pragma once
// A Scala scale (.scl): a description and the pitches of one period above the
// implied unison, the last pitch being the period by which the scale repeats.

#include <cstdint>
#include <iosfwd>
#include <string>
#include <vector>

#include "scale/CErrorInfo.h"

namespace quenbar
{
class CScalaScale
{
public:
    CScalaScale() = default;
    virtual ~CScalaScale() = default;
    CScalaScale(const CScalaScale&) = default;
    CScalaScale& operator=(const CScalaScale&) = default;

    /// Reads a scale file: 1 read, 0 the file cannot be opened ("Error opening
    /// the file."), -1 an error in the file ("Line N: ..." in m_Error).
    int ReadFromFile(const std::string& strPath);
    /// Reads a scale from a stream or a text: 1 read, -1 an error in m_Error.
    int ReadFromStream(std::istream& Stream);
    int ReadFromText(const std::string& strText);

    /// Back to the empty scale: no description, no pitches, no error.
    void Clear();

    /// N, the number of pitches listed (the unison not counted).
    int GetNoteCount() const { return static_cast<int>(m_vdCents.size()); }
    /// Cents of the period, the last pitch; 0 for a scale of the unison only.
    double GetPeriodCents() const;
    /// Cents of any scale degree: whole periods plus the pitch within one.
    double GetDegreeCents(std::int64_t nDegree) const;
    /// The line that gave the pitch within the period that degree nDegree
    /// falls on (the period's line for degree 0 and its repetitions); -1 for
    /// a scale of the unison only.
    int GetDegreeLine(std::int64_t nDegree) const;

    CErrorInfo m_Error;
    std::string m_strDescription;
    /// Cents of pitch 1..N in file order (entry i holds pitch i + 1).
    std::vector<double> m_vdCents;
    /// The line of each pitch, parallel to m_vdCents.
    std::vector<int> m_vnPitchLines;

private:
    bool ReadPitch(const std::string& strLine, int nLine);
};
} // namespace quenbar
