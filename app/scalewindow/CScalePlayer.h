#pragma once
// The sound side of the scale window: the synthesizer, the audio output and
// the MIDI input, driven from the editor's thread. The editor's own keys play
// the scale the window shows; a MIDI keyboard's channels play the scales the
// channel rule picks from the list. The audio device is opened when something
// is to be played, never before, and a failure only changes the status.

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

    /// "" while sound can be played (or before anything was played), else "No audio output".
    QString Status() const { return m_strStatus; }
    /// True while the audio output plays.
    bool IsAudioRunning() const;
    const CSynthEngine& Engine() const { return *m_pEngine; }

signals:
    void StatusChanged(const QString& strStatus);
    /// The MIDI port listened to went away; nothing is listened to now.
    void MidiPortGone(const QString& strPort);

private:
    bool EnsureAudio();
    void CheckAudio();
    void SetStatus(const QString& strStatus);
    void RunStep();

    std::string m_strClientName;
    std::unique_ptr<CSynthEngine> m_pEngine;
    std::unique_ptr<CAudioOutput> m_pOutput;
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
