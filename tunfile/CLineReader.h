#pragma once
// Reads one input stream line by line. Carriage return, line feed and NUL all
// end a line, but only the kind that ended the first line is counted, so CR LF
// files count each line once. One reader serves a whole multiple-scale file,
// so line numbers run on across its datasets.

#include <iosfwd>
#include <string>

namespace quenbar
{
class CLineReader
{
public:
    CLineReader();
    virtual ~CLineReader() = default;

    /// Puts the next line, trimmed, into m_strLine. False once the stream was
    /// already exhausted. Stores the line number into nLine at every counted line end.
    bool ReadLine(std::istream& Stream, int& nLine);

    /// True when the stream reported a read error (badbit), as opposed to its end.
    bool HadReadError() const { return m_bReadError; }

    char m_chLineEnd = '@';
    int m_nLineCount = -1;
    std::string m_strLine;

private:
    bool m_bReadError = false;
};
} // namespace quenbar
