#pragma once
// The method part of the "Retune MIDI through" window: MPE, per-channel pitch
// bend or MTS just in time, the settings of the method chosen on a page of
// its own, and beside the choice the pitch resolution it gives (one bend step
// in cents at the range chosen), which follows every change of the range.

#include <QWidget>

#include "retune/CRetuneSettings.h"

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QLabel;
class QSpinBox;
class QStackedWidget;

namespace quenbar
{
class CRetuneMethodPanel : public QWidget
{
    Q_OBJECT

public:
    explicit CRetuneMethodPanel(QWidget* pParent = nullptr);

    /// Shows these settings (the method and the fields of every method).
    void SetSettings(const retune::CRetuneSettings& Settings);
    /// The settings as the fields show them now.
    retune::CRetuneSettings Settings() const;
    /// The resolution line as shown.
    QString ResolutionText() const;

    QComboBox* m_pMethodBox = nullptr;
    QLabel* m_pResolution = nullptr;
    QStackedWidget* m_pPages = nullptr;
    // MPE.
    QSpinBox* m_pMembers = nullptr;
    QDoubleSpinBox* m_pMemberRange = nullptr;
    QDoubleSpinBox* m_pMasterRange = nullptr;
    // Per-channel pitch bend.
    QSpinBox* m_pFirstChannel = nullptr;
    QSpinBox* m_pLastChannel = nullptr;
    QDoubleSpinBox* m_pBendRange = nullptr;
    QCheckBox* m_pFixedRange = nullptr;
    // MTS just in time.
    QSpinBox* m_pDevice = nullptr;
    QSpinBox* m_pProgram = nullptr;
    QCheckBox* m_pSelectProgram = nullptr;

signals:
    /// The user changed the method or a setting.
    void SettingsChanged();

private:
    QWidget* MakeMpePage();
    QWidget* MakeBendPage();
    QWidget* MakeMtsPage();
    void ShowResolution();
};
} // namespace quenbar
