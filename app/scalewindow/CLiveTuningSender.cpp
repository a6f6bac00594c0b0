#include "app/scalewindow/CLiveTuningSender.h"

#include <utility>

namespace quenbar
{
CLiveTuningSender::CLiveTuningSender(FnFailed fnFailed, std::string strClientName)
    : m_fnFailed(std::move(fnFailed)), m_Output(std::move(strClientName))
{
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
    WaitUntilSent();
    const std::lock_guard<std::mutex> Lock(m_OutputMutex);
    m_Output.Close();
    return m_Output.Open(Port, strError);
}

void CLiveTuningSender::Close()
{
    WaitUntilSent();
    const std::lock_guard<std::mutex> Lock(m_OutputMutex);
    m_Output.Close();
}

bool CLiveTuningSender::IsOpen()
{
    const std::lock_guard<std::mutex> Lock(m_OutputMutex);
    return m_Output.IsOpen();
}

void CLiveTuningSender::Post(std::vector<midi::CMidiBytes> vMessages)
{
    if (vMessages.empty())
        return;
    {
        const std::lock_guard<std::mutex> Lock(m_Mutex);
        m_Queue.push_back(std::move(vMessages));
    }
    m_Wake.notify_one();
}

void CLiveTuningSender::WaitUntilSent()
{
    std::unique_lock<std::mutex> Lock(m_Mutex);
    m_Idle.wait(Lock, [this] { return m_bStop || (m_Queue.empty() && !m_bBusy); });
}

void CLiveTuningSender::Run()
{
    for (;;)
    {
        std::vector<midi::CMidiBytes> vBatch;
        {
            std::unique_lock<std::mutex> Lock(m_Mutex);
            m_bBusy = false;
            m_Idle.notify_all();
            m_Wake.wait(Lock, [this] { return m_bStop || !m_Queue.empty(); });
            if (m_bStop)
                return;
            vBatch = std::move(m_Queue.front());
            m_Queue.pop_front();
            m_bBusy = true;
        }
        std::string strError;
        bool bSent = false;
        {
            const std::lock_guard<std::mutex> Lock(m_OutputMutex);
            bSent = m_Output.IsOpen() && m_Output.Send(vBatch, strError);
            if (!m_Output.IsOpen())
                strError = "No MIDI port is open.";
        }
        if (!bSent && m_fnFailed)
            m_fnFailed(strError);
    }
}
} // namespace quenbar
