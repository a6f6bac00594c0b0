#include "app/scaleviews/CScalePlayer.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <system_error>
#include <thread>
#include <utility>

#include "audio/CAudioOutput.h"
#include "midi/CMidiInput.h"
#include "sound/CSynthEngine.h"
#include "sound/ScaleChannelTables.h"

namespace quenbar
{
namespace
{
// The run goes up from the low note to the high one and back down.
constexpr int RUN_LENGTH = 2 * (CScalePlayer::SCALE_RUN_HIGH - CScalePlayer::SCALE_RUN_LOW) + 1;

int RunNote(int nStep)
{
    const int nSpan = CScalePlayer::SCALE_RUN_HIGH - CScalePlayer::SCALE_RUN_LOW;
    return CScalePlayer::SCALE_RUN_LOW + (nStep <= nSpan ? nStep : 2 * nSpan - nStep);
}

// How often a running output is checked for a device or server gone away.
constexpr int WATCH_MS = 500;

// The opening threads of every player still running. Never destroyed: a
// thread that outlives the wait at the program's end may still count down.
class COpeningThreads
{
public:
    void Started()
    {
        const std::lock_guard<std::mutex> Lock(m_Mutex);
        ++m_nRunning;
    }
    void Ended()
    {
        {
            const std::lock_guard<std::mutex> Lock(m_Mutex);
            --m_nRunning;
        }
        m_AllEnded.notify_all();
    }
    bool WaitForAll(int nLimitMs)
    {
        std::unique_lock<std::mutex> Lock(m_Mutex);
        return m_AllEnded.wait_for(Lock, std::chrono::milliseconds(nLimitMs),
                                   [this] { return m_nRunning == 0; });
    }

private:
    std::mutex m_Mutex;
    std::condition_variable m_AllEnded;
    int m_nRunning = 0;
};

COpeningThreads& OpeningThreads()
{
    static COpeningThreads* s_pThreads = new COpeningThreads;
    return *s_pThreads;
}
} // namespace

// An output being opened, shared by the player and the thread that opens it.
// The player may let go of it before it is open (it was closed, or switched to
// another audio system); the thread then closes what it opened itself.
class CScalePlayer::COpening
{
public:
    COpening(CScalePlayer& Player, std::unique_ptr<CAudioOutput> pOutput)
        : m_pEngine(Player.m_pEngine), m_pOutput(std::move(pOutput)), m_pPlayer(&Player)
    {
    }

