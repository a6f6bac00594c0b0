/*
 * Edits a retune::CRetuneSettings: a combo box picks the method, a stacked widget shows one page
 * of fields for it, and the fields of every page keep their values whatever the method, so
 * Settings reads all of them back. METHODS ties the combo index, the page index and the enum
 * together. Each user change refreshes the resolution line where it depends on a range and emits
 * SettingsChanged; SetSettings fills every field with the panel's own signals blocked and then
 * redraws the line.
 */
#include "app/retunewindow/CRetuneMethodPanel.h"

#include <algorithm>
#include <iterator>

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QSpinBox>
#include <QStackedWidget>
#include <QVBoxLayout>

#include "retune/BendMath.h"

namespace quenbar
{
namespace
{
using retune::ERetuneMethod;

// The pages and the entries of the method box, in this order.
constexpr ERetuneMethod METHODS[] = {ERetuneMethod::Mpe, ERetuneMethod::ChannelBend,
                                     ERetuneMethod::MtsJustInTime};
// A single-note tuning change carries 14 bits below a semitone.
constexpr double MTS_STEP_CENTS = 100.0 / 16384.0;
// The smallest bend range the boxes accept, the least positive value two decimals can show, so the
// range never reaches zero.
constexpr double SMALLEST_RANGE = 0.01;

// Index of the method in METHODS, e.g. ChannelBend gives 1; a method not listed falls back to 0,
// the MPE page.
int PageOf(ERetuneMethod eMethod)
{
    for (int i = 0; i < static_cast<int>(std::size(METHODS)); ++i)
    {
        if (METHODS[i] == eMethod)
            return i;
    }
    return 0;
}

QDoubleSpinBox* MakeRangeBox(QWidget* pParent)
{
    auto* pBox = new QDoubleSpinBox(pParent);
    // Upper bound is retune::MAX_BEND_RANGE for all three range boxes.
    pBox->setRange(SMALLEST_RANGE, retune::MAX_BEND_RANGE);
    pBox->setDecimals(2);
    pBox->setSuffix(QStringLiteral(" semitones"));
    return pBox;
}

QSpinBox* MakeIntBox(QWidget* pParent, int nLow, int nHigh)
{
    auto* pBox = new QSpinBox(pParent);
    pBox->setRange(nLow, nHigh);
    return pBox;
}

// The step is shown with two significant digits and the range with up to five; 'g' drops trailing
// zeros, so a range of 2.00 prints as "±2".
QString StepText(double dRange)
{
    return QStringLiteral("One bend step is %1 cents at ±%2 semitones")
        .arg(retune::BendStepCents(dRange), 0, 'g', 2)
        .arg(dRange, 0, 'g', 5);
}
} // namespace

CRetuneMethodPanel::CRetuneMethodPanel(QWidget* pParent) : QWidget(pParent)
{
    auto* pLayout = new QVBoxLayout(this);
    pLayout->setContentsMargins(0, 0, 0, 0);
    auto* pTop = new QHBoxLayout;
    auto* pLabel = new QLabel(QStringLiteral("&Method:"), this);
    m_pMethodBox = new QComboBox(this);
    m_pMethodBox->setObjectName(QStringLiteral("retuneMethod"));
    m_pMethodBox->addItem(QStringLiteral("MPE (one member channel a note)"));
    m_pMethodBox->addItem(QStringLiteral("Pitch bend on each channel"));
    m_pMethodBox->addItem(QStringLiteral("MTS just in time (a key retuned before it sounds)"));
    pLabel->setBuddy(m_pMethodBox);
    pTop->addWidget(pLabel);
    pTop->addWidget(m_pMethodBox, 1);
    pLayout->addLayout(pTop);
    m_pResolution = new QLabel(this);
    m_pResolution->setObjectName(QStringLiteral("retuneResolution"));
    pLayout->addWidget(m_pResolution);

    m_pPages = new QStackedWidget(this);
    m_pPages->addWidget(MakeMpePage());
    m_pPages->addWidget(MakeBendPage());
    m_pPages->addWidget(MakeMtsPage());
    pLayout->addWidget(m_pPages);

    // The page index equals the combo index because both follow the order of METHODS.
    connect(m_pMethodBox, &QComboBox::currentIndexChanged, this,
            [this](int nIndex)
            {
                m_pPages->setCurrentIndex(nIndex);
                ShowResolution();
                emit SettingsChanged();
            });
    // Only the range boxes refresh the resolution line; each also reports the change.
    for (QDoubleSpinBox* pBox : {m_pMemberRange, m_pMasterRange, m_pBendRange})
        connect(pBox, &QDoubleSpinBox::valueChanged, this,
                [this]
                {
                    ShowResolution();
                    emit SettingsChanged();
                });
    // These fields and the check boxes below only report a change: they leave the resolution line
    // as it is.
    for (QSpinBox* pBox : {m_pMembers, m_pFirstChannel, m_pLastChannel, m_pDevice, m_pProgram})
        connect(pBox, &QSpinBox::valueChanged, this, &CRetuneMethodPanel::SettingsChanged);
    for (QCheckBox* pBox : {m_pFixedRange, m_pSelectProgram})
        connect(pBox, &QCheckBox::toggled, this, &CRetuneMethodPanel::SettingsChanged);
    // Filled with default settings while signals are blocked, so construction emits no
    // SettingsChanged.
    SetSettings(retune::CRetuneSettings{});
}

QWidget* CRetuneMethodPanel::MakeMpePage()
{
    auto* pPage = new QWidget(this);
    auto* pForm = new QFormLayout(pPage);
    m_pMembers = MakeIntBox(pPage, 1, retune::MPE_MAX_MEMBERS);
    m_pMembers->setObjectName(QStringLiteral("retuneMembers"));
    m_pMembers->setToolTip(QStringLiteral("Channel 1 is the master channel; the members are "
                                          "channels 2 and up, one for each sounding note."));
    pForm->addRow(QStringLiteral("Member c&hannels:"), m_pMembers);
    m_pMemberRange = MakeRangeBox(pPage);
    m_pMemberRange->setObjectName(QStringLiteral("retuneMemberRange"));
    pForm->addRow(QStringLiteral("Members' bend &range:"), m_pMemberRange);
    m_pMasterRange = MakeRangeBox(pPage);
    m_pMasterRange->setObjectName(QStringLiteral("retuneMasterRange"));
    m_pMasterRange->setToolTip(
        QStringLiteral("The range of your own pitch wheel, which bends every note."));
    pForm->addRow(QStringLiteral("Master's bend ran&ge:"), m_pMasterRange);
    return pPage;
}

QWidget* CRetuneMethodPanel::MakeBendPage()
{
    auto* pPage = new QWidget(this);
    auto* pForm = new QFormLayout(pPage);
    auto* pChannels = new QHBoxLayout;
    m_pFirstChannel = MakeIntBox(pPage, 1, 16);
    m_pFirstChannel->setObjectName(QStringLiteral("retuneFirstChannel"));
    m_pLastChannel = MakeIntBox(pPage, 1, 16);
    m_pLastChannel->setObjectName(QStringLiteral("retuneLastChannel"));
    pChannels->addWidget(m_pFirstChannel);
    pChannels->addWidget(new QLabel(QStringLiteral("to"), pPage));
    pChannels->addWidget(m_pLastChannel);
    pChannels->addStretch(1);
    auto* pChannelLabel = new QLabel(QStringLiteral("Ch&annels:"), pPage);
    pChannelLabel->setBuddy(m_pFirstChannel);
    pChannelLabel->setToolTip(
        QStringLiteral("A General MIDI synthesizer plays drums on channel 10: use 1 to 9."));
    pForm->addRow(pChannelLabel, pChannels);
    m_pBendRange = MakeRangeBox(pPage);
    m_pBendRange->setObjectName(QStringLiteral("retuneBendRange"));
    pForm->addRow(QStringLiteral("&Bend range:"), m_pBendRange);
    // Checked means the bend range is not sent: SetSettings and Settings both negate
    // m_bSendBendRange.
    m_pFixedRange = new QCheckBox(
        QStringLiteral("The synthesizer's range is &fixed: bend within the range typed, send none"),
        pPage);
    m_pFixedRange->setObjectName(QStringLiteral("retuneFixedRange"));
    pForm->addRow(m_pFixedRange);
    return pPage;
}

QWidget* CRetuneMethodPanel::MakeMtsPage()
{
    auto* pPage = new QWidget(this);
    auto* pForm = new QFormLayout(pPage);
    // Device and program take seven-bit values, 0 to 127.
    m_pDevice = MakeIntBox(pPage, 0, 127);
    m_pDevice->setObjectName(QStringLiteral("retuneDevice"));
    m_pDevice->setToolTip(QStringLiteral("127 reaches every device."));
    pForm->addRow(QStringLiteral("&Device ID:"), m_pDevice);
    m_pProgram = MakeIntBox(pPage, 0, 127);
    m_pProgram->setObjectName(QStringLiteral("retuneProgram"));
    pForm->addRow(QStringLiteral("Tuning &program:"), m_pProgram);
    m_pSelectProgram =
        new QCheckBox(QStringLiteral("S&elect it on every channel at the start"), pPage);
    m_pSelectProgram->setObjectName(QStringLiteral("retuneSelectProgram"));
    pForm->addRow(m_pSelectProgram);
    return pPage;
}

void CRetuneMethodPanel::SetSettings(const retune::CRetuneSettings& Settings)
{
    // Blocks only the panel's signals: the children's valueChanged still fire and run the
    // handlers, which may redraw the line from half-filled fields, but their SettingsChanged is
    // swallowed; the last ShowResolution draws the line from all of them.
    const QSignalBlocker Blocker(this);
    m_pMembers->setValue(Settings.m_nMembers);
    m_pMemberRange->setValue(Settings.m_dMemberRange);
    m_pMasterRange->setValue(Settings.m_dMasterRange);
    m_pFirstChannel->setValue(Settings.m_nFirstChannel);
    m_pLastChannel->setValue(Settings.m_nLastChannel);
    m_pBendRange->setValue(Settings.m_dBendRange);
    m_pFixedRange->setChecked(!Settings.m_bSendBendRange);
    m_pDevice->setValue(Settings.m_nDevice);
    m_pProgram->setValue(Settings.m_nTuningProgram);
    m_pSelectProgram->setChecked(Settings.m_bSelectProgram);
    // The method is set after the fields, so a change handler that does run sees them filled; the
    // page is set as well because an unchanged index does not run the handler.
    m_pMethodBox->setCurrentIndex(PageOf(Settings.m_eMethod));
    m_pPages->setCurrentIndex(PageOf(Settings.m_eMethod));
    ShowResolution();
}

retune::CRetuneSettings CRetuneMethodPanel::Settings() const
{
    retune::CRetuneSettings Settings;
    // currentIndex is -1 for an empty box; the clamp keeps the index within METHODS.
    const int nPage =
        std::clamp(m_pMethodBox->currentIndex(), 0, static_cast<int>(std::size(METHODS)) - 1);
    Settings.m_eMethod = METHODS[nPage];
    Settings.m_nMembers = m_pMembers->value();
    Settings.m_dMemberRange = m_pMemberRange->value();
    Settings.m_dMasterRange = m_pMasterRange->value();
    Settings.m_nFirstChannel = m_pFirstChannel->value();
    Settings.m_nLastChannel = m_pLastChannel->value();
    Settings.m_dBendRange = m_pBendRange->value();
    Settings.m_bSendBendRange = !m_pFixedRange->isChecked();
    Settings.m_nDevice = m_pDevice->value();
    Settings.m_nTuningProgram = m_pProgram->value();
    Settings.m_bSelectProgram = m_pSelectProgram->isChecked();
    return Settings;
}

QString CRetuneMethodPanel::ResolutionText() const
{
    return m_pResolution->text();
}

void CRetuneMethodPanel::ShowResolution()
{
    // For MTS the step is fixed: 100 / 16384 is 0.006103515625 cents, shown as 0.0061; the other
    // methods show the step for the range retune::NoteBendRange picks from the settings.
    const retune::CRetuneSettings Current = Settings();
    if (Current.m_eMethod == ERetuneMethod::MtsJustInTime)
        m_pResolution->setText(QStringLiteral("One tuning step is %1 cents (a key retuned exactly)")
                                   .arg(MTS_STEP_CENTS, 0, 'g', 2));
    else
        m_pResolution->setText(StepText(retune::NoteBendRange(Current)));
}
} // namespace quenbar
