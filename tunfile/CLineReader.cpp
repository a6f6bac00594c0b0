#include "tunfile/CLineReader.h"

#include <climits>
#include <exception>
#include <istream>
#include <streambuf>

#include "tunfile/TextUtil.h"

namespace quenbar
{
namespace
{
constexpr std::string::size_type LINE_BUFFER_RESERVE = 1000;
constexpr char LINE_END_UNKNOWN = '@';
} // namespace

CLineReader::CLineReader() = default;

bool CLineReader::ReadLine(std::istream& Stream, int& nLine)
{
    m_strLine.clear();
    if (m_strLine.capacity() < LINE_BUFFER_RESERVE)
        m_strLine.reserve(LINE_BUFFER_RESERVE);

    std::streambuf* pBuffer = Stream.rdbuf();
    if (pBuffer == nullptr)
        Stream.setstate(std::ios_base::badbit);
    if (Stream.bad())
        m_bReadError = true;
    if (Stream.fail())
    {
        nLine = m_nLineCount;
        return false;
    }

    // Characters come straight from the stream buffer: a sentry per character
    // would cost more than the rest of the reading together.
    using Traits = std::istream::traits_type;
    char chTerminator = '\0';
    while (true)
    {
        Traits::int_type nChar = Traits::eof();
        try
        {
            nChar = pBuffer->sbumpc();
        }
        catch (const std::exception&)
        {
            // A failing read (of a folder, say) throws out of the stream buffer. As
            // the stream's own reads do, it becomes badbit, and the line ends here.
            m_bReadError = true;
            Stream.setstate(std::ios_base::badbit);
            break;
        }
        if (Traits::eq_int_type(nChar, Traits::eof()))
        {
            // The end of the stream ends the line like a NUL; the next call then
            // finds the stream exhausted.
            Stream.setstate(std::ios_base::eofbit | std::ios_base::failbit);
            break;
        }
        const char ch = Traits::to_char_type(nChar);
        if (ch == '\0' || ch == '\r' || ch == '\n')
        {
            chTerminator = ch;
            break;
        }
        m_strLine.push_back(ch);
    }

    if (m_chLineEnd == LINE_END_UNKNOWN)
        m_chLineEnd = chTerminator;
    if (chTerminator == m_chLineEnd)
    {
        if (m_nLineCount < INT_MAX)
            ++m_nLineCount;
        nLine = m_nLineCount;
    }
    TrimWhitespace(m_strLine);
    return true;
}
} // namespace quenbar
