#pragma once
// A MIDI through connection with a filter in the middle: every message of an
// input port goes through the filter, and what the filter writes goes out of
// an output port at once. The filter runs on the MIDI system's thread (for
// JACK, inside the audio cycle that received the message), so it must neither
// block nor allocate. Only standard types cross these interfaces.

#include <cstddef>
#include <cstdint>
#include <string>

namespace quenbar::midi
{
/// Where a filter writes: one complete message a call.
class IMidiWriter
{
public:
    virtual ~IMidiWriter() = default;
    virtual void Write(const std::uint8_t* pBytes, std::size_t nSize) = 0;
};

class IMidiFilter
{
public:
    virtual ~IMidiFilter() = default;
    /// One complete incoming message.
    virtual void Process(const std::uint8_t* pBytes, std::size_t nSize, IMidiWriter& Writer) = 0;
    /// Now and then without a message (each JACK cycle), for work that waits.
    virtual void Idle(IMidiWriter& Writer) = 0;
    /// The last call: what must go out before the connection closes.
    virtual void Finish(IMidiWriter& Writer) = 0;
};

class IMidiThrough
{
public:
    virtual ~IMidiThrough() = default;
    /// False once the input port (or its server) went away.
    virtual bool InputThere() const = 0;
    /// False once the output port (or its server) went away.
    virtual bool OutputThere() const = 0;
    /// Stops the input, lets the filter finish on its thread, waits up to
    /// dSeconds for what it wrote to go out, and closes; false with strError
    /// when that could not be sent.
    virtual bool Finish(double dSeconds, std::string& strError) = 0;
};
} // namespace quenbar::midi
