#pragma once
// An output stream buffer over a file descriptor that stores every line feed as
// carriage return and line feed, and remembers whether any write failed, so
// that a full disk is noticed instead of silently losing the text.

#include <streambuf>
#include <vector>

namespace quenbar
{
class CCrLfFileBuf : public std::streambuf
{
public:
    /// Writes to nFd, which the caller opened and closes.
    explicit CCrLfFileBuf(int nFd);
    ~CCrLfFileBuf() override;
    CCrLfFileBuf(const CCrLfFileBuf&) = delete;
    CCrLfFileBuf& operator=(const CCrLfFileBuf&) = delete;

    /// True once a write to the descriptor failed; everything after it is dropped.
    bool Failed() const { return m_bFailed; }

protected:
    int_type overflow(int_type nChar) override;
    int sync() override;

private:
    bool FlushBuffer();
    bool WriteAll(const char* pData, std::size_t nSize);

    int m_nFd = -1;
    bool m_bFailed = false;
    std::vector<char> m_vchBuffer;
    std::vector<char> m_vchConverted;
};
} // namespace quenbar
