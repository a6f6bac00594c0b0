#include "scala/CScalaLineReader.h"

#include <ios>
#include <istream>
#include <limits>
#include <streambuf>

namespace quenbar
{
namespace
{
constexpr char UTF8_BOM[] = "\xEF\xBB\xBF";
}

bool CScalaLineReader::ReadLine()
{
    m_strLine.clear();
    std::streambuf* pBuffer = m_Stream.rdbuf();
    if (m_bEnded)
        return false;
    if (pBuffer == nullptr || m_Stream.bad())
        m_bReadError = true;
    if (m_bReadError || !m_Stream.good())
    {
        m_bEnded = true;
        if (m_nLine < std::numeric_limits<int>::max())
            ++m_nLine;
        return false;
    }

    using Traits = std::streambuf::traits_type;
    bool bAny = false;
    try
    {
        for (;;)
        {
            const Traits::int_type nChar = pBuffer->sbumpc();
            if (Traits::eq_int_type(nChar, Traits::eof()))
            {
                m_Stream.setstate(std::ios_base::eofbit);
                break;
            }
            bAny = true;
            const char ch = Traits::to_char_type(nChar);
            if (ch == '\n')
                break;
            if (ch == '\r')
            {
                if (Traits::eq_int_type(pBuffer->sgetc(), Traits::to_int_type('\n')))
                    pBuffer->sbumpc();
                break;
            }
            m_strLine.push_back(ch);
        }
    }
    catch (const std::ios_base::failure&)
    {
        // A file buffer throws when the system's read fails: a read error,
        // which the caller must not take for the end of the text.
        m_bReadError = true;
        m_Stream.setstate(std::ios_base::badbit);
    }

    if (m_nLine < std::numeric_limits<int>::max())
        ++m_nLine;
    if (!bAny || m_bReadError)
    {
        m_bEnded = true;
        return false;
    }

    // Editors on some systems put a byte-order mark in front of UTF-8 text;
    // it is no part of the first line's content.
    if (m_bAtStart && m_strLine.compare(0, 3, UTF8_BOM) == 0)
        m_strLine.erase(0, 3);
    m_bAtStart = false;
    return true;
}
} // namespace quenbar
