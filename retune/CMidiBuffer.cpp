/*
 * Packs messages end to end in m_vnBytes, with m_vnStarts[i] and m_vnStarts[i + 1] bounding
 * message i. Message returns a view without copying, and Clear resets only the count, the drop
 * tally and the first offset.
 */
#include "retune/CMidiBuffer.h"

#include <algorithm>

namespace quenbar::retune
{
void CMidiBuffer::Write(const std::uint8_t* pBytes, std::size_t nSize)
{
    const std::size_t nStart = m_vnStarts[m_nMessages];
    // A message that does not fit whole is counted in m_nDropped, and none of its bytes are
    // written.
    if (m_nMessages == MESSAGE_CAPACITY || nSize > BYTE_CAPACITY - nStart)
    {
        ++m_nDropped;
        return;
    }
    std::copy(pBytes, pBytes + nSize, m_vnBytes.begin() + static_cast<std::ptrdiff_t>(nStart));
    ++m_nMessages;
    m_vnStarts[m_nMessages] = nStart + nSize;
}

void CMidiBuffer::Clear()
{
    m_nMessages = 0;
    m_nDropped = 0;
    m_vnStarts[0] = 0;
}

std::span<const std::uint8_t> CMidiBuffer::Message(std::size_t nIndex) const
{
    return {m_vnBytes.data() + m_vnStarts[nIndex], m_vnStarts[nIndex + 1] - m_vnStarts[nIndex]};
}
} // namespace quenbar::retune
