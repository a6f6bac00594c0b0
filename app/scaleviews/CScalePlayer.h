#pragma once
// The sound side of the scale window: the synthesizer, the audio output and
// the MIDI input, driven from the editor's thread. The editor's own keys play
// the scale the window shows; a MIDI keyboard's channels play the scales the
// channel rule picks from the list. The audio device is opened when something
// is to be played, never before, on a thread of its own: a server or device
// slow to answer never stalls the window, and notes played meanwhile sound
// once it plays. A failure only changes the status.

#include <list>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <QObject>
#include <QString>
#include <QTimer>

#include "midi/CMidiPortInfo.h"
#include "scale/Scale.h"
#include "sound/CChannelTables.h"

namespace quenbar
{
class CAudioOutput;
namespace midi
{
class CMidiInput;
}
class CSynthEngine;

class CScalePlayer : public QObject
{
    Q_OBJECT

public:
    /// The notes "Play scale" plays, up and back down.
    static constexpr int SCALE_RUN_LOW = 60;
    static constexpr int SCALE_RUN_HIGH = 72;
    static constexpr int SCALE_RUN_STEP_MS = 220;
    /// How long a clicked row of the note table sounds.
    static constexpr int CLICKED_NOTE_MS = 600;
    static constexpr int VELOCITY = 100;

    /// Which audio system to use; tests choose JACK.
    enum class EAudio
    {
        Default,
        Jack,
    };

    explicit CScalePlayer(QObject* pParent = nullptr, EAudio eAudio = EAudio::Default,
                          const QString& strClientName = QStringLiteral("Quenbar"));
    ~CScalePlayer() override;
    CScalePlayer(const CScalePlayer&) = delete;
    CScalePlayer& operator=(const CScalePlayer&) = delete;

    /// Plays through another audio system from the next note on (what plays now stops).
    void UseAudio(EAudio eAudio);

    /// New tables from the list and the scale shown; notes that sound go on
    /// and end normally.
    void SetScales(const std::list<CScaleDataset>& lstScales, const CScaleDataset* pShown);
    /// The tables last handed to the synthesizer.
    const CChannelTables& Tables() const { return m_Tables; }

    /// The editor's keys: a key held down and let go.
    void NoteOn(int nKey);
    void NoteOff(int nKey);
    /// Plays one key for a moment (a clicked row of the note table).
    void PlayNote(int nKey);
    /// Plays notes 60 to 72 and back down, one after the other.
    void PlayScale();
    bool IsPlayingScale() const { return m_nRunStep >= 0; }
    /// Ends every note: the editor's, the scale run's, the MIDI keyboard's.
    void AllNotesOff();

    /// Listens to a MIDI port, or to none; false with a message in MidiError.
    bool SelectMidiInput(const std::optional<midi::CMidiPortInfo>& optPort);
    /// Closes the MIDI input when its port went away (its client or its
    /// server), sending MidiPortGone; also done twice a second by itself.
    void CheckMidiPort();
    const std::optional<midi::CMidiPortInfo>& MidiPort() const;
    QString MidiError() const;

    /// "" while sound can be played (or before anything was played), else
    /// "No audio output"; set once an opening of the device has ended.
    QString Status() const { return m_strStatus; }
    /// True while the audio output plays.
    bool IsAudioRunning() const;
    /// True while the audio device is being opened.
    bool IsOpeningAudio() const { return m_pOpening != nullptr; }
    /// Waits, at most nLimitMs, until no thread of any player is opening a
    /// device any more; true when none is. The program asks this before it
    /// ends, so that no such thread is inside an audio library as the
    /// process takes it down.
    static bool WaitForOpenings(int nLimitMs);
    const CSynthEngine& Engine() const { return *m_pEngine; }

signals:
    /// The synthesizer was given new tables (SetScales).
    void TablesChanged();
    void StatusChanged(const QString& strStatus);
    /// The MIDI port listened to went away; nothing is listened to now.
    void MidiPortGone(const QString& strPort);
    /// From the opening thread, queued to the player's: the opening ended.
    void OpeningEnded(QPrivateSignal);

private:
    class COpening;

    /// Starts opening the device unless it plays or is being opened.
    void EnsureAudio();
    /// Opens the device on a thread of its own; nothing renders now.
    void StartOpening();
    static void Open(const std::shared_ptr<COpening>& pOpening);
    void TakeOpenedOutput();
    void CheckAudio();
    void SetStatus(const QString& strStatus);
    void RunStep();

    std::string m_strClientName;
    EAudio m_eAudio = EAudio::Default;
    // Shared with an opening thread, which may outlive the player.
    std::shared_ptr<CSynthEngine> m_pEngine;
    // The output that plays or played; none while one is being opened.
    std::unique_ptr<CAudioOutput> m_pOutput;
    std::shared_ptr<COpening> m_pOpening;
    // A note came after UseAudio let go of the opening under way; the keys
    // held since, for the opening that follows.
    bool m_bOpenAgain = false;
    std::vector<int> m_vnKeysMeanwhile;
    std::unique_ptr<midi::CMidiInput> m_pMidi;
    QString m_strStatus;
    QTimer m_WatchTimer;
    QTimer m_MidiWatchTimer;
    QTimer m_RunTimer;
    int m_nRunStep = -1;
    int m_nRunNote = -1;
    std::vector<int> m_vnClickedNotes;
    CChannelTables m_Tables;
};
} // namespace quenbar
