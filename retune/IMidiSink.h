#pragma once
// Where the retuner writes its MIDI messages, one complete message a call, on
// the thread that feeds it: a JACK port buffer, a track being written, a
// fixed buffer. A sink must neither allocate nor lock when it runs on the
// MIDI thread.

#include <cstddef>
#include <cstdint>

namespace quenbar::retune
{
class IMidiSink
{
public:
    virtual ~IMidiSink() = default;
    virtual void Write(const std::uint8_t* pBytes, std::size_t nSize) = 0;
};
} // namespace quenbar::retune
