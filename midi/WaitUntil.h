#pragma once
// Polls a condition every millisecond until it holds or a deadline passes: how
// the MIDI ports wait for a JACK server's thread to take up or let go of their
// work, without a lock the real-time thread would have to share.

#include <chrono>
#include <thread>

namespace quenbar::midi
{
/// True once fnDone() is true; false when dSeconds pass first.
template <class Done> bool WaitUntil(double dSeconds, Done fnDone)
{
    const auto Deadline =
        std::chrono::steady_clock::now() + std::chrono::duration<double>(dSeconds);
    while (!fnDone())
    {
        if (std::chrono::steady_clock::now() > Deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}
} // namespace quenbar::midi
