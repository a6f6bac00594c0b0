#include "tunfile/CLineReader.h"

#include <algorithm>
#include <bit>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <exception>
#include <istream>
#include <streambuf>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "text/TextUtil.h"

namespace quenbar
{
namespace
{
constexpr std::string::size_type LINE_BUFFER_RESERVE = 1000;
constexpr char LINE_END_UNKNOWN = '@';
// As large as the largest stream buffer a reader here sets up, so one piece is
// usually all a buffer holds.
constexpr std::size_t CHUNK_SIZE = 65536;

using Traits = std::istream::traits_type;

bool IsLineEnd(char ch)
{
    // Every byte above carriage return is line content: one comparison for most.
    const unsigned char by = static_cast<unsigned char>(ch);
    return by <= '\r' && (by == '\0' || by == '\r' || by == '\n');
}

// Each byte of the word that is NUL, line feed or carriage return has its high
// bit set in the result, and so may bytes above the first of these (a borrow),
// never one below it.
std::uint64_t LineEndBits(std::uint64_t nWord)
{
    constexpr std::uint64_t ONES = 0x0101010101010101u;
    constexpr std::uint64_t HIGH_BITS = 0x8080808080808080u;
    const auto ZeroBytes = [](std::uint64_t n) { return (n - ONES) & ~n & HIGH_BITS; };
    return ZeroBytes(nWord) | ZeroBytes(nWord ^ (ONES * '\n')) | ZeroBytes(nWord ^ (ONES * '\r'));
}

// The number of bytes ch in [p, pEnd).
std::size_t CountByte(const char* p, const char* pEnd, char ch)
{
    std::size_t nCount = 0;
#if defined(__SSE2__)
    // Each of the 16 byte counters takes a match as -1 and so counts down; they
    // are added up before any of them could wrap, after 255 blocks.
    constexpr std::ptrdiff_t BLOCK = 16;
    constexpr int BLOCKS_BEFORE_WRAP = 255;
    const __m128i vByte = _mm_set1_epi8(ch);
    const __m128i vZero = _mm_setzero_si128();
    while (pEnd - p >= BLOCK)
    {
        __m128i vCounters = vZero;
        for (int i = 0; i < BLOCKS_BEFORE_WRAP && pEnd - p >= BLOCK; ++i, p += BLOCK)
        {
            const __m128i vBytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
            vCounters = _mm_sub_epi8(vCounters, _mm_cmpeq_epi8(vBytes, vByte));
        }
        const __m128i vSums = _mm_sad_epu8(vCounters, vZero);
        nCount += static_cast<std::size_t>(_mm_cvtsi128_si32(vSums)) +
                  static_cast<std::size_t>(_mm_extract_epi16(vSums, 4));
    }
#endif
    for (; p != pEnd; ++p)
        nCount += *p == ch ? 1 : 0;
    return nCount;
}

const char* FindLineEnd(const char* pBegin, const char* pEnd)
{
    const char* p = pBegin;
#if defined(__SSE2__)
    // Sixteen bytes at a time where every x86-64 processor can.
    constexpr std::ptrdiff_t BLOCK = 16;
    const __m128i vLineFeed = _mm_set1_epi8('\n');
    const __m128i vReturn = _mm_set1_epi8('\r');
    const __m128i vZero = _mm_setzero_si128();
    for (; pEnd - p >= BLOCK; p += BLOCK)
    {
        const __m128i vBytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        const __m128i vEnds = _mm_or_si128(
            _mm_or_si128(_mm_cmpeq_epi8(vBytes, vLineFeed), _mm_cmpeq_epi8(vBytes, vReturn)),
            _mm_cmpeq_epi8(vBytes, vZero));
        const unsigned nMask = static_cast<unsigned>(_mm_movemask_epi8(vEnds));
        if (nMask != 0)
            return p + std::countr_zero(nMask);
    }
#endif
    if constexpr (std::endian::native == std::endian::little)
    {
        // Eight bytes at a time; the lowest marked byte is the first line end.
        constexpr std::ptrdiff_t WORD = 8;
        for (; pEnd - p >= WORD; p += WORD)
        {
            std::uint64_t nWord = 0;
            std::memcpy(&nWord, p, sizeof(nWord));
            const std::uint64_t nBits = LineEndBits(nWord);
            if (nBits != 0)
                return p + std::countr_zero(nBits) / 8;
        }
    }
    while (p != pEnd && !IsLineEnd(*p))
        ++p;
    return p;
}
} // namespace

CLineReader::CLineReader() = default;
// Takes the bytes that the stream buffer holds (at least one, unless the
// stream has ended or failed) into the chunk. False at the end of the stream
// or at a read error, with the stream's state set as an unformatted read sets it.
bool CLineReader::FillChunk(std::istream& Stream, std::streambuf& Buffer)
{
    if (m_vchChunk.empty())
        m_vchChunk.resize(CHUNK_SIZE);
    m_nChunkPos = 0;
    m_nChunkEnd = 0;
    try
    {
        if (Traits::eq_int_type(Buffer.sgetc(), Traits::eof()))
        {
            // The end of the stream ends the line like a NUL; the next call then
            // finds the stream exhausted.
            Stream.setstate(std::ios_base::eofbit | std::ios_base::failbit);
            return false;
        }
        // Only what the buffer already holds: asking for more could make it read
        // on, and a failure there would lose the bytes taken before it.
        const std::streamsize nHeld = Buffer.in_avail();
        std::streamsize nTaken = 0;
        if (nHeld > 0)
            nTaken = Buffer.sgetn(m_vchChunk.data(), std::min<std::streamsize>(nHeld, CHUNK_SIZE));
        if (nTaken <= 0)
        {
            m_vchChunk[0] = Traits::to_char_type(Buffer.sbumpc());
            nTaken = 1;
        }
        m_nChunkEnd = static_cast<std::size_t>(nTaken);
        return true;
    }
    catch (const std::exception&)
    {
        // A failing read (of a folder, say) throws out of the stream buffer. As
        // the stream's own reads do, it becomes badbit, and the line ends here.
        m_bReadError = true;
        Stream.setstate(std::ios_base::badbit);
        return false;
    }
}

bool CLineReader::ReadLineAfterEmpty(std::istream& Stream, int& nLine)
{
    // Only bytes of the stream that the chunk already holds, and only once the
    // counted kind of line end is known, so ReadLine still decides it.
    if (m_chLineEnd != LINE_END_UNKNOWN && Stream.rdbuf() == m_pChunkSource)
    {
        const char* const pChunk = m_vchChunk.data();
        std::size_t nPos = m_nChunkPos;
        while (nPos != m_nChunkEnd && IsLineEnd(pChunk[nPos]))
        {
            if (pChunk[nPos] == m_chLineEnd && m_nLineCount < INT_MAX)
            {
                ++m_nLineCount;
                nLine = m_nLineCount;
            }
            ++nPos;
        }
        m_nChunkPos = nPos;
    }
    return ReadLine(Stream, nLine);
}

bool CLineReader::ReadLineBeginningWith(std::istream& Stream, int& nLine, char chFirst)
{
    while (true)
    {
        // The whole lines that the chunk holds are passed over where they lie,
        // without copying them or even cutting them apart: only the bytes
        // chFirst are looked at, and the line ends before them counted. Only
        // once the counted kind of line end is known, so that ReadLine still
        // decides it.
        if (m_chLineEnd != LINE_END_UNKNOWN && !m_bKeepRawLine &&
            Stream.rdbuf() == m_pChunkSource && !Stream.fail())
            m_nChunkPos = PassLinesBefore(chFirst, nLine);
        // The line found, or one that the chunk does not hold whole.
        if (!ReadLine(Stream, nLine))
            return false;
        if (!m_strView.empty() && m_strView.front() == chFirst)
            return true;
    }
}

// Counts the line ends of the chunk from m_nChunkPos, a line's start, up to
// the first line whose first byte after trimming is chFirst or, without one,
// up to the last line that the chunk does not hold whole; returns where that
// line starts. Each line is looked at once at most, however many chFirst it holds.
std::size_t CLineReader::PassLinesBefore(char chFirst, int& nLine)
{
    const char* const pChunk = m_vchChunk.data();
    const char* const pEnd = pChunk + m_nChunkEnd;
    const char* p = pChunk + m_nChunkPos;
    const auto Count = [this, &nLine](const char* pFrom, const char* pTo)
    {
        const std::size_t nEnds = CountByte(pFrom, pTo, m_chLineEnd);
        if (nEnds == 0)
            return;
        m_nLineCount = static_cast<int>(std::min<std::int64_t>(
            INT_MAX, static_cast<std::int64_t>(m_nLineCount) + static_cast<std::int64_t>(nEnds)));
        nLine = m_nLineCount;
    };
    while (true)
    {
        const void* const pFound = std::memchr(p, chFirst, static_cast<std::size_t>(pEnd - p));
        const char* const pStop = pFound != nullptr ? static_cast<const char*>(pFound) : pEnd;
        const char* pLineStart = pStop;
        while (pLineStart != p && !IsLineEnd(pLineStart[-1]))
            --pLineStart;
        Count(p, pLineStart);
        if (pFound == nullptr)
            return static_cast<std::size_t>(pLineStart - pChunk);
        const char* pFirst = pLineStart;
        while (pFirst != pStop && IsSpaceChar(*pFirst))
            ++pFirst;
        if (pFirst == pStop)
            return static_cast<std::size_t>(pLineStart - pChunk);
        // chFirst inside a line: the line is passed over whole.
        const char* const pLineEnd = FindLineEnd(pStop, pEnd);
        if (pLineEnd == pEnd)
            return static_cast<std::size_t>(pLineStart - pChunk);
        Count(pLineEnd, pLineEnd + 1);
        p = pLineEnd + 1;
    }
}

// Whether a line can be read from the stream at all; also forgets the bytes
// read ahead from another stream.
bool CLineReader::CanRead(std::istream& Stream, std::streambuf* pBuffer)
{
    if (pBuffer == nullptr)
        Stream.setstate(std::ios_base::badbit);
    if (Stream.bad())
        m_bReadError = true;
    if (Stream.fail())
        return false;
    if (pBuffer != m_pChunkSource)
    {
        // Bytes read ahead from another stream are no part of this one.
        m_nChunkPos = 0;
        m_nChunkEnd = 0;
        m_pChunkSource = pBuffer;
    }
    return true;
}

// The first line end decides the kind that is counted.
void CLineReader::CountLineEnd(char chTerminator, int& nLine)
{
    if (m_chLineEnd == LINE_END_UNKNOWN)
        m_chLineEnd = chTerminator;
    if (chTerminator == m_chLineEnd)
    {
        if (m_nLineCount < INT_MAX)
            ++m_nLineCount;
        nLine = m_nLineCount;
    }
}

bool CLineReader::ReadLine(std::istream& Stream, int& nLine)
{
    m_strLine.clear();
    m_strView = {};
    if (m_strLine.capacity() < LINE_BUFFER_RESERVE)
        m_strLine.reserve(LINE_BUFFER_RESERVE);

    std::streambuf* pBuffer = Stream.rdbuf();
    if (!CanRead(Stream, pBuffer))
    {
        nLine = m_nLineCount;
        return false;
    }

    char chTerminator = '\0';
    bool bTrimmed = false;
    bool bInPlace = false;
    while (true)
    {
        if (m_nChunkPos == m_nChunkEnd && !FillChunk(Stream, *pBuffer))
            break;
        const char* pBegin = m_vchChunk.data() + m_nChunkPos;
        const char* pEnd = m_vchChunk.data() + m_nChunkEnd;
        const char* pLineEnd = FindLineEnd(pBegin, pEnd);
        if (pLineEnd == pEnd)
        {
            m_strLine.append(pBegin, static_cast<std::size_t>(pLineEnd - pBegin));
            m_nChunkPos = m_nChunkEnd;
            continue;
        }
        chTerminator = *pLineEnd;
        m_nChunkPos = static_cast<std::size_t>(pLineEnd + 1 - m_vchChunk.data());
        if (m_strLine.empty())
        {
            if (m_bKeepRawLine)
                m_strRawLine.assign(pBegin, static_cast<std::size_t>(pLineEnd - pBegin));
            // The whole line lies in the chunk: only its trimmed part is copied.
            while (pBegin != pLineEnd && IsSpaceChar(*pBegin))
                ++pBegin;
            while (pLineEnd != pBegin && IsSpaceChar(pLineEnd[-1]))
                --pLineEnd;
            bTrimmed = true;
            if (m_bLineInPlace)
            {
                m_strView = std::string_view(pBegin, static_cast<std::size_t>(pLineEnd - pBegin));
                bInPlace = true;
                break;
            }
        }
        m_strLine.append(pBegin, static_cast<std::size_t>(pLineEnd - pBegin));
        break;
    }

    CountLineEnd(chTerminator, nLine);
    if (!bTrimmed)
    {
        if (m_bKeepRawLine)
            m_strRawLine = m_strLine;
        TrimWhitespace(m_strLine);
    }
    if (!bInPlace)
        m_strView = m_strLine;
    return true;
}
} // namespace quenbar