    // Declared first: the output renders the engine, so it ends first.
    std::shared_ptr<CSynthEngine> m_pEngine;
    std::unique_ptr<CAudioOutput> m_pOutput;
    std::mutex m_Mutex;
    // Under the mutex: null once the player is gone.
    CScalePlayer* m_pPlayer;
    // Under the mutex: false once the player wants another output.
    bool m_bWanted = true;
    // Under the mutex: the thread is done with the output, which plays or not.
    bool m_bEnded = false;
    bool m_bStarted = false;
};

CScalePlayer::CScalePlayer(QObject* pParent, EAudio eAudio, const QString& strClientName)
    : QObject(pParent), m_strClientName(strClientName.toStdString()), m_eAudio(eAudio),
      m_pEngine(std::make_shared<CSynthEngine>())
{
    connect(this, &CScalePlayer::OpeningEnded, this, &CScalePlayer::TakeOpenedOutput,
            Qt::QueuedConnection);
    CSynthEngine* pEngine = m_pEngine.get();
    // A client name of its own, so that the audio client keeps the plain one.
    m_pMidi =
        std::make_unique<midi::CMidiInput>([pEngine](const unsigned char* pBytes, std::size_t nSize)
                                           { pEngine->ReceiveMidi(pBytes, nSize); },
                                           m_strClientName + " MIDI");
    m_WatchTimer.setInterval(WATCH_MS);
    connect(&m_WatchTimer, &QTimer::timeout, this, &CScalePlayer::CheckAudio);
    m_MidiWatchTimer.setInterval(WATCH_MS);
    connect(&m_MidiWatchTimer, &QTimer::timeout, this, &CScalePlayer::CheckMidiPort);
    m_RunTimer.setInterval(SCALE_RUN_STEP_MS);
    connect(&m_RunTimer, &QTimer::timeout, this, &CScalePlayer::RunStep);
}

CScalePlayer::~CScalePlayer()
{
    // The MIDI thread calls into the engine: it ends before the engine does.
    m_pMidi.reset();
    if (m_pOpening)
    {
        // A device slow to open is not waited for: the opening thread keeps
        // the engine and closes the output once it is open.
        bool bEnded = false;
        {
            const std::lock_guard<std::mutex> Lock(m_pOpening->m_Mutex);
            m_pOpening->m_pPlayer = nullptr;
            bEnded = m_pOpening->m_bEnded;
        }
        if (bEnded)
            m_pOpening->m_pOutput.reset();
    }
    m_pOutput.reset();
}

void CScalePlayer::UseAudio(EAudio eAudio)
{
    m_eAudio = eAudio;
    m_WatchTimer.stop();
    m_pOutput.reset();
    if (m_pOpening)
    {
        const std::lock_guard<std::mutex> Lock(m_pOpening->m_Mutex);
        m_pOpening->m_bWanted = false;
        m_bOpenAgain = false;
        m_vnKeysMeanwhile.clear();
    }
}

void CScalePlayer::SetScales(const std::list<CScaleDataset>& lstScales, const CScaleDataset* pShown)
{
    m_Tables = MakeChannelTables(lstScales, pShown);
    m_pEngine->SetTables(m_Tables);
    emit TablesChanged();
}

void CScalePlayer::SetStatus(const QString& strStatus)
{
    if (strStatus == m_strStatus)
        return;
    m_strStatus = strStatus;
    emit StatusChanged(m_strStatus);
}

void CScalePlayer::EnsureAudio()
{
    if (m_pOpening)
    {
        // The opening under way is let go of: another one follows it.
        const std::lock_guard<std::mutex> Lock(m_pOpening->m_Mutex);
        if (!m_pOpening->m_bWanted)
            m_bOpenAgain = true;
        return;
    }
    if (m_pOutput && m_pOutput->IsRunning())
        return;
    m_WatchTimer.stop();
    m_pOutput.reset();
    // Nothing renders now (no output plays, no other opening runs): what
    // waited in the engine since the last output is dropped here, so that
    // the output keeps only what is played from now on.
    m_pEngine->Reset(m_pEngine->SampleRate());
    StartOpening();
}

void CScalePlayer::StartOpening()
{
    m_bOpenAgain = false;
    m_vnKeysMeanwhile.clear();
    auto pOutput = std::make_unique<CAudioOutput>(
        *m_pEngine,
        m_eAudio == EAudio::Jack ? CAudioOutput::EBackend::Jack : CAudioOutput::EBackend::Any,
        m_strClientName);
    auto pOpening = std::make_shared<COpening>(*this, std::move(pOutput));
    try
    {
        // Never joined: all it shares with the player is pOpening, and a
        // thread taken off the processor after its last word would stall
        // the window that waited for it.
        OpeningThreads().Started();
        std::thread(
            [pThreadOpening = pOpening]() mutable
            {
                Open(pThreadOpening);
                // What the player let go of is closed before the count says so.
                pThreadOpening.reset();
                OpeningThreads().Ended();
            })
            .detach();
    }
    catch (const std::system_error&)
    {
        OpeningThreads().Ended();
        // No thread to be had: as if no device opened.
        SetStatus(QString::fromUtf8(CAudioOutput::NO_AUDIO_OUTPUT));
        return;
    }
    m_pOpening = std::move(pOpening);
}

bool CScalePlayer::WaitForOpenings(int nLimitMs)
{
    return OpeningThreads().WaitForAll(nLimitMs);
}

void CScalePlayer::Open(const std::shared_ptr<COpening>& pOpening)
{
    const bool bStarted = pOpening->m_pOutput->Start(CAudioOutput::EWaiting::Keep);
    bool bWanted = false;
    {
        const std::lock_guard<std::mutex> Lock(pOpening->m_Mutex);
        bWanted = pOpening->m_pPlayer != nullptr && pOpening->m_bWanted;
    }
    // Closed here, not on the window's thread, when nobody wants it any more.
    if (!bWanted)
        pOpening->m_pOutput.reset();
    const std::lock_guard<std::mutex> Lock(pOpening->m_Mutex);
    pOpening->m_bStarted = bStarted;
    pOpening->m_bEnded = true;
    // The player cannot go away while this holds the mutex; a queued signal
    // that is still waiting when it does is dropped with it.
    if (pOpening->m_pPlayer != nullptr)
        emit pOpening->m_pPlayer->OpeningEnded(QPrivateSignal());
}

void CScalePlayer::TakeOpenedOutput()
{
    if (!m_pOpening)
        return;
    bool bWanted = false;
    {
        const std::lock_guard<std::mutex> Lock(m_pOpening->m_Mutex);
        if (!m_pOpening->m_bEnded)
            return;
        bWanted = m_pOpening->m_bWanted;
    }
    const std::shared_ptr<COpening> pOpening = std::move(m_pOpening);
    if (!bWanted)
    {
        // Let go of by UseAudio, maybe after its thread looked: closed here.
        pOpening->m_pOutput.reset();
        if (m_bOpenAgain)
        {
            // The output let go of may have played and taken the keys
            // pressed since; they go to the next one again, and only they.
            m_pEngine->Reset(m_pEngine->SampleRate());
            for (int nKey : m_vnKeysMeanwhile)
                m_pEngine->NoteOn(EDITOR_CHANNEL, nKey, VELOCITY);
            StartOpening();
        }
        return;
    }
    if (pOpening->m_bStarted)
    {
        m_pOutput = std::move(pOpening->m_pOutput);
        SetStatus(QString());
        m_WatchTimer.start();
        return;
    }
    // Nothing plays what was played meanwhile.
    m_RunTimer.stop();
    m_nRunStep = -1;
    SetStatus(QString::fromStdString(pOpening->m_pOutput->Status()));
}

void CScalePlayer::CheckAudio()
{
    if (!m_pOutput || m_pOutput->IsRunning())
        return;
    m_WatchTimer.stop();
    m_RunTimer.stop();
    m_nRunStep = -1;
    SetStatus(QString::fromStdString(m_pOutput->Status()));
}

bool CScalePlayer::IsAudioRunning() const
{
    return m_pOutput && m_pOutput->IsRunning();
}

void CScalePlayer::NoteOn(int nKey)
{
    EnsureAudio();
    m_pEngine->NoteOn(EDITOR_CHANNEL, nKey, VELOCITY);
    if (m_bOpenAgain && std::find(m_vnKeysMeanwhile.begin(), m_vnKeysMeanwhile.end(), nKey) ==
                            m_vnKeysMeanwhile.end())
        m_vnKeysMeanwhile.push_back(nKey);
}

void CScalePlayer::NoteOff(int nKey)
{
    // Sent even without audio, so that no note is left held for later.
    m_pEngine->NoteOff(EDITOR_CHANNEL, nKey);
    std::erase(m_vnKeysMeanwhile, nKey);
}

void CScalePlayer::PlayNote(int nKey)
{
    EnsureAudio();
    m_pEngine->NoteOn(EDITOR_CHANNEL, nKey, VELOCITY);
    QTimer::singleShot(CLICKED_NOTE_MS, this, [this, nKey] { NoteOff(nKey); });
}

void CScalePlayer::PlayScale()
{
    EnsureAudio();
    if (m_nRunNote >= 0)
        NoteOff(m_nRunNote);
    m_nRunStep = 0;
    m_nRunNote = RunNote(0);
    m_pEngine->NoteOn(EDITOR_CHANNEL, m_nRunNote, VELOCITY);
    m_RunTimer.start();
}

void CScalePlayer::RunStep()
{
    if (m_nRunNote >= 0)
        NoteOff(m_nRunNote);
    m_nRunNote = -1;
    if (m_nRunStep < 0 || ++m_nRunStep >= RUN_LENGTH)
    {
        m_nRunStep = -1;
        m_RunTimer.stop();
        return;
    }
    m_nRunNote = RunNote(m_nRunStep);
    m_pEngine->NoteOn(EDITOR_CHANNEL, m_nRunNote, VELOCITY);
}

void CScalePlayer::AllNotesOff()
{
    m_RunTimer.stop();
    m_nRunStep = -1;
    m_nRunNote = -1;
    m_pEngine->AllNotesOff();
}

bool CScalePlayer::SelectMidiInput(const std::optional<midi::CMidiPortInfo>& optPort)
{
    if (m_pMidi->OpenPort() == optPort && m_pMidi->PortThere())
        return true;
    m_MidiWatchTimer.stop();
    m_pMidi->Close();
    // Notes of the keyboard left behind would never get their note-off.
    m_pEngine->AllNotesOff();
    if (!optPort)
        return true;
    if (!m_pMidi->Open(*optPort))
        return false;
    m_MidiWatchTimer.start();
    EnsureAudio();
    return true;
}

void CScalePlayer::CheckMidiPort()
{
    if (!m_pMidi->OpenPort() || m_pMidi->PortThere())
        return;
    const QString strPort = QString::fromStdString(m_pMidi->OpenPort()->DisplayName());
    SelectMidiInput(std::nullopt);
    emit MidiPortGone(strPort);
}

const std::optional<midi::CMidiPortInfo>& CScalePlayer::MidiPort() const
{
    return m_pMidi->OpenPort();
}

QString CScalePlayer::MidiError() const
{
    return QString::fromStdString(m_pMidi->GetError());
}
} // namespace quenbar
