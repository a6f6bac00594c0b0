#pragma once
// Cuts a Scala text (.scl or .kbm) into lines. Line feed, carriage return and
// the pair CR LF each end exactly one line, whatever mix a file uses, and a
// terminator at the very end of the text makes no further empty line. Lines
// are numbered from 0, as the tuning-file reader numbers them, so a message
// "Line N: ..." points at the same place in either kind of file.

#include <iosfwd>
#include <string>

namespace quenbar
{
class CScalaLineReader
{
public:
    explicit CScalaLineReader(std::istream& Stream) : m_Stream(Stream) {}
    virtual ~CScalaLineReader() = default;
    CScalaLineReader(const CScalaLineReader&) = delete;
    CScalaLineReader& operator=(const CScalaLineReader&) = delete;

    /// Puts the next line, untrimmed and without its terminator, into m_strLine
    /// and its number into m_nLine. False at the end of the text (and after);
    /// m_nLine then holds the number the next line would have had, which is where
    /// messages about a missing line point.
    bool ReadLine();

    /// True once the stream failed for another reason than its end; ReadLine
    /// then gives no further line.
    bool HadReadError() const { return m_bReadError; }

    std::string m_strLine;
    int m_nLine = -1;

private:
    std::istream& m_Stream;
    bool m_bAtStart = true;
    bool m_bEnded = false;
    bool m_bReadError = false;
};
} // namespace quenbar
