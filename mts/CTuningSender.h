#pragma once
// Sends the messages of a tuning plan one by one, paced at the speed of a MIDI
// cable (CSendPacing), on whatever thread runs it: progress goes out after every message,
// and a cancel from another thread stops it between two messages, so the
// last message sent is always whole. It holds its own copy of the messages,
// taken when it is made, and never looks at the list of scales again.

#include <condition_variable>
#include <cstddef>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "mts/CSendPacing.h"
#include "mts/CTuningPlan.h"

namespace quenbar::mts
{
/// How far a send has come: messages and whole scales out so far.
struct CSendProgress
{
    std::size_t m_nMessagesSent = 0;
    std::size_t m_nMessages = 0;
    std::size_t m_nScalesSent = 0;
    std::size_t m_nScales = 0;
};

/// How a send ended: all out, cancelled, or failed with a message.
struct CSendResult
{
    bool m_bOk = false;
    bool m_bCancelled = false;
    std::string m_strError;
    CSendProgress m_Progress;
};

class CTuningSender
{
public:
    /// Sends one message whole; false with strError.
    using SendOneFn = std::function<bool(const CMidiMessage& Message, std::string& strError)>;
    using ProgressFn = std::function<void(const CSendProgress& Progress)>;

    /// A copy of the plan's messages in sending order, the scales' tunings first.
    explicit CTuningSender(const CTuningPlan& Plan);
    CTuningSender(const CTuningSender&) = delete;
    CTuningSender& operator=(const CTuningSender&) = delete;

    /// Sends every message through fnSendOne, pausing after each one for its
    /// bytes' time on a cable; fnProgress (may be empty) hears after each
    /// message. Returns when all are out, on cancel, or on a failure.
    CSendResult Run(const SendOneFn& fnSendOne, const ProgressFn& fnProgress);
    /// From any thread: no further message starts, and a pause ends at once.
    void Cancel();
    bool IsCancelled() const;

    std::size_t MessageCount() const { return m_vMessages.size(); }
    std::size_t ScaleCount() const { return m_vnScaleEnds.size(); }
    /// Scales wholly sent once the first nMessages messages are out.
    std::size_t ScalesWithin(std::size_t nMessages) const;

    /// The pause after each message; a cable's speed unless changed.
    CSendPacing m_Pacing;

private:
    std::vector<CMidiMessage> m_vMessages;
    /// For each scale, the number of messages up to and including its last one.
    std::vector<std::size_t> m_vnScaleEnds;
    mutable std::mutex m_Mutex;
    std::condition_variable m_Wake;
    bool m_bCancelled = false;
};
} // namespace quenbar::mts
