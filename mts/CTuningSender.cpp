/*
 * Runs the plan's messages, copied when the sender was made, through the caller's send function in
 * order, pausing after each one for the time m_Pacing gives. Cancel sets a flag under the mutex
 * and wakes a waiting pause. Run checks that flag before each message, so a cancel takes effect
 * between two messages.
 */
#include "mts/CTuningSender.h"

#include <algorithm>
#include <chrono>

namespace quenbar::mts
{
CTuningSender::CTuningSender(const CTuningPlan& Plan)
    : m_vMessages(Plan.AllMessages()), m_vnScaleEnds(Plan.m_vnScaleEnds)
{
}

std::size_t CTuningSender::ScalesWithin(std::size_t nMessages) const
{
    // m_vnScaleEnds rises, so upper_bound counts the ends at or below nMessages. With ends {2, 5},
    // 4 messages gives 1 and 5 messages gives 2.
    return static_cast<std::size_t>(
        std::upper_bound(m_vnScaleEnds.begin(), m_vnScaleEnds.end(), nMessages) -
        m_vnScaleEnds.begin());
}

void CTuningSender::Cancel()
{
    {
        const std::lock_guard<std::mutex> Lock(m_Mutex);
        m_bCancelled = true;
    }
    // The notify comes after the lock is released. The wait's predicate also catches a cancel that
    // was set before the wait began.
    m_Wake.notify_all();
}

bool CTuningSender::IsCancelled() const
{
    const std::lock_guard<std::mutex> Lock(m_Mutex);
    return m_bCancelled;
}

CSendResult CTuningSender::Run(const SendOneFn& fnSendOne, const ProgressFn& fnProgress)
{
    CSendResult Result;
    Result.m_Progress.m_nMessages = m_vMessages.size();
    Result.m_Progress.m_nScales = m_vnScaleEnds.size();
    for (std::size_t i = 0; i < m_vMessages.size(); ++i)
    {
        if (IsCancelled())
        {
            Result.m_bCancelled = true;
            return Result;
        }
        std::string strError;
        if (!fnSendOne(m_vMessages[i], strError))
        {
            Result.m_strError = std::move(strError);
            return Result;
        }
        Result.m_Progress.m_nMessagesSent = i + 1;
        Result.m_Progress.m_nScalesSent = ScalesWithin(i + 1);
        if (fnProgress)
            fnProgress(Result.m_Progress);
        // The pause keeps a synthesizer behind a cable from being flooded; a
        // cancel ends it, since the message itself is already out whole.
        const std::chrono::microseconds Pause = m_Pacing.PauseAfter(m_vMessages[i].size());
        if (Pause.count() > 0)
        {
            std::unique_lock<std::mutex> Lock(m_Mutex);
            m_Wake.wait_for(Lock, Pause, [this] { return m_bCancelled; });
        }
    }
    Result.m_bOk = true;
    return Result;
}
} // namespace quenbar::mts
