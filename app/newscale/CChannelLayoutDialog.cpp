/*
 * Lays one base scale across a range of channels and shows the outcome live. The first and last
 * channel fields are read in every mode, plus either a block width, or a center channel with a
 * step given by an interval or by degrees. Each line edit's textChanged and each radio button's
 * toggled signal calls Update. Update reads the fields through ReadFields, runs LayOutChannels on
 * m_Base, and stores the result in m_Result. It then shows the error or a summary, and Add is
 * enabled exactly when m_Result.m_bOk. SetBase stores the scale, may replace the offered degree
 * step, and runs Update again.
 */
#include "app/newscale/CChannelLayoutDialog.h"
#include "app/newscale/DialogParts.h"

#include <algorithm>

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "app/common/FieldNumbers.h"
#include "app/common/TextBytes.h"
#include "makescale/CScaleShape.h"

namespace quenbar
{
namespace
{
// Upper bound for the first, last and center channel, and the bound in both signs for the degree
// step.
constexpr int MAX_CHANNEL = 65535;
// Notes beyond this count are folded into one "… and N more." line of the summary.
constexpr std::size_t MAX_NOTES_SHOWN = 4;

// The edit is owned by pParent through Qt's parent, and its object name is set from pszName.
QLineEdit* MakeEdit(QWidget* pParent, const char* pszName, const QString& strText)
{
    auto* pEdit = new QLineEdit(strText, pParent);
    pEdit->setObjectName(QLatin1String(pszName));
    return pEdit;
}

// Reads the trimmed text as a whole number and checks nLow..nHigh inclusive; on failure writes a
// sentence headed by strField and returns false. Example: "200" for keys per channel (1..128)
// gives "Keys per channel: 200 is not within 1 to 128.".
bool ReadWhole(const QLineEdit* pEdit, const QString& strField, int nLow, int nHigh, int& nValue,
               QString& strError)
{
    const QString strText = pEdit->text().trimmed();
    const std::optional<int> Value = ReadWholeField<int>(strText);
    // nValue is written even on failure: 0 for text that is not a number, otherwise the
    // out-of-range value.
    nValue = Value.value_or(0);
    if (!Value)
        strError = strField + QStringLiteral(": \"") + strText +
                   QStringLiteral("\" is not a whole number.");
    else if (nValue < nLow || nValue > nHigh)
        strError = strField + QStringLiteral(": ") + QString::number(nValue) +
                   QStringLiteral(" is not within ") + QString::number(nLow) +
                   QStringLiteral(" to ") + QString::number(nHigh) + QLatin1Char('.');
    else
        return true;
    return false;
}
} // namespace

CChannelLayoutDialog::CChannelLayoutDialog(QWidget* pParent)
    : QDialog(pParent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                           Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("channelLayoutDialog"));
    setWindowTitle(tr("Lay across channels"));

    m_pBaseLabel = new QLabel(this);
    m_pBaseLabel->setTextFormat(Qt::PlainText);
    m_pBaseLabel->setWordWrap(true);
    m_pFirstEdit = MakeEdit(this, "firstChannelEdit", QStringLiteral("1"));
    m_pLastEdit = MakeEdit(this, "lastChannelEdit", QStringLiteral("16"));
    m_pCenterEdit = MakeEdit(this, "centerChannelEdit", QStringLiteral("1"));
    m_pIntervalRadio = new QRadioButton(tr("Step by an &interval:"), this);
    m_pIntervalRadio->setChecked(true);
    m_pIntervalEdit = MakeEdit(this, "intervalEdit", QStringLiteral("2/1"));
    m_pDegreesRadio = new QRadioButton(tr("Step by &degrees:"), this);
    // Starts from m_nDegreesShown (12) so that SetBase can tell the untouched default from a
    // number the user typed.
    m_pDegreesEdit = MakeEdit(this, "degreesEdit", QString::number(m_nDegreesShown));
    m_pBlockRadio = new QRadioButton(tr("&Block, keys per channel:"), this);
    m_pBlockEdit = MakeEdit(this, "blockEdit", QStringLiteral("56"));

