#pragma once
// Sends the tuning messages of the list and of each change to a MIDI port
// from a thread of its own, one batch after another, so that the paced
// sending of a cable never holds up the window. The whole list goes first, in
// the kind of message chosen for sending, so that the synthesizer holds every
// key of every scale as the list has it; each change after it sends what
// changed in the same kind. What went out and what failed are reported
// through the callback, on the sending thread.

#include <condition_variable>
#include <deque>
#include <functional>
#include <list>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "midi/CMidiOutput.h"
#include "midi/CMidiPortInfo.h"
#include "mts/LiveTuningChanges.h"

namespace quenbar
{
class CLiveTuningSender
{
public:
    /// fnReport gets what went out, or why a batch could not be sent, on the
    /// sending thread.
    using FnReport = std::function<void(const std::string& strText)>;

    explicit CLiveTuningSender(FnReport fnReport, std::string strClientName = "Quenbar live");
    ~CLiveTuningSender();
    CLiveTuningSender(const CLiveTuningSender&) = delete;
    CLiveTuningSender& operator=(const CLiveTuningSender&) = delete;

    /// The output ports of every MIDI system that runs here.
    std::vector<midi::CMidiPortInfo> ListPorts();
    /// Opens a port of the last list once the message under way is out;
    /// messages still queued for the port before are dropped. False with
    /// strError.
    bool Open(const midi::CMidiPortInfo& Port, std::string& strError);
    /// Closes the port once the message under way is out, dropping the rest.
    void Close();
    bool IsOpen();
    /// Queues every key of every scale of the list, as "Send to MIDI port"
    /// sends it in eKind with the channel selects, one message a batch; the
    /// report names the scales and messages once the last one is out.
    /// strPort names the port in it. Keeps the kind and the keys for
    /// SendChanges. False with strError when the list cannot go in eKind.
    bool SendWholeList(const std::list<CScaleDataset>& lstScales, mts::EMessageKind eKind,
                       const std::string& strPort, std::string& strError);
    /// Queues what changed since the list or the last change was queued, in
    /// the kind of the whole list; a change the kind cannot carry is reported.
    void SendChanges(const std::list<CScaleDataset>& lstScales);
    /// Queues the messages of one change; returns at once. strDone is
    /// reported once they are out.
    void Post(std::vector<midi::CMidiBytes> vMessages, std::string strDone = {});
    /// Waits until every queued batch is sent (for tests and for closing).
    void WaitUntilSent();

private:
    struct CBatch
    {
        std::vector<midi::CMidiBytes> m_vMessages;
        std::string m_strDone;
    };

    void Run();
    void DropQueuedAndWait();

    FnReport m_fnReport;
    midi::CMidiOutput m_Output;
    /// The kind and keys last queued, for SendChanges.
    mts::EMessageKind m_eKind = mts::EMessageKind::NOTES;
    mts::ListKeyFrequencies m_vSentFreq;
    // Guards the queue and the output: the thread holds it only to take a
    // batch and while the output sends it.
    std::mutex m_Mutex;
    std::mutex m_OutputMutex;
    std::condition_variable m_Wake;
    std::condition_variable m_Idle;
    std::deque<CBatch> m_Queue;
    bool m_bBusy = false;
    bool m_bStop = false;
    std::thread m_Thread;
};
} // namespace quenbar
