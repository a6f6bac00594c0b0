#pragma once
// Sends the tuning messages of each change to a MIDI port from a thread of
// its own, one batch after another, so that the paced sending of a cable
// never holds up the window. A batch that fails is reported through the
// callback, on the sending thread.

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "midi/CMidiOutput.h"
#include "midi/CMidiPortInfo.h"

namespace quenbar
{
class CLiveTuningSender
{
public:
    /// fnFailed gets the reason a batch could not be sent, on the sending thread.
    using FnFailed = std::function<void(const std::string& strError)>;

    explicit CLiveTuningSender(FnFailed fnFailed, std::string strClientName = "Quenbar live");
    ~CLiveTuningSender();
    CLiveTuningSender(const CLiveTuningSender&) = delete;
    CLiveTuningSender& operator=(const CLiveTuningSender&) = delete;

    /// The output ports of every MIDI system that runs here.
    std::vector<midi::CMidiPortInfo> ListPorts();
    /// Opens a port of the last list after the batches before it are sent;
    /// false with strError.
    bool Open(const midi::CMidiPortInfo& Port, std::string& strError);
    void Close();
    bool IsOpen();
    /// Queues the messages of one change; returns at once.
    void Post(std::vector<midi::CMidiBytes> vMessages);
    /// Waits until every queued batch is sent (for tests and for closing).
    void WaitUntilSent();

private:
    void Run();

    FnFailed m_fnFailed;
    midi::CMidiOutput m_Output;
    // Guards the queue and the output: the thread holds it only to take a
    // batch and while the output sends it.
    std::mutex m_Mutex;
    std::mutex m_OutputMutex;
    std::condition_variable m_Wake;
    std::condition_variable m_Idle;
    std::deque<std::vector<midi::CMidiBytes>> m_Queue;
    bool m_bBusy = false;
    bool m_bStop = false;
    std::thread m_Thread;
};
} // namespace quenbar
