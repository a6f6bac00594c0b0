/*
 * Shows one dataset, held as its own copy, in a note table beside a deviation plot, and plays it
 * through one CScalePlayer from the piano keyboard, from pressed table rows and from "Play scale".
 * ShowDataset is the only way to change the scale: it refills table and plot, hands the player the
 * new dataset and keeps the table's top row across changes. The first showEvent scrolls the table
 * to m_nTopRow once layout has given it a size, and hiding ends every sounding note.
 */
#include "app/newscale/CScalePreview.h"

#include <list>

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSplitter>
#include <QVBoxLayout>

#include "app/scaleviews/CNoteTableModel.h"
#include "app/scaleviews/CNoteTableView.h"
#include "app/scaleviews/CPianoKeyboard.h"
#include "app/scaleviews/CScalePlayer.h"
#include "app/scaleviews/CScalePlot.h"

namespace quenbar
{
CScalePreview::CScalePreview(QWidget* pParent) : QWidget(pParent)
{
    m_pTableModel = new CNoteTableModel(this);
    m_pTable = new CNoteTableView(m_pTableModel, this);
    m_pTable->setObjectName(QStringLiteral("previewTable"));
    m_pPlot = new CScalePlot(this);
    m_pPlot->setObjectName(QStringLiteral("previewPlot"));

    auto* pSplitter = new QSplitter(Qt::Horizontal, this);
    pSplitter->addWidget(m_pTable);
    pSplitter->addWidget(m_pPlot);
    // The table keeps its width and the plot takes any extra space.
    pSplitter->setStretchFactor(0, 0);
    pSplitter->setStretchFactor(1, 1);
    // Neither side can be dragged down to nothing.
    pSplitter->setChildrenCollapsible(false);
    m_pTable->setMinimumWidth(m_pTable->PreferredWidth());

    m_pPlayer = new CScalePlayer(this);
    m_pKeyboard = new CPianoKeyboard(this);
    m_pKeyboard->setObjectName(QStringLiteral("previewKeyboard"));
    m_pOctaveDown = new QPushButton(tr("Octave &down"), this);
    m_pOctaveUp = new QPushButton(tr("Octave &up"), this);
    m_pPlayScale = new QPushButton(tr("&Play scale"), this);
    m_pStatus = new QLabel(this);
    m_pStatus->setAccessibleName(tr("Sound status"));
    // Enter in a field adds the scale; these buttons only take clicks and
    // their letters.
    for (QPushButton* pButton : {m_pOctaveDown, m_pOctaveUp, m_pPlayScale})
        pButton->setAutoDefault(false);

    auto* pControls = new QHBoxLayout;
    pControls->addWidget(m_pOctaveDown);
    pControls->addWidget(m_pOctaveUp);
    pControls->addWidget(m_pPlayScale);
    pControls->addSpacing(12);
    pControls->addWidget(m_pStatus, 1);

    auto* pLayout = new QVBoxLayout(this);
    pLayout->setContentsMargins(0, 0, 0, 0);
    pLayout->addWidget(pSplitter, 1);
    pLayout->addWidget(m_pKeyboard);
    pLayout->addLayout(pControls);

    connect(m_pKeyboard, &CPianoKeyboard::NotePressed, m_pPlayer, &CScalePlayer::NoteOn);
    connect(m_pKeyboard, &CPianoKeyboard::NoteReleased, m_pPlayer, &CScalePlayer::NoteOff);
    // After each shift the octave buttons are enabled only in a direction the keyboard can still
    // shift.
    connect(m_pKeyboard, &CPianoKeyboard::OctaveShifted, this, &CScalePreview::UpdateOctaveButtons);
    connect(m_pOctaveDown, &QPushButton::clicked, this, [this] { m_pKeyboard->ShiftOctaves(-1); });
    connect(m_pOctaveUp, &QPushButton::clicked, this, [this] { m_pKeyboard->ShiftOctaves(1); });
    connect(m_pPlayScale, &QPushButton::clicked, m_pPlayer, &CScalePlayer::PlayScale);
    connect(m_pPlayer, &CScalePlayer::StatusChanged, m_pStatus, &QLabel::setText);
    connect(m_pTable, &QAbstractItemView::pressed, this,
            [this](const QModelIndex& Index)
            {
                // Nothing plays while no dataset is shown; otherwise the pressed row's index is
                // the note passed to the player.
                if (Index.isValid() && m_optDataset)
                    m_pPlayer->PlayNote(Index.row());
            });

    UpdateOctaveButtons();
    // Starts with no dataset, so the table and plot are empty until the owner calls ShowDataset.
    ShowDataset(nullptr, QString());
}

// The top row is read before SetTable replaces the rows, since after it the view no longer shows
// where the user left the old table.
void CScalePreview::ShowDataset(const CScaleDataset* pDataset, const QString& strTitle)
{
    // Kept while a faulty field empties the table, for when it is right again.
    if (m_bScrolled && m_pTableModel->rowCount() > 0 && m_pTable->rowAt(0) >= 0)
        m_nTopRow = m_pTable->rowAt(0);
    if (pDataset == nullptr)
        m_optDataset.reset();
    else
        m_optDataset = *pDataset;
    // A null dataset gives an empty table, so a faulty field shows no notes.
    const CNoteTable Table = pDataset == nullptr ? CNoteTable() : CNoteTable(*pDataset);
    m_pTableModel->SetTable(Table);
    m_pPlot->SetTable(Table, strTitle);
    // Notes that sound go on with the old tables; the next ones play the new scale.
    m_pPlayer->SetScales(std::list<CScaleDataset>(), Dataset());
    if (pDataset == nullptr)
        return;
    // The table stays where the user scrolled it while the scale changes.
    if (!m_bScrolled)
        return;
    // Puts the remembered row at the top, e.g. row 57 until the user scrolls elsewhere.
    m_pTable->scrollTo(m_pTableModel->index(m_nTopRow, 0), QAbstractItemView::PositionAtTop);
}

// Runs its scroll only on the first showing; later showings keep the user's position.
void CScalePreview::showEvent(QShowEvent* pEvent)
{
    QWidget::showEvent(pEvent);
    if (m_bScrolled)
        return;
    m_bScrolled = true;
    // Activating the layout and laying out the items now gives the table its size and row
    // positions before scrollTo, which otherwise could not place the row at the top.
    layout()->activate();
    m_pTable->doItemsLayout();
    m_pTable->scrollTo(m_pTableModel->index(m_nTopRow, 0), QAbstractItemView::PositionAtTop);
}

void CScalePreview::Silence()
{
    m_pKeyboard->ReleaseAll();
    m_pPlayer->AllNotesOff();
}

void CScalePreview::hideEvent(QHideEvent* pEvent)
{
    // Silenced before the base handler so no key or note is left sounding while the preview is
    // hidden.
    Silence();
    QWidget::hideEvent(pEvent);
}

void CScalePreview::UpdateOctaveButtons()
{
    m_pOctaveDown->setEnabled(m_pKeyboard->CanShift(-1));
    m_pOctaveUp->setEnabled(m_pKeyboard->CanShift(1));
}
} // namespace quenbar
