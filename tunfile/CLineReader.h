#pragma once
// Reads one input stream line by line. Carriage return, line feed and NUL all
// end a line, but only the kind that ended the first line is counted, so CR LF
// files count each line once. One reader serves a whole multiple-scale file,
// so line numbers run on across its datasets.
//
// The reader takes the bytes its stream buffer already holds in one piece and
// keeps those beyond the current line for the next call. So the bytes after a
// line (after the end of a dataset, say) are found in this reader, not in the
// stream: every read of a stream must go through the one reader made for it.
// It never asks the stream for more than its buffer holds, so a read error
// reaches it exactly where reading byte by byte would have met it.

#include <cstddef>
#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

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

    /// ReadLine after passing over the empty lines that the bytes already taken
    /// from the stream begin with, counted as ReadLine counts them: the line
    /// feed of every CR LF pair, say. For readers that skip empty lines anyway;
    /// empty lines may still come, from the stream or trimmed.
    bool ReadLineAfterEmpty(std::istream& Stream, int& nLine);

    /// ReadLine for the next line whose first byte after trimming is chFirst,
    /// passing over the lines before it, counted as ReadLine counts them. At the
    /// end of the stream it ends as ReadLine does. For readers that ignore every
    /// other line, such as the lines of a section they do not read.
    bool ReadLineBeginningWith(std::istream& Stream, int& nLine, char chFirst);

    /// True when the stream reported a read error (badbit), as opposed to its end.
    bool HadReadError() const { return m_bReadError; }

    /// The line that the last read found, trimmed: m_strLine, or where it lies
    /// in this reader when m_bLineInPlace was set. Valid up to the next read.
    std::string_view Line() const { return m_strView; }

    char m_chLineEnd = '@';
    int m_nLineCount = -1;
    std::string m_strLine;
    /// While set, a line that lies whole in the bytes this reader holds is not
    /// copied into m_strLine, which is then left empty: only Line() shows it.
    bool m_bLineInPlace = false;
    /// While set, every line read is also put into m_strRawLine untrimmed, for
    /// the lines a reader keeps as they stood.
    bool m_bKeepRawLine = false;
    /// The last line read, without its terminator and not trimmed, when
    /// m_bKeepRawLine was set; otherwise left as it was.
    std::string m_strRawLine;

private:
    bool CanRead(std::istream& Stream, std::streambuf* pBuffer);
    void CountLineEnd(char chTerminator, int& nLine);
    bool FillChunk(std::istream& Stream, std::streambuf& Buffer);
    std::size_t PassLinesBefore(char chFirst, int& nLine);

    bool m_bReadError = false;
    std::string_view m_strView;
    // Bytes taken from m_pChunkSource and not yet handed out as lines.
    std::vector<char> m_vchChunk;
    std::size_t m_nChunkPos = 0;
    std::size_t m_nChunkEnd = 0;
    const std::streambuf* m_pChunkSource = nullptr;
};
} // namespace quenbar
