#pragma once
// A scale that is not in the list yet, seen and heard as the Scale window
// shows and plays one: the note table beside the deviation picture, and under
// them the piano with its octave buttons, "Play scale" and a status line.

#include <optional>

#include <QWidget>

#include "scale/Scale.h"

class QLabel;
class QPushButton;

namespace quenbar
{
class CNoteTableModel;
class CNoteTableView;
class CPianoKeyboard;
class CScalePlayer;
class CScalePlot;

class CScalePreview : public QWidget
{
    Q_OBJECT

public:
    explicit CScalePreview(QWidget* pParent = nullptr);
    CScalePreview(const CScalePreview&) = delete;
    CScalePreview& operator=(const CScalePreview&) = delete;

    /// Shows and plays a copy of the dataset; nullptr shows "No scale" and
    /// plays equal temperament.
    void ShowDataset(const CScaleDataset* pDataset, const QString& strTitle);
    /// The dataset shown and played, nullptr when none.
    const CScaleDataset* Dataset() const { return m_optDataset ? &*m_optDataset : nullptr; }
    /// Ends every note (the dialog closes or hides).
    void Silence();

    CNoteTableModel* m_pTableModel = nullptr;
    CNoteTableView* m_pTable = nullptr;
    CScalePlot* m_pPlot = nullptr;
    CPianoKeyboard* m_pKeyboard = nullptr;
    CScalePlayer* m_pPlayer = nullptr;
    QPushButton* m_pOctaveDown = nullptr;
    QPushButton* m_pOctaveUp = nullptr;
    QPushButton* m_pPlayScale = nullptr;
    QLabel* m_pStatus = nullptr;

protected:
    void hideEvent(QHideEvent* pEvent) override;
    void showEvent(QShowEvent* pEvent) override;

private:
    void UpdateOctaveButtons();

    std::optional<CScaleDataset> m_optDataset;
    /// Whether the table was scrolled to the middle of the keyboard: it can
    /// be only once it has its size.
    bool m_bScrolled = false;
    /// The row at the top of the table: the middle of the keyboard (from
    /// A3 on) at first, as in the Scale window, then where the user left it.
    int m_nTopRow = 57;
};
} // namespace quenbar
