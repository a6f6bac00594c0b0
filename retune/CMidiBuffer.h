#pragma once
// A sink of fixed size that keeps the messages written to it in order,
// without allocating: for a caller that hands them on after the retuner
// returns. Messages that no longer fit are dropped and counted.

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "retune/IMidiSink.h"

namespace quenbar::retune
{
class CMidiBuffer : public IMidiSink
{
public:
    /// Enough for the most one call of the retuner writes: a retuning of 128
    /// held notes by single-note tuning changes, or a stop with every note held.
    static constexpr std::size_t BYTE_CAPACITY = 8192;
    static constexpr std::size_t MESSAGE_CAPACITY = 1024;

    void Write(const std::uint8_t* pBytes, std::size_t nSize) override;
    void Clear();

    std::size_t MessageCount() const { return m_nMessages; }
    std::span<const std::uint8_t> Message(std::size_t nIndex) const;
    /// Messages dropped since the last Clear because the buffer was full.
    std::size_t Dropped() const { return m_nDropped; }

private:
    std::array<std::uint8_t, BYTE_CAPACITY> m_vnBytes{};
    std::array<std::size_t, MESSAGE_CAPACITY + 1> m_vnStarts{};
    std::size_t m_nMessages = 0;
    std::size_t m_nDropped = 0;
};
} // namespace quenbar::retune
