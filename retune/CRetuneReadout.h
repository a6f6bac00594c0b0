#pragma once
// What the retuner has done so far, for a window or a status line to show:
// read at any time from any thread, without a lock.

#include <cstdint>

namespace quenbar::retune
{
struct CRetuneReadout
{
    /// Note-ons sent on.
    std::uint64_t m_nNotesPassed = 0;
    /// The last note sent on: its input channel and key, and the channel and key
    /// it went out as (channels 1..16); -1 before the first.
    int m_nLastInChannel = -1;
    int m_nLastInKey = -1;
    int m_nLastOutChannel = -1;
    int m_nLastOutKey = -1;
    /// Notes that could not be reached by the method and were not sent.
    std::uint64_t m_nOutOfReach = 0;
    /// The last of them: input channel (1..16) and key; -1 before the first.
    int m_nOutOfReachChannel = -1;
    int m_nOutOfReachKey = -1;
};
} // namespace quenbar::retune
