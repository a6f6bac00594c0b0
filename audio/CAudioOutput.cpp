#include "audio/CAudioOutput.h"

#include <algorithm>
#include <utility>
#include <vector>

#include <rtaudio/RtAudio.h>

#include "sound/CSynthEngine.h"

namespace quenbar
{
namespace
{
// RtAudio reports stream errors from its own threads; with this callback set
// it stops the stream instead of throwing there, and IsRunning sees the stop.
void IgnoreStreamError(RtAudioError::Type, const std::string&) {}

unsigned PickRate(const RtAudio::DeviceInfo& Info)
{
    const std::vector<unsigned>& Rates = Info.sampleRates;
    if (Rates.empty() ||
        std::find(Rates.begin(), Rates.end(), CAudioOutput::PREFERRED_RATE) != Rates.end())
        return CAudioOutput::PREFERRED_RATE;
    if (Info.preferredSampleRate != 0)
        return Info.preferredSampleRate;
    return Rates.back();
}
} // namespace

CAudioOutput::CAudioOutput(CSynthEngine& Engine, EBackend eBackend, std::string strClientName)
    : m_Engine(Engine), m_eBackend(eBackend), m_strClientName(std::move(strClientName))
{
}

CAudioOutput::~CAudioOutput()
{
    Close();
}

int CAudioOutput::Callback(void* pOutput, void*, unsigned nFrames, double, unsigned, void* pUser)
{
    auto* pThis = static_cast<CAudioOutput*>(pUser);
    auto* pOut = static_cast<float*>(pOutput);
    // Render mono into the front of the buffer, then spread it over the
    // channels from the back so that nothing is overwritten before it is read.
    pThis->m_Engine.Render(pOut, nFrames);
    const unsigned nChannels = pThis->m_nChannels;
    if (nChannels > 1)
    {
        for (unsigned i = nFrames; i-- > 0;)
        {
            const float fSample = pOut[i];
            for (unsigned c = 0; c < nChannels; ++c)
                pOut[i * nChannels + c] = fSample;
        }
    }
    pThis->m_nBuffers.fetch_add(1, std::memory_order_relaxed);
    return 0;
}

void CAudioOutput::Fail(std::string strDetail)
{
    Close();
    m_strStatus = NO_AUDIO_OUTPUT;
    m_strDetail = std::move(strDetail);
}

void CAudioOutput::Close()
{
    if (!m_pAudio)
        return;
    try
    {
        if (m_pAudio->isStreamOpen())
            m_pAudio->closeStream();
    }
    catch (const RtAudioError& Error)
    {
        m_strDetail = Error.getMessage();
    }
    m_pAudio.reset();
}

bool CAudioOutput::Start()
{
    if (IsRunning())
        return true;
    Close();
    try
    {
        m_pAudio = std::make_unique<RtAudio>(m_eBackend == EBackend::Jack ? RtAudio::UNIX_JACK
                                                                          : RtAudio::UNSPECIFIED);
        m_pAudio->showWarnings(false);
        if (m_pAudio->getDeviceCount() == 0)
        {
            Fail("no output device");
            return false;
        }
        const unsigned nDevice = m_pAudio->getDefaultOutputDevice();
        const RtAudio::DeviceInfo Info = m_pAudio->getDeviceInfo(nDevice);
        if (!Info.probed || Info.outputChannels == 0)
        {
            Fail("the default device has no output");
            return false;
        }
        RtAudio::StreamParameters Parameters;
        Parameters.deviceId = nDevice;
        Parameters.nChannels = std::min(2u, Info.outputChannels);
        RtAudio::StreamOptions Options;
        Options.streamName = m_strClientName;
        unsigned nFrames = MAX_BUFFER_FRAMES;
        const unsigned nRate = PickRate(Info);
        // No render thread runs now: the engine may be reset from here.
        m_Engine.Reset(nRate);
        m_nChannels = Parameters.nChannels;
        m_pAudio->openStream(&Parameters, nullptr, RTAUDIO_FLOAT32, nRate, &nFrames,
                             &CAudioOutput::Callback, this, &Options, &IgnoreStreamError);
        if (!m_pAudio->isStreamOpen())
        {
            Fail("the output device did not open");
            return false;
        }
        m_nRate = m_pAudio->getStreamSampleRate();
        m_nBufferFrames = nFrames;
        if (m_nRate != nRate)
        {
            // The device runs at another rate than asked; render at its rate.
            m_pAudio->closeStream();
            m_Engine.Reset(m_nRate);
            nFrames = MAX_BUFFER_FRAMES;
            m_pAudio->openStream(&Parameters, nullptr, RTAUDIO_FLOAT32, m_nRate, &nFrames,
                                 &CAudioOutput::Callback, this, &Options, &IgnoreStreamError);
            m_nBufferFrames = nFrames;
        }
        m_pAudio->startStream();
        if (!m_pAudio->isStreamRunning())
        {
            Fail("the output stream did not start");
            return false;
        }
    }
    catch (const RtAudioError& Error)
    {
        Fail(Error.getMessage());
        return false;
    }
    m_strStatus.clear();
    m_strDetail.clear();
    return true;
}

void CAudioOutput::Stop()
{
    Close();
    m_strStatus.clear();
}

bool CAudioOutput::IsRunning()
{
    if (!m_pAudio)
        return false;
    // A JACK server that shuts down makes RtAudio close the stream on a thread
    // of its own, which marks it closed last; a stream error stops it.
    if (m_pAudio->isStreamOpen() && m_pAudio->isStreamRunning())
        return true;
    Fail("the audio server or device went away");
    return false;
}
} // namespace quenbar
