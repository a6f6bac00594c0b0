/*
 * Puts the sound controls in the scale window: an on-screen keyboard that plays through a
 * CScalePlayer, octave buttons, a MIDI input chooser and a status line below the window, and "Play
 * scale" in its button row. The player gets the whole list and the selection again on each list or
 * selection change of the session. The status line joins the player's status with a note on the
 * MIDI input, which is set when a port fails to open or goes away and cleared on the next choice.
 * Hiding the panel releases every key and turns all notes off.
 */
#include "app/scalewindow/CScalePlayPanel.h"

#include <QBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStringList>

#include "app/common/CEditorSession.h"
#include "app/midichoices/CMidiPortBox.h"
#include "app/scaleviews/CPianoKeyboard.h"
#include "app/scalewindow/CScaleWindow.h"

namespace quenbar
{
// The panel is a child of the window and adds itself to the window's bottom layout.
CScalePlayPanel::CScalePlayPanel(CScaleWindow& Window, const CEditorSession& Session,
                                 CScalePlayer::EAudio eAudio)
    : QWidget(&Window), m_Session(Session)
{
    m_pPlayer = new CScalePlayer(this, eAudio);
    m_pKeyboard = new CPianoKeyboard(this);
    m_pOctaveDown = new QPushButton(tr("Octave &down"), this);
    m_pOctaveUp = new QPushButton(tr("Octave &up"), this);
    m_pMidiBox = new CMidiPortBox(this);
    m_pStatus = new QLabel(this);
    m_pStatus->setAccessibleName(tr("Sound status"));
    auto* pMidiLabel = new QLabel(tr("&MIDI input:"), this);
    pMidiLabel->setBuddy(m_pMidiBox);

    auto* pControls = new QHBoxLayout;
    pControls->addWidget(m_pOctaveDown);
    pControls->addWidget(m_pOctaveUp);
    pControls->addSpacing(12);
    pControls->addWidget(pMidiLabel);
    pControls->addWidget(m_pMidiBox, 1);
    pControls->addSpacing(12);
    pControls->addWidget(m_pStatus, 1);

    auto* pLayout = new QVBoxLayout(this);
    pLayout->setContentsMargins(0, 0, 0, 0);
    pLayout->addWidget(m_pKeyboard, 1);
    pLayout->addLayout(pControls);
    Window.BottomLayout()->addWidget(this);

    m_pPlayScale = new QPushButton(tr("&Play scale"), &Window);
    // Before "Close", which stays last.
    QHBoxLayout* pButtons = Window.ButtonRow();
    // Inserted before the last widget; with 3 widgets it goes at index 2, and max keeps an empty
    // row at index 0.
    pButtons->insertWidget(std::max(0, pButtons->count() - 1), m_pPlayScale);

    connect(m_pKeyboard, &CPianoKeyboard::NotePressed, m_pPlayer, &CScalePlayer::NoteOn);
    connect(m_pKeyboard, &CPianoKeyboard::NoteReleased, m_pPlayer, &CScalePlayer::NoteOff);
    connect(m_pKeyboard, &CPianoKeyboard::OctaveShifted, this,
            &CScalePlayPanel::UpdateOctaveButtons);
    connect(m_pOctaveDown, &QPushButton::clicked, this, [this] { m_pKeyboard->ShiftOctaves(-1); });
    connect(m_pOctaveUp, &QPushButton::clicked, this, [this] { m_pKeyboard->ShiftOctaves(1); });
    connect(m_pPlayScale, &QPushButton::clicked, m_pPlayer, &CScalePlayer::PlayScale);
    connect(m_pMidiBox, &CMidiPortBox::PortChosen, this, &CScalePlayPanel::ChooseMidiPort);
    connect(m_pPlayer, &CScalePlayer::StatusChanged, this, &CScalePlayPanel::ShowStatus);
    // The box shows what is open: "None" once the port has gone.
    connect(m_pPlayer, &CScalePlayer::MidiPortGone, this,
            [this](const QString& strPort)
            {
                // The box is set back to "None", and the note says which port went away.
                m_pMidiBox->ChooseNone();
                m_strMidiNote = tr("The MIDI port %1 went away.").arg(strPort);
                ShowStatus();
            });
    connect(m_pMidiBox, &CMidiPortBox::ChosenPortGone, m_pPlayer, &CScalePlayer::CheckMidiPort);
    connect(&Window, &CScaleWindow::NoteClicked, m_pPlayer, &CScalePlayer::PlayNote);
    // The synthesizer plays every change from the next note on, also while
    // the window is hidden and a MIDI keyboard plays the list.
    connect(&Session, &CEditorSession::ListChanged, this, &CScalePlayPanel::RefreshScales);
    connect(&Session, &CEditorSession::SelectionChanged, this, &CScalePlayPanel::RefreshScales);

    UpdateOctaveButtons();
    RefreshScales();
}

void CScalePlayPanel::RefreshScales()
{
    // The player is always handed the whole list and the selection, not only what changed.
    m_pPlayer->SetScales(m_Session.Document().GetDatasets(), m_Session.SelectedDataset());
}

void CScalePlayPanel::ShowStatus()
{
    // The sound's state, then what became of the MIDI input.
    QStringList lstParts;
    // Empty parts are left out, so there is no lone separator when one of them is empty.
    for (const QString& strPart : {m_pPlayer->Status(), m_strMidiNote})
        if (!strPart.isEmpty())
            lstParts << strPart;
    m_pStatus->setText(lstParts.join(QStringLiteral("  ")));
}

void CScalePlayPanel::UpdateOctaveButtons()
{
    // Each button is enabled only where CanShift allows the keyboard to move that way.
    m_pOctaveDown->setEnabled(m_pKeyboard->CanShift(-1));
    m_pOctaveUp->setEnabled(m_pKeyboard->CanShift(1));
}

void CScalePlayPanel::ChooseMidiPort()
{
    // Cleared so that the note on an earlier failure or a lost port goes with a new choice.
    m_strMidiNote.clear();
    if (!m_pPlayer->SelectMidiInput(m_pMidiBox->ChosenPort()))
    {
        // The port could not be opened: say so in the status line, not in a box.
        m_pMidiBox->ChooseNone();
        m_strMidiNote = m_pPlayer->MidiError();
    }
    ShowStatus();
}

void CScalePlayPanel::hideEvent(QHideEvent* pEvent)
{
    // Keys still held when the panel hides are released, and all notes are turned off.
    m_pKeyboard->ReleaseAll();
    m_pPlayer->AllNotesOff();
    QWidget::hideEvent(pEvent);
}
} // namespace quenbar
