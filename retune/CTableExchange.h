#pragma once
// Hands channel tables from the thread that follows the list to the MIDI
// thread without a lock or an allocation on either side: three slots, one
// the writer fills, one the reader plays from, and one in between that the
// two swap atomically. One writer thread and one reader thread at a time.

#include <array>
#include <atomic>
#include <memory>

#include "sound/CChannelTables.h"

namespace quenbar::retune
{
class CTableExchange
{
public:
    /// Every slot starts as 12-tone equal temperament.
    CTableExchange();

    /// Writer: copies Tables in and makes them the latest.
    void Publish(const CChannelTables& Tables);
    /// Reader: the latest tables; bChanged tells whether they are newer than
    /// those of the previous call. The pointer stays valid until the next call.
    const CChannelTables& Acquire(bool& bChanged);

private:
    static constexpr unsigned FRESH = 4;
    static constexpr unsigned INDEX = 3;

    std::unique_ptr<std::array<CChannelTables, 3>> m_pSlots;
    std::atomic<unsigned> m_nMiddle{1};
    unsigned m_nBack = 2;
    unsigned m_nFront = 0;
};
} // namespace quenbar::retune
