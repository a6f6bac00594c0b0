#pragma once
// An input stream buffer that hands out its bytes in small pieces of changing
// size, as a file's buffer does at its refills, so that a reader which takes
// whole pieces at once meets line ends, CR LF pairs and lines split at every
// kind of boundary.

#include <array>
#include <cstddef>
#include <streambuf>
#include <string>
#include <utility>

namespace quenbar::fuzz
{
class CTrickleStreamBuf : public std::streambuf
{
public:
    explicit CTrickleStreamBuf(std::string strData) : m_strData(std::move(strData))
    {
        char* pBegin = m_strData.data();
        setg(pBegin, pBegin, pBegin);
    }

protected:
    int_type underflow() override
    {
        if (gptr() < egptr())
            return traits_type::to_int_type(*gptr());
        char* pBegin = m_strData.data();
        const auto nPos = static_cast<std::size_t>(egptr() - pBegin);
        if (nPos >= m_strData.size())
            return traits_type::eof();
        std::size_t nPiece = PIECES[m_nStep++ % PIECES.size()];
        if (nPiece > m_strData.size() - nPos)
            nPiece = m_strData.size() - nPos;
        setg(pBegin, pBegin + nPos, pBegin + nPos + nPiece);
        return traits_type::to_int_type(*gptr());
    }

private:
    static constexpr std::array<std::size_t, 9> PIECES = {1, 2, 3, 7, 16, 17, 5, 64, 1000};
    std::string m_strData;
    std::size_t m_nStep = 0;
};
} // namespace quenbar::fuzz
