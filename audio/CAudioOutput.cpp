/*
 * Opens an audio output on demand and renders the synth engine's mono signal to every output
 * channel. Start chooses JACK through jack::CJackClient when that backend is asked for or a JACK
 * server runs, and RtAudio otherwise. It calls PrepareEngine with the stream's rate before any
 * render callback can run. Fail and Close share the teardown: Close drops the JACK client and
 * ports and closes any RtAudio stream, and Fail then records NO_AUDIO_OUTPUT with its reason.
 * IsRunning is where a lost server or device is noticed after the fact.
 */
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

// Picks PREFERRED_RATE when the device lists it or lists no rates. Otherwise it uses the device's
// own preferred rate, and last of all the last listed rate. A device listing 44100 and 96000 with
// no preferred rate gets 96000.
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

int CAudioOutput::JackProcess(unsigned nFrames, void* pUser)
{
    auto* pThis = static_cast<CAudioOutput*>(pUser);
    // The engine renders once into the first port's buffer; the other ports get copies, so every
    // channel carries the same mono signal.
    auto* pFirst = static_cast<float*>(jack_port_get_buffer(pThis->m_vpJackPorts[0], nFrames));
    pThis->m_Engine.Render(pFirst, nFrames);
    for (std::size_t c = 1; c < pThis->m_vpJackPorts.size(); ++c)
    {
        auto* pOut = static_cast<float*>(jack_port_get_buffer(pThis->m_vpJackPorts[c], nFrames));
        std::copy(pFirst, pFirst + nFrames, pOut);
    }
    pThis->m_nBuffers.fetch_add(1, std::memory_order_relaxed);
    return 0;
}

// RtAudio hands one interleaved buffer of nFrames times m_nChannels floats.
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
        // For example, with 3 frames and 2 channels, frame 2 goes to 4 and 5, frame 1 to 2 and 3
        // (index 2 was already read), and frame 0 to 0 and 1.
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

// Close runs first, so a message it records is replaced by strDetail.
void CAudioOutput::Fail(std::string strDetail)
{
    Close();
    m_strStatus = NO_AUDIO_OUTPUT;
    m_strDetail = std::move(strDetail);
}

void CAudioOutput::Close()
{
    // Abandoned rather than closed when its server went away.
    m_pJack.reset();
    m_vpJackPorts.clear();
    if (!m_pAudio)
        return;
    try
    {
        if (m_pAudio->isStreamOpen())
            m_pAudio->closeStream();
    }
    catch (const RtAudioError& Error)
    {
        // A failure while closing is kept as the detail; the RtAudio object is still released
        // below.
        m_strDetail = Error.getMessage();
    }
    m_pAudio.reset();
}

bool CAudioOutput::Start(EWaiting eWaiting)
{
    // A playing output is left alone. Anything else, such as a stream that stopped by itself, is
    // torn down before a new attempt.
    if (IsRunning())
        return true;
    Close();
    m_eWaiting = eWaiting;
    const bool bStarted = m_eBackend == EBackend::Jack || jack::CJackClient::ServerRunning()
                              ? StartJack()
                              : StartRtAudio();
    if (!bStarted)
        return false;
    // The status clears only on success; a failed attempt keeps NO_AUDIO_OUTPUT that Fail set.
    m_strStatus.clear();
    m_strDetail.clear();
    return true;
}

bool CAudioOutput::StartJack()
{
    // The client stays local until everything has worked, so any failure path drops it. Fail's
    // Close also empties the ports registered so far.
    auto pJack = std::make_unique<jack::CJackClient>();
    std::string strError;
    if (!pJack->Open(m_strClientName, &CAudioOutput::JackProcess, this, strError))
    {
        Fail(strError);
        return false;
    }
    for (const char* pszPort : {"out_1", "out_2"})
    {
        jack_port_t* pPort = jack_port_register(pJack->Handle(), pszPort, JACK_DEFAULT_AUDIO_TYPE,
                                                JackPortIsOutput, 0);
        if (pPort == nullptr)
        {
            Fail("the JACK server refused an output port");
            return false;
        }
        m_vpJackPorts.push_back(pPort);
    }
    m_nRate = jack_get_sample_rate(pJack->Handle());
    m_nBufferFrames = jack_get_buffer_size(pJack->Handle());
    m_nChannels = static_cast<unsigned>(m_vpJackPorts.size());
    // The engine is prepared before Activate, because the process callback may run as soon as the
    // client is active.
    PrepareEngine(m_nRate);
    if (!pJack->Activate(strError))
    {
        Fail(strError);
        return false;
    }
    // Heard through the first playback ports, as every JACK player is.
    const std::vector<std::string> vstrPlayback =
        pJack->Ports(JACK_DEFAULT_AUDIO_TYPE, JackPortIsPhysical | JackPortIsInput);
    // Only as many connections as both sides have ports for: a single playback port gets out_1
    // only.
    for (std::size_t c = 0; c < std::min(vstrPlayback.size(), m_vpJackPorts.size()); ++c)
        jack_connect(pJack->Handle(), jack_port_name(m_vpJackPorts[c]), vstrPlayback[c].c_str());
    m_pJack = std::move(pJack);
    return true;
}

bool CAudioOutput::StartRtAudio()
{
    try
    {
        // The first audio system other than JACK that has an output device.
        std::vector<RtAudio::Api> vApis;
        RtAudio::getCompiledApi(vApis);
        for (RtAudio::Api eApi : vApis)
        {
            // JACK is skipped because JACK is played through m_pJack instead.
            if (eApi == RtAudio::UNIX_JACK || eApi == RtAudio::RTAUDIO_DUMMY)
                continue;
            m_pAudio = std::make_unique<RtAudio>(eApi);
            m_pAudio->showWarnings(false);
            if (m_pAudio->getDeviceCount() > 0)
                break;
            m_pAudio.reset();
        }
        if (!m_pAudio)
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
        // At most two channels are opened, even on a device with more outputs.
        Parameters.nChannels = std::min(2u, Info.outputChannels);
        RtAudio::StreamOptions Options;
        Options.streamName = m_strClientName;
        unsigned nFrames = MAX_BUFFER_FRAMES;
        const unsigned nRate = PickRate(Info);
        PrepareEngine(nRate);
        // Set before the stream opens, because the callback reads it to spread each frame.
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
        // The engine was prepared for nRate, so the stream is opened again with the engine
        // prepared for the rate the device runs at.
        if (m_nRate != nRate)
        {
            // The device runs at another rate than asked; render at its rate.
            m_pAudio->closeStream();
            PrepareEngine(m_nRate);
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
    return true;
}

void CAudioOutput::PrepareEngine(unsigned nRate)
{
    // No render thread runs now: the engine may be reset from here.
    if (m_eWaiting == EWaiting::Drop)
        m_Engine.Reset(nRate);
    else
        m_Engine.PrepareStream(nRate);
}

void CAudioOutput::Stop()
{
    Close();
    // The status clears, so a stop that was asked for is not reported as a missing output; the
    // detail stays.
    m_strStatus.clear();
}

bool CAudioOutput::IsRunning()
{
    // With JACK, the client's own report on the server decides.
    if (m_pJack)
    {
        if (!m_pJack->ServerGone())
            return true;
        Fail("the JACK server went away: " + m_pJack->ShutdownReason());
        return false;
    }
    if (!m_pAudio)
        return false;
    // A stream error stops the stream.
    if (m_pAudio->isStreamOpen() && m_pAudio->isStreamRunning())
        return true;
    Fail("the audio server or device went away");
    return false;
}
} // namespace quenbar
