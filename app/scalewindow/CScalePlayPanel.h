#pragma once
// The playing part of the scale window: an on-screen piano with octave
// buttons, "Play scale", the "MIDI input" choice and a status line that says
// "No audio output" when no sound can be made. It puts itself into the
// window's bottom area and button row, plays the session's selected scale on
// the editor's keys and the list's scales on the MIDI channels, and gives the
// synthesizer new tables once per change, from the document.

#include <QString>
#include <QWidget>

#include "app/scaleviews/CScalePlayer.h"
#include "scale/Scale.h"

class QLabel;
class QPushButton;

namespace quenbar
{
class CEditorSession;
class CMidiPortBox;
class CPianoKeyboard;
class CScaleWindow;

class CScalePlayPanel : public QWidget
{
    Q_OBJECT

public:
    /// Session must outlive the panel, which reads its list whenever it
    /// changes or another scale is selected.
    CScalePlayPanel(CScaleWindow& Window, const CEditorSession& Session,
                    CScalePlayer::EAudio eAudio = CScalePlayer::EAudio::Default);
    CScalePlayPanel(const CScalePlayPanel&) = delete;
    CScalePlayPanel& operator=(const CScalePlayPanel&) = delete;

    /// New tables from the list and its selected scale.
    void RefreshScales();

    CScalePlayer* m_pPlayer = nullptr;
    CPianoKeyboard* m_pKeyboard = nullptr;
    QPushButton* m_pOctaveDown = nullptr;
    QPushButton* m_pOctaveUp = nullptr;
    QPushButton* m_pPlayScale = nullptr;
    CMidiPortBox* m_pMidiBox = nullptr;
    QLabel* m_pStatus = nullptr;

protected:
    void hideEvent(QHideEvent* pEvent) override;

private:
    void ShowStatus();
    void UpdateOctaveButtons();
    void ChooseMidiPort();

    const CEditorSession& m_Session;
    /// Why no MIDI port is listened to, when one was chosen: "" otherwise.
    QString m_strMidiNote;
};
} // namespace quenbar