    auto* pForm = new QFormLayout;
    pForm->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    const auto fnRow = [&](const QString& strLabel, QWidget* pField)
    {
        auto* pLabel = new QLabel(strLabel, this);
        pLabel->setBuddy(pField);
        pForm->addRow(pLabel, pField);
    };
    fnRow(tr("&First channel:"), m_pFirstEdit);
    fnRow(tr("&Last channel:"), m_pLastEdit);
    fnRow(tr("Ce&nter channel:"), m_pCenterEdit);
    pForm->addRow(m_pIntervalRadio, m_pIntervalEdit);
    pForm->addRow(m_pDegreesRadio, m_pDegreesEdit);
    pForm->addRow(m_pBlockRadio, m_pBlockEdit);

    auto* pHint = new QLabel(
        tr("The center channel plays the scale as it is; channel c is shifted by (c - center) "
           "steps. In the block form channel c plays the keys of one long keyboard from "
           "(c - first) × W on."),
        this);
    pHint->setWordWrap(true);
    m_pSummaryLabel = new QLabel(this);
    m_pSummaryLabel->setObjectName(QStringLiteral("summaryLabel"));
    m_pSummaryLabel->setWordWrap(true);
    m_pSummaryLabel->setTextFormat(Qt::PlainText);
    m_pErrorLabel = new QLabel(this);
    m_pErrorLabel->setObjectName(QStringLiteral("errorLabel"));
    m_pErrorLabel->setWordWrap(true);
    m_pErrorLabel->setTextFormat(Qt::PlainText);
    ShowAsFault(*m_pErrorLabel);

    const CAddCancelButtons Buttons = MakeAddCancelButtons(*this, [this] { return IsValid(); });
    m_pAddButton = Buttons.m_pAdd;
    m_pCancelButton = Buttons.m_pCancel;
    auto* pButtons = Buttons.m_pBox;

    auto* pLayout = new QVBoxLayout(this);
    pLayout->addWidget(m_pBaseLabel);
    pLayout->addLayout(pForm);
    pLayout->addWidget(pHint);
    pLayout->addWidget(m_pSummaryLabel);
    pLayout->addWidget(m_pErrorLabel);
    pLayout->addStretch(1);
    pLayout->addWidget(pButtons);

    const auto fnUpdate = [this] { Update(); };
    // Runs after every edit has been created, so each of them is connected; an edit created after
    // this loop would not refresh the dialog.
    for (QLineEdit* pEdit : findChildren<QLineEdit*>())
        connect(pEdit, &QLineEdit::textChanged, this, fnUpdate);
    for (QRadioButton* pRadio : {m_pIntervalRadio, m_pDegreesRadio, m_pBlockRadio})
        connect(pRadio, &QRadioButton::toggled, this, fnUpdate);
    setMinimumWidth(fontMetrics().horizontalAdvance(QLatin1Char('M')) * 30);
    // The first Update runs with a default-constructed m_Base, before any SetBase.
    Update();
}

void CChannelLayoutDialog::SetBase(const CScaleDataset& Base)
{
    m_Base = Base;
    // A step of one period of the scale's own degrees, unless the user typed
    // another number: 31 for 31-equal, 12 for a scale without a period.
    const CScaleShape Shape = CScaleShape::FromDataset(Base);
    const int nPeriodDegrees = Shape.IsPeriodic() ? Shape.GetDegreeCount() : 12;
    // Replaces the text only while it still equals the value last offered. Example: 12 is offered,
    // and SetBase with a 31-degree period writes 31. If the user had typed 5, the 5 stays, but
    // m_nDegreesShown still becomes 31.
    if (m_pDegreesEdit->text().trimmed() == QString::number(m_nDegreesShown))
        m_pDegreesEdit->setText(QString::number(nPeriodDegrees));
    m_nDegreesShown = nPeriodDegrees;
    m_pBaseLabel->setText(
        tr("Copies of \"%1\", one for each channel:").arg(DecodeFileText(Base.m_strName)));
    Update();
}

