/*
 * Sends MIDI tuning messages from a worker thread started in the constructor, so callers do not
 * wait on the port. Callers queue batches under m_Mutex, and Run takes them one at a time and
 * sends each under m_OutputMutex, reporting a failure or the batch's done text through m_fnReport
 * on the worker thread. m_bBusy and m_Idle let Open and Close drop what is queued and wait for the
 * batch in flight before touching the port. SendWholeList must come before SendChanges, since it
 * records the message kind and frequencies that SendChanges compares against.
 */
#include "app/scalewindow/CLiveTuningSender.h"

#include <utility>

#include <QString>

#include "app/midichoices/MidiMessageKinds.h"

namespace quenbar
{
CLiveTuningSender::CLiveTuningSender(FnReport fnReport, std::string strClientName)
    : m_fnReport(std::move(fnReport)), m_Output(std::move(strClientName))
{
    // Started in the body, after every member Run uses has been constructed.
    m_Thread = std::thread([this] { Run(); });
}

CLiveTuningSender::~CLiveTuningSender()
{
    {
        const std::lock_guard<std::mutex> Lock(m_Mutex);
        m_bStop = true;
        // What was not sent yet would only arrive after the window is gone.
        m_Queue.clear();
    }
    // m_Wake lets Run return, and m_Idle frees any caller in WaitUntilSent, whose condition also
    // holds on stop; the join comes before any member is destroyed.
    m_Wake.notify_all();
    m_Idle.notify_all();
    m_Thread.join();
}

std::vector<midi::CMidiPortInfo> CLiveTuningSender::ListPorts()
{
    const std::lock_guard<std::mutex> Lock(m_OutputMutex);
    return m_Output.ListPorts();
}

bool CLiveTuningSender::Open(const midi::CMidiPortInfo& Port, std::string& strError)
{
    // Waits before locking m_OutputMutex, because Run needs that lock to finish the batch in
    // flight; nothing queued for the old port reaches the new one.
    DropQueuedAndWait();
    const std::lock_guard<std::mutex> Lock(m_OutputMutex);
    m_Output.Close();
    return m_Output.Open(Port, strError);
}

void CLiveTuningSender::Close()
{
    DropQueuedAndWait();
    const std::lock_guard<std::mutex> Lock(m_OutputMutex);
    m_Output.Close();
}

bool CLiveTuningSender::IsOpen()
{
    const std::lock_guard<std::mutex> Lock(m_OutputMutex);
    return m_Output.IsOpen();
}

bool CLiveTuningSender::SendWholeList(const std::list<CScaleDataset>& lstScales,
                                      mts::EMessageKind eKind, const std::string& strPort,
                                      std::string& strError)
{
    const mts::CPlanOptions Options = ListPlanOptions(eKind, lstScales.size());
    const mts::CTuningPlan Plan = mts::CTuningPlan::ForList(lstScales, Options);
    if (!Plan.m_bOk)
    {
        strError = Plan.m_strError;
        return false;
    }
    // Kept only when the plan is made, so a failed plan leaves the last list as the base for
    // SendChanges.
    m_eKind = Options.m_eKind;
    m_vSentFreq = mts::ListFrequencies(lstScales);
    std::vector<mts::CMidiMessage> vAll = Plan.AllMessages();
    // Only the last message carries the done text, so it is reported once, after everything else
    // was sent.
    const std::string strDone =
        SentReport(Plan.m_vnScaleEnds.size(), vAll.size(), QString::fromStdString(strPort), m_eKind)
            .toStdString();
    // One message a batch, so that a port closed meanwhile waits for one
    // message only.
    for (std::size_t i = 0; i < vAll.size(); ++i)
        Post({std::move(vAll[i])}, i + 1 == vAll.size() ? strDone : std::string());
    return true;
}

void CLiveTuningSender::SendChanges(const std::list<CScaleDataset>& lstScales)
{
    const mts::CMessageResult Changes = mts::MakeLiveChangesAs(m_eKind, m_vSentFreq, lstScales);
    // Taken as the new base whether or not the changes are made, so the next call compares with
    // this list.
    m_vSentFreq = mts::ListFrequencies(lstScales);
    if (!Changes.m_bOk)
    {
        if (m_fnReport)
            m_fnReport(Changes.m_strError);
        return;
    }
    Post(Changes.m_lstMessages);
}

void CLiveTuningSender::Post(std::vector<midi::CMidiBytes> vMessages, std::string strDone)
{
    // An empty batch is never queued, so no changes means nothing is sent or reported.
    if (vMessages.empty())
        return;
    {
        const std::lock_guard<std::mutex> Lock(m_Mutex);
        m_Queue.push_back({std::move(vMessages), std::move(strDone)});
    }
    m_Wake.notify_one();
}

void CLiveTuningSender::DropQueuedAndWait()
{
    {
        const std::lock_guard<std::mutex> Lock(m_Mutex);
        m_Queue.clear();
    }
    WaitUntilSent();
}

void CLiveTuningSender::WaitUntilSent()
{
    std::unique_lock<std::mutex> Lock(m_Mutex);
    // Returns once the queue is empty and no batch is being sent, or on stop.
    m_Idle.wait(Lock, [this] { return m_bStop || (m_Queue.empty() && !m_bBusy); });
}

void CLiveTuningSender::Run()
{
    for (;;)
    {
        CBatch Batch;
        {
            std::unique_lock<std::mutex> Lock(m_Mutex);
            // Each pass starts by marking the thread idle, which frees waiters after every batch.
            m_bBusy = false;
            m_Idle.notify_all();
            m_Wake.wait(Lock, [this] { return m_bStop || !m_Queue.empty(); });
            if (m_bStop)
                return;
            Batch = std::move(m_Queue.front());
            m_Queue.pop_front();
            m_bBusy = true;
        }
        std::string strError;
        bool bSent = false;
        {
            // Only the port lock is held while sending, so Post can queue meanwhile.
            const std::lock_guard<std::mutex> Lock(m_OutputMutex);
            bSent = m_Output.IsOpen() && m_Output.Send(Batch.m_vMessages, strError);
            // A closed port replaces whatever Send said with this text.
            if (!m_Output.IsOpen())
                strError = "No MIDI port is open.";
        }
        if (!bSent && m_fnReport)
            m_fnReport(strError);
        else if (bSent && !Batch.m_strDone.empty() && m_fnReport)
            m_fnReport(Batch.m_strDone);
    }
}
} // namespace quenbar
