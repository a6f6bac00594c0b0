/*
 * Gathers output in a 64 KiB put area and writes it through a descriptor with each line feed
 * doubled to carriage return and line feed. The put area is written out by overflow, by sync and
 * by the destructor. Each flush converts the area into a second buffer twice as large, then writes
 * it through write() until every byte is out. The first failed write sets m_bFailed for good.
 */
#include "tunfile/CCrLfFileBuf.h"

#include <cerrno>
#include <cstring>

#include <unistd.h>

namespace quenbar
{
namespace
{
constexpr std::size_t BUFFER_SIZE = 64 * 1024;
} // namespace

CCrLfFileBuf::CCrLfFileBuf(int nFd) : m_nFd(nFd), m_vchBuffer(BUFFER_SIZE)
{
    // Every byte may be a line feed that doubles.
    m_vchConverted.resize(2 * BUFFER_SIZE);
    setp(m_vchBuffer.data(), m_vchBuffer.data() + m_vchBuffer.size());
}

CCrLfFileBuf::~CCrLfFileBuf()
{
    FlushBuffer();
}

CCrLfFileBuf::int_type CCrLfFileBuf::overflow(int_type nChar)
{
    // On success the put area is empty again, so the character always fits.
    if (!FlushBuffer())
        return traits_type::eof();
    if (!traits_type::eq_int_type(nChar, traits_type::eof()))
    {
        *pptr() = traits_type::to_char_type(nChar);
        pbump(1);
    }
    // Gives a non-eof value even for eof, which signals success to the stream.
    return traits_type::not_eof(nChar);
}

int CCrLfFileBuf::sync()
{
    return FlushBuffer() ? 0 : -1;
}

bool CCrLfFileBuf::FlushBuffer()
{
    const char* pRead = pbase();
    const char* const pEnd = pptr();
    // The area is reset before the failure check, so after a failure its bytes are dropped and
    // writing can go on.
    setp(m_vchBuffer.data(), m_vchBuffer.data() + m_vchBuffer.size());
    if (m_bFailed)
        return false;

    char* pWrite = m_vchConverted.data();
    while (pRead < pEnd)
    {
        const void* pFound = std::memchr(pRead, '\n', static_cast<std::size_t>(pEnd - pRead));
        const char* pStop = pFound != nullptr ? static_cast<const char*>(pFound) : pEnd;
        const std::size_t nRun = static_cast<std::size_t>(pStop - pRead);
        std::memcpy(pWrite, pRead, nRun);
        pWrite += nRun;
        pRead = pStop;
        if (pFound != nullptr)
        {
            *pWrite++ = '\r';
            *pWrite++ = '\n';
            ++pRead;
        }
    }
    // For example, "a\nb" (3 bytes) goes out as "a\r\nb" (4 bytes).
    return WriteAll(m_vchConverted.data(),
                    static_cast<std::size_t>(pWrite - m_vchConverted.data()));
}

bool CCrLfFileBuf::WriteAll(const char* pData, std::size_t nSize)
{
    while (nSize > 0)
    {
        const ssize_t nWritten = ::write(m_nFd, pData, nSize);
        if (nWritten < 0 && errno == EINTR)
            continue;
        // A result of 0 counts as failure; otherwise the loop would never end.
        if (nWritten <= 0)
        {
            m_bFailed = true;
            return false;
        }
        pData += nWritten;
        nSize -= static_cast<std::size_t>(nWritten);
    }
    return true;
}
} // namespace quenbar
