/*
 * Builds the "Whole scale" page: a list of changes taken from CHANGES, one or two value fields, a
 * hint, an error line and an Apply button. Every edit of the fields, and every change chosen, runs
 * Update, which parses the fields for the chosen change with ParseChangeArguments, applies the
 * request to the target's current scale, shows any refusal, enables Apply only on success and,
 * while m_bDraw is set, hands the result to the target as a preview. Apply works the change out
 * again and commits it under the change's verb, so the scale committed is the one from the current
 * fields.
 */
#include "app/scalewindow/CWholeScaleChanges.h"

#include <algorithm>
#include <optional>
#include <string>

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/scalewindow/IScaleChangeTarget.h"
#include "changescale/CChangeArguments.h"

namespace quenbar
{
namespace
{
// The texts that describe one change: its title in the list, the verb the commit is named with,
// the labels of its fields and its hint.
struct SChangeInfo
{
    const char* m_szTitle;
    const char* m_szVerb;
    const char* m_szFirst;
    const char* m_szSecond; // nullptr: the change takes one value
    const char* m_szHint;
};

// Indexed by CWholeScaleChanges::EChange.
const SChangeInfo CHANGES[] = {
    {"Transpose by an interval", "Transpose", "Interval:", nullptr,
     "Every key sounds the interval higher (3/2, 700.0, 7\\12; below 1/1 goes down)."},
    {"Retune so that a key sounds a frequency", "Retune", "Key (0-127):", "Frequency (Hz):",
     "Every key moves by one ratio so that the key sounds the frequency."},
    {"Stretch or compress the period", "Stretch", "New period:", nullptr,
     "Every degree grows with the period (1202.0 stretches the octave by 2 cents)."},
    {"Rotate to the mode on a degree", "Rotate", "Degree:", nullptr,
     "The mode that starts on the degree; degree 0 stays on its key."},
    {"Approximate by the simplest ratios", "Approximate", "Within (cents):", "Odd limit (0: none):",
     "Every degree becomes the simplest ratio within the cents, its odd factors up to the limit."},
    {"Snap to the nearest equal steps", "Equalize", "Equal steps of the period:", nullptr,
     "Every degree goes to the nearest of this many equal steps of the period."},
};

// The window's changes are the parser's, in its order.
static_assert(CWholeScaleChanges::TRANSPOSE == static_cast<int>(EScaleChange::TRANSPOSE) &&
              CWholeScaleChanges::RETUNE == static_cast<int>(EScaleChange::RETUNE) &&
              CWholeScaleChanges::STRETCH == static_cast<int>(EScaleChange::STRETCH) &&
              CWholeScaleChanges::ROTATE == static_cast<int>(EScaleChange::ROTATE) &&
              CWholeScaleChanges::APPROXIMATE == static_cast<int>(EScaleChange::APPROXIMATE) &&
              CWholeScaleChanges::EQUALIZE == static_cast<int>(EScaleChange::EQUALIZE));
} // namespace

// Builds every widget before any signal is connected. The first addItem already makes index 0
// current, but nothing hears that yet, so the labels are set by the explicit OnChangeChosen call
// at the end.
CWholeScaleChanges::CWholeScaleChanges(IScaleChangeTarget& Target, QWidget* pParent)
    : QWidget(pParent), m_Target(Target)
{
    setObjectName(QStringLiteral("wholeScaleChanges"));
    m_pChange = new QComboBox(this);
    m_pChange->setObjectName(QStringLiteral("changeKind"));
    for (const SChangeInfo& Info : CHANGES)
        m_pChange->addItem(QString::fromUtf8(Info.m_szTitle));
    auto* pChangeLabel = new QLabel(QStringLiteral("C&hange:"), this);
    pChangeLabel->setBuddy(m_pChange);

    m_pFirst = new QLineEdit(this);
    m_pFirst->setObjectName(QStringLiteral("changeFirst"));
    m_pSecond = new QLineEdit(this);
    m_pSecond->setObjectName(QStringLiteral("changeSecond"));
    m_pFirstLabel = new QLabel(this);
    m_pFirstLabel->setBuddy(m_pFirst);
    m_pSecondLabel = new QLabel(this);
    m_pSecondLabel->setBuddy(m_pSecond);
    m_pHint = new QLabel(this);
    m_pHint->setWordWrap(true);
    m_pMessage = new QLabel(this);
    m_pMessage->setObjectName(QStringLiteral("changeMessage"));
    m_pMessage->setWordWrap(true);
    m_pMessage->setStyleSheet(QStringLiteral("color: #b00020"));
    m_pApply = new QPushButton(QStringLiteral("&Apply change"), this);
    m_pApply->setObjectName(QStringLiteral("applyChangeButton"));
    // Return in a field already calls Apply; without this, a button in a dialog could be pressed
    // by the same Return too.
    m_pApply->setAutoDefault(false);

    auto* pGrid = new QGridLayout();
    pGrid->addWidget(pChangeLabel, 0, 0);
    pGrid->addWidget(m_pChange, 0, 1);
    pGrid->addWidget(m_pFirstLabel, 1, 0);
    pGrid->addWidget(m_pFirst, 1, 1);
    pGrid->addWidget(m_pSecondLabel, 2, 0);
    pGrid->addWidget(m_pSecond, 2, 1);
    pGrid->setColumnStretch(1, 1);
    auto* pLayout = new QVBoxLayout(this);
    pLayout->addLayout(pGrid);
    pLayout->addWidget(m_pHint);
    pLayout->addWidget(m_pMessage);
    pLayout->addWidget(m_pApply, 0, Qt::AlignLeft);
    pLayout->addStretch(1);

    // Every path that touches the fields ends in Update, so the message, the button and the
    // preview always follow the latest text.
    connect(m_pChange, &QComboBox::currentIndexChanged, this, &CWholeScaleChanges::OnChangeChosen);
    connect(m_pFirst, &QLineEdit::textChanged, this, &CWholeScaleChanges::Update);
    connect(m_pSecond, &QLineEdit::textChanged, this, &CWholeScaleChanges::Update);
    connect(m_pFirst, &QLineEdit::returnPressed, this, [this] { Apply(); });
    connect(m_pSecond, &QLineEdit::returnPressed, this, [this] { Apply(); });
    connect(m_pApply, &QPushButton::clicked, this, [this] { Apply(); });
    OnChangeChosen();
}

void CWholeScaleChanges::OnChangeChosen()
{
    // An empty list reports index -1; the first change's texts are used then, so CHANGES is never
    // indexed out of range.
    const int nChange = std::max(0, m_pChange->currentIndex());
    const SChangeInfo& Info = CHANGES[nChange];
    // The mnemonics stay on the same letters whichever change is chosen.
    m_pFirstLabel->setText(QStringLiteral("&Value — ") + QString::fromUtf8(Info.m_szFirst));
    const bool bSecond = Info.m_szSecond != nullptr;
    m_pSecondLabel->setText(bSecond ? QStringLiteral("&Second value — ") +
                                          QString::fromUtf8(Info.m_szSecond)
                                    : QString());
    // A one-value change hides the second field and its label, but the text typed there stays and
    // is still passed to the parser.
    m_pSecondLabel->setVisible(bSecond);
    m_pSecond->setVisible(bSecond);
    m_pHint->setText(QString::fromUtf8(Info.m_szHint));
    Update();
}

void CWholeScaleChanges::Choose(EChange eChange, const QString& strFirst, const QString& strSecond)
{
    // Setting the index runs OnChangeChosen only if the index changes; Update runs again at the
    // end so the page matches the new fields whatever signals the setters sent.
    m_pChange->setCurrentIndex(eChange);
    m_pFirst->setText(strFirst);
    m_pSecond->setText(strSecond);
    Update();
}

void CWholeScaleChanges::ShowScale(bool bDraw)
{
    m_bDraw = bDraw;
    // Once drawing is off, Update leaves the preview alone, so the old drawing is taken away here.
    if (!bDraw)
        m_Target.Preview(nullptr);
    Update();
}

void CWholeScaleChanges::ClearValues()
{
    m_pFirst->clear();
    m_pSecond->clear();
    Update();
}

QString CWholeScaleChanges::Message() const
{
    return m_pMessage->text();
}

CChangeResult CWholeScaleChanges::Work() const
{
    const CScaleDataset* pDataset = m_Target.Current();
    if (pDataset == nullptr)
        return CChangeResult::Refused("No scale selected.");
    const int nChange = m_pChange->currentIndex();
    // This also keeps the later cast to EScaleChange within the values the static_assert ties to
    // the parser's.
    if (nChange < 0 || nChange >= CHANGE_COUNT)
        return CChangeResult::Refused("No change chosen.");
    std::string strError;
    const std::optional<CChangeRequest> Request =
        ParseChangeArguments(static_cast<EScaleChange>(nChange), m_pFirst->text().toStdString(),
                             m_pSecond->text().toStdString(), strError);
    if (!Request)
        return CChangeResult::Refused(strError);
    return Request->Apply(*pDataset);
}

void CWholeScaleChanges::Update()
{
    // With no scale, or nothing typed yet, no parse error is shown and no result is worked out.
    if (m_Target.Current() == nullptr || m_pFirst->text().trimmed().isEmpty())
    {
        m_pMessage->clear();
        m_pApply->setEnabled(false);
        if (m_bDraw)
            m_Target.Preview(nullptr);
        return;
    }
    const CChangeResult Result = Work();
    m_pMessage->setText(QString::fromStdString(Result.m_strError));
    m_pApply->setEnabled(Result.IsOk());
    if (m_bDraw)
        m_Target.Preview(Result.IsOk() ? &Result.m_Dataset : nullptr);
}

bool CWholeScaleChanges::Apply()
{
    // Work runs again instead of reusing Update's result, so a scale replaced since the last edit
    // is the one changed.
    const CChangeResult Result = Work();
    if (!Result.IsOk())
    {
        m_pMessage->setText(QString::fromStdString(Result.m_strError));
        return false;
    }
    // Work refused any index outside CHANGES, so the index is valid here.
    m_Target.Commit(Result.m_Dataset, CHANGES[m_pChange->currentIndex()].m_szVerb);
    return true;
}
} // namespace quenbar
