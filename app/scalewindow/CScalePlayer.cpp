/*
 * Drives the synthesizer engine from three sources: the editor's keys, a timed scale run and a
 * MIDI input. The audio output is opened only when a note is about to play. EnsureAudio starts the
 * output on demand, passes its status out through StatusChanged and starts a half-second watch;
 * through CheckAudio, that watch stops the run and reports the status once the output stops
 * running. The MIDI input feeds raw bytes straight into the engine from its own callback, and a
 * second watch closes a port that vanished and emits MidiPortGone. The scale run lives in
 * m_nRunStep and m_nRunNote, both -1 when idle, and m_RunTimer advances it through RunStep.
 */
#include "app/scalewindow/CScalePlayer.h"

#include <algorithm>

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

// Maps a step of the run to a key. With 60 and 72, nSpan is 12: step 0 gives 60, step 12 gives 72,
// step 13 gives 71 and the last step, 24, gives 60 again, so RUN_LENGTH is 25.
int RunNote(int nStep)
{
    const int nSpan = CScalePlayer::SCALE_RUN_HIGH - CScalePlayer::SCALE_RUN_LOW;
    return CScalePlayer::SCALE_RUN_LOW + (nStep <= nSpan ? nStep : 2 * nSpan - nStep);
}

// How often a running output is checked for a device or server gone away.
constexpr int WATCH_MS = 500;
} // namespace

CScalePlayer::CScalePlayer(QObject* pParent, EAudio eAudio, const QString& strClientName)
    : QObject(pParent), m_strClientName(strClientName.toStdString()),
      m_pEngine(std::make_unique<CSynthEngine>())
{
    // UseAudio only builds the output object; starting it is left to EnsureAudio.
    UseAudio(eAudio);
    // The lambda captures the raw engine pointer, not this; it stays usable because the destructor
    // drops the MIDI input first.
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
    // Each tick ends the sounding run note and starts the next, so every note of the run lasts 220
    // ms.
    m_RunTimer.setInterval(SCALE_RUN_STEP_MS);
    connect(&m_RunTimer, &QTimer::timeout, this, &CScalePlayer::RunStep);
}

CScalePlayer::~CScalePlayer()
{
    // The MIDI thread calls into the engine: it ends before the engine does.
    m_pMidi.reset();
    // The output goes next, still before the engine it was built on.
    m_pOutput.reset();
}

void CScalePlayer::UseAudio(EAudio eAudio)
{
    // The watch stops before the old output goes, so CheckAudio never runs against a missing
    // output; the new output is not started until the next note.
    m_WatchTimer.stop();
    m_pOutput.reset();
    m_pOutput = std::make_unique<CAudioOutput>(*m_pEngine,
                                               eAudio == EAudio::Jack ? CAudioOutput::EBackend::Jack
                                                                      : CAudioOutput::EBackend::Any,
                                               m_strClientName);
}

void CScalePlayer::SetScales(const std::list<CScaleDataset>& lstScales, const CScaleDataset* pShown)
{
    // Kept here as well, so that Tables() reports what the engine was last given.
    m_Tables = MakeChannelTables(lstScales, pShown);
    m_pEngine->SetTables(m_Tables);
}

void CScalePlayer::SetStatus(const QString& strStatus)
{
    // Emits only on a real change, so repeated checks of a still-failing output send nothing new.
    if (strStatus == m_strStatus)
        return;
    m_strStatus = strStatus;
    emit StatusChanged(m_strStatus);
}

bool CScalePlayer::EnsureAudio()
{
    if (m_pOutput->IsRunning())
        return true;
    // On success and on failure alike, the output's status text becomes the player's status; the
    // watch starts only when the output runs.
    const bool bRunning = m_pOutput->Start();
    SetStatus(QString::fromStdString(m_pOutput->Status()));
    if (bRunning)
        m_WatchTimer.start();
    return bRunning;
}

void CScalePlayer::CheckAudio()
{
    if (m_pOutput->IsRunning())
        return;
    // The output stopped by itself, so the watch and any run end and IsPlayingScale turns false.
    // m_nRunNote keeps its key, so the next PlayScale still sends it a note-off.
    m_WatchTimer.stop();
    m_RunTimer.stop();
    m_nRunStep = -1;
    SetStatus(QString::fromStdString(m_pOutput->Status()));
}

bool CScalePlayer::IsAudioRunning() const
{
    return m_pOutput->IsRunning();
}

void CScalePlayer::NoteOn(int nKey)
{
    // Without audio the key press is dropped, but its note-off still reaches the engine.
    if (EnsureAudio())
        m_pEngine->NoteOn(EDITOR_CHANNEL, nKey, VELOCITY);
}

void CScalePlayer::NoteOff(int nKey)
{
    // Sent even without audio, so that no note is left held for later.
    m_pEngine->NoteOff(EDITOR_CHANNEL, nKey);
}

void CScalePlayer::PlayNote(int nKey)
{
    if (!EnsureAudio())
        return;
    m_pEngine->NoteOn(EDITOR_CHANNEL, nKey, VELOCITY);
    // The single shot is tied to this, so it is dropped if the player goes before the 600 ms pass.
    QTimer::singleShot(CLICKED_NOTE_MS, this, [this, nKey] { NoteOff(nKey); });
}

void CScalePlayer::PlayScale()
{
    if (!EnsureAudio())
        return;
    // A second press restarts the run from 60, first ending the note of the run in progress.
    if (m_nRunNote >= 0)
        NoteOff(m_nRunNote);
    m_nRunStep = 0;
    m_nRunNote = RunNote(0);
    m_pEngine->NoteOn(EDITOR_CHANNEL, m_nRunNote, VELOCITY);
    m_RunTimer.start();
}

void CScalePlayer::RunStep()
{
    // The previous note ends before the bound check, so the last note (step 24) is ended by the
    // tick after it.
    if (m_nRunNote >= 0)
        NoteOff(m_nRunNote);
    m_nRunNote = -1;
    // A run already ended by AllNotesOff or CheckAudio (step -1) also stops here, without
    // stepping.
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
    // Choosing the port that is already open and still present changes nothing, so no sounding
    // notes are cut.
    if (m_pMidi->OpenPort() == optPort && m_pMidi->PortThere())
        return true;
    m_MidiWatchTimer.stop();
    m_pMidi->Close();
    // Notes of the keyboard left behind would never get their note-off.
    m_pEngine->AllNotesOff();
    // nullopt means listening to nothing: the input is closed, and that counts as success.
    if (!optPort)
        return true;
    if (!m_pMidi->Open(*optPort))
        return false;
    m_MidiWatchTimer.start();
    // Keyboard notes reach the engine without passing through NoteOn, so audio is started here; a
    // failure shows only in the status.
    EnsureAudio();
    return true;
}

void CScalePlayer::CheckMidiPort()
{
    if (!m_pMidi->OpenPort() || m_pMidi->PortThere())
        return;
    // The name is read before the next call closes the port.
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