bool CChannelLayoutDialog::ReadFields(CChannelLayout& Layout, QString& strError) const
{
    // The first and last channel are read in every mode, so an error in either is reported before
    // anything else.
    if (!ReadWhole(m_pFirstEdit, tr("First channel"), 1, MAX_CHANNEL, Layout.m_nFirst, strError) ||
        !ReadWhole(m_pLastEdit, tr("Last channel"), 1, MAX_CHANNEL, Layout.m_nLast, strError))
        return false;
    // Block mode returns here, so the center, interval and degree fields are neither read nor
    // checked; Update also disables the center field in this mode.
    if (m_pBlockRadio->isChecked())
        return ReadWhole(m_pBlockEdit, tr("Keys per channel"), 1, 128, Layout.m_nBlockWidth,
                         strError);
    // An empty center field is accepted and leaves Layout.m_nCenter at the value CChannelLayout
    // starts with.
    if (!m_pCenterEdit->text().trimmed().isEmpty() &&
        !ReadWhole(m_pCenterEdit, tr("Center channel"), 1, MAX_CHANNEL, Layout.m_nCenter, strError))
        return false;
    if (m_pDegreesRadio->isChecked())
    {
        if (!ReadWhole(m_pDegreesEdit, tr("Degrees"), -MAX_CHANNEL, MAX_CHANNEL,
                       Layout.m_nStepDegrees, strError))
            return false;
        if (Layout.m_nStepDegrees == 0)
        {
            strError = tr("Degrees: a step of 0 degrees makes every copy the same.");
            return false;
        }
        return true;
    }
    // Interval mode is the fallback whenever neither the block nor the degrees radio is checked.
    std::string strWhy;
    Layout.m_Step = CInterval::Parse(EncodeUserText(m_pIntervalEdit->text().trimmed()), strWhy);
    if (!Layout.m_Step)
    {
        strError = tr("Interval: ") + DecodeFileText(strWhy);
        return false;
    }
    return true;
}

void CChannelLayoutDialog::Update()
{
    m_pIntervalEdit->setEnabled(m_pIntervalRadio->isChecked());
    m_pDegreesEdit->setEnabled(m_pDegreesRadio->isChecked());
    m_pBlockEdit->setEnabled(m_pBlockRadio->isChecked());
    m_pCenterEdit->setEnabled(!m_pBlockRadio->isChecked());

    CChannelLayout Layout;
    QString strError;
    // Reset first, so a field error leaves a default-constructed result rather than copies made
    // from earlier field values.
    m_Result = CChannelLayoutResult();
    if (ReadFields(Layout, strError))
    {
        m_Result = LayOutChannels(m_Base, Layout);
        // The fields can all read well and the layout still fail; its message then takes the place
        // of a field error.
        if (!m_Result.m_bOk)
            strError = DecodeFileText(m_Result.m_strError);
    }
    // Kept for ErrorText, so the text stays available after the label changes.
    m_strError = strError;
    m_pErrorLabel->setText(strError);
    m_pErrorLabel->setVisible(!strError.isEmpty());
    m_pAddButton->setEnabled(m_Result.m_bOk);
    QString strSummary;
    // A summary appears only for a successful layout with at least one copy, and names the first
    // and last copy.
    if (m_Result.m_bOk && !m_Result.m_lstDatasets.empty())
    {
        strSummary = tr("%1 copies: \"%2\" to \"%3\".")
                         .arg(m_Result.m_lstDatasets.size())
                         .arg(DecodeFileText(m_Result.m_lstDatasets.front().m_strName),
                              DecodeFileText(m_Result.m_lstDatasets.back().m_strName));
        // A few notes say what is wrong; the dialog must stay on the screen.
        const std::size_t nNotes = m_Result.m_vstrNotes.size();
        // Example: 6 notes show the first 4, then "… and 2 more.".
        for (std::size_t i = 0; i < std::min<std::size_t>(nNotes, MAX_NOTES_SHOWN); ++i)
            strSummary += QLatin1Char('\n') + DecodeFileText(m_Result.m_vstrNotes[i]);
        if (nNotes > MAX_NOTES_SHOWN)
            strSummary += QLatin1Char('\n') + tr("… and %1 more.").arg(nNotes - MAX_NOTES_SHOWN);
    }
    m_pSummaryLabel->setText(strSummary);
    m_pSummaryLabel->setVisible(!strSummary.isEmpty());
}
} // namespace quenbar
