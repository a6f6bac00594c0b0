/*
 * Records the summed audio of chosen output ports into a fixed buffer. Open first opens a client
 * without a callback only to find the source's ports, closes it, then OpenPorts opens the real
 * client with Process. Process runs on the JACK thread: it sums every input port into the buffer
 * at the write count and notes the frames where the frame clock jumped. The test thread reads
 * through Frames and Recording and empties the recording through a two-flag handshake in Restart.
 * Once the buffer is full, further frames are dropped.
 */
#include "CJackRecorder.h"

#include <algorithm>
#include <thread>

#include "CJackServerFixture.h"

namespace quenbar::test
{
// The whole buffer is allocated here, so Process never allocates.
CJackRecorder::CJackRecorder(std::size_t nMaxFrames) : m_vfSamples(nMaxFrames, 0.0f) {}

bool CJackRecorder::Open(const std::string& strName, const std::string& strSourceClient,
                         std::size_t nPorts, double dSeconds)
{
    if (!m_Client.Open(strName, nullptr, nullptr, m_strError))
        return false;
    std::vector<std::string> vstrSources;
    const std::string strPrefix = strSourceClient + ":";
    // The result of the wait is not used; the size check below decides. Ports are taken in the
    // order Ports returns them, up to nPorts.
    WaitUntil(
        [&]
        {
            vstrSources.clear();
            for (const std::string& strPort :
                 m_Client.Ports(JACK_DEFAULT_AUDIO_TYPE, JackPortIsOutput))
                if (strPort.rfind(strPrefix, 0) == 0 && vstrSources.size() < nPorts)
                    vstrSources.push_back(strPort);
            return vstrSources.size() == nPorts;
        },
        dSeconds);
    // The probe client is closed whether or not the ports were found.
    m_Client.Close();
    if (vstrSources.size() != nPorts)
    {
        m_strError = "no " + std::to_string(nPorts) + " audio output port(s) of " + strSourceClient;
        return false;
    }
    return OpenPorts(strName, vstrSources);
}

bool CJackRecorder::OpenPorts(const std::string& strName,
                              const std::vector<std::string>& vstrSources)
{
    if (!m_Client.Open(strName, &CJackRecorder::Process, this, m_strError))
    {
        m_strError = "the recorder found no JACK server: " + m_strError;
        return false;
    }
    for (std::size_t i = 0; i < vstrSources.size(); ++i)
    {
        // Inputs are named in_1, in_2 and so on, one per source.
        jack_port_t* pPort =
            jack_port_register(m_Client.Handle(), ("in_" + std::to_string(i + 1)).c_str(),
                               JACK_DEFAULT_AUDIO_TYPE, JackPortIsInput, 0);
        if (pPort == nullptr)
        {
            m_strError = "the recorder could not register its ports";
            return false;
        }
        m_vpPorts.push_back(pPort);
    }
    // The buffer size is kept so that a recording can be split at buffer starts.
    m_nBufferFrames.store(jack_get_buffer_size(m_Client.Handle()));
    if (!m_Client.Activate(m_strError))
        return false;
    // JACK connects ports only for an active client, so the connections come after Activate.
    for (std::size_t i = 0; i < vstrSources.size(); ++i)
    {
        if (jack_connect(m_Client.Handle(), vstrSources[i].c_str(), jack_port_name(m_vpPorts[i])) !=
            0)
        {
            m_strError = "the recorder could not connect to " + vstrSources[i];
            return false;
        }
    }
    return true;
}

int CJackRecorder::Process(jack_nframes_t nFrames, void* pUser)
{
    auto* pThis = static_cast<CJackRecorder*>(pUser);
    std::size_t nWritten = pThis->m_nWritten.load(std::memory_order_relaxed);
    // The exchange clears the request, so it is acted on in exactly one cycle; forgetting the
    // clock keeps that cycle from counting as a break.
    if (pThis->m_bRestart.exchange(false))
    {
        nWritten = 0;
        pThis->m_nBreaks.store(0);
        pThis->m_bClockKnown = false;
        pThis->m_bRestarted.store(true);
    }
    // A frame clock that does not go on from the last cycle: cycles were missed.
    const jack_nframes_t nFrame = jack_last_frame_time(pThis->m_Client.Handle());
    // For example, a cycle at frame 1000 with 256 frames expects the next at 1256; if 1768
    // arrives, a break is noted at the current write count. Breaks past MAX_BREAKS are not kept.
    if (pThis->m_bClockKnown && nFrame != pThis->m_nNextFrame)
    {
        const std::size_t nBreaks = pThis->m_nBreaks.load(std::memory_order_relaxed);
        if (nBreaks < MAX_BREAKS)
        {
            pThis->m_vnBreaks[nBreaks] = nWritten;
            pThis->m_nBreaks.store(nBreaks + 1, std::memory_order_release);
        }
    }
    pThis->m_nNextFrame = nFrame + nFrames;
    pThis->m_bClockKnown = true;

    // The min keeps the subtraction from wrapping; once the buffer is full, nTake is 0.
    const std::size_t nRoom =
        pThis->m_vfSamples.size() - std::min(nWritten, pThis->m_vfSamples.size());
    const std::size_t nTake = std::min<std::size_t>(nFrames, nRoom);
    float* pOut = pThis->m_vfSamples.data() + nWritten;
    // The stretch is zeroed first because every port is added onto it.
    std::fill(pOut, pOut + nTake, 0.0f);
    for (jack_port_t* pPort : pThis->m_vpPorts)
    {
        const auto* pIn = static_cast<const float*>(jack_port_get_buffer(pPort, nFrames));
        for (std::size_t i = 0; i < nTake; ++i)
            pOut[i] += pIn[i];
    }
    // The release store makes the samples visible before the new count.
    pThis->m_nWritten.store(nWritten + nTake, std::memory_order_release);
    return 0;
}

void CJackRecorder::Restart()
{
    // The done flag is cleared before the request is set, so a stale true from an earlier restart
    // cannot end the wait.
    m_bRestarted.store(false);
    m_bRestart.store(true);
    // Done once the process function has seen it.
    WaitUntil([this] { return m_bRestarted.load() || m_Client.ServerGone(); }, 30.0);
}

CRecording CJackRecorder::Recording() const
{
    CRecording Recording;
    // Pairs with the release stores in Process; only the first nWritten samples are copied.
    const std::size_t nWritten = m_nWritten.load(std::memory_order_acquire);
    Recording.m_vfSamples.assign(m_vfSamples.begin(),
                                 m_vfSamples.begin() + static_cast<std::ptrdiff_t>(nWritten));
    const std::size_t nBreaks = m_nBreaks.load(std::memory_order_acquire);
    Recording.m_vnBreaks.assign(m_vnBreaks.begin(),
                                m_vnBreaks.begin() + static_cast<std::ptrdiff_t>(nBreaks));
    Recording.m_nBufferFrames = m_nBufferFrames.load();
    Recording.m_dRate = SampleRate();
    return Recording;
}

bool CJackRecorder::WaitForWholeStretch(std::size_t nFrom, std::size_t nLength,
                                        double dSeconds) const
{
    // Looked at again each tenth of a second of sound, not at every poll.
    std::size_t nLooked = 0;
    return WaitUntil(
               [&]
               {
                   const std::size_t nFrames = Frames();
                   // The stretches are computed again only after another hundredth of the
                   // capacity, e.g. every 4800 frames for 480000, or once the buffer is full.
                   if (nFrames < nFrom + nLength || (nFrames < nLooked + m_vfSamples.size() / 100 &&
                                                     nFrames < m_vfSamples.size()))
                       return false;
                   nLooked = nFrames;
                   // A full buffer also ends the wait, so the final check decides the result.
                   return Recording().WholeStretch(nFrom, nLength).second != 0 ||
                          nFrames >= m_vfSamples.size();
               },
               dSeconds) &&
           Recording().WholeStretch(nFrom, nLength).second != 0;
}

double CJackRecorder::SampleRate() const
{
    // 0 when the client is closed or its server has gone.
    return m_Client.IsOpen() && !m_Client.ServerGone() ? jack_get_sample_rate(m_Client.Handle())
                                                       : 0.0;
}
} // namespace quenbar::test
