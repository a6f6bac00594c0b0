/*
 * Shows the current scale as .scl and .kbm texts made by MakeScalaTexts, and on each edit runs the
 * texts through ApplyScalaTexts against that scale to show the first error and enable Apply. The
 * texts as filled are kept as the page's own; while both editors still hold them there is nothing
 * to check or apply. Apply runs the same ApplyScalaTexts again and commits the result as one step.
 * An error message starts with which of the two texts it is in.
 */
#include "app/scalewindow/CScalaTextEditor.h"

#include <QFontDatabase>
#include <QGridLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/common/TextBytes.h"
#include "app/scalewindow/IScaleChangeTarget.h"
#include "changescale/ScalaTexts.h"

namespace quenbar
{
namespace
{
// The name put before an error; any other value gives no prefix and leaves the bare message.
QString WhichText(EScalaText eText)
{
    switch (eText)
    {
    case EScalaText::SCALE:
        return QStringLiteral("Scale (.scl): ");
    case EScalaText::MAPPING:
        return QStringLiteral("Keyboard mapping (.kbm): ");
    default:
        return QString();
    }
}
} // namespace

CScalaTextEditor::CScalaTextEditor(IScaleChangeTarget& Target, QWidget* pParent)
    : QWidget(pParent), m_Target(Target)
{
    setObjectName(QStringLiteral("scalaTextEditor"));
    const QFont Fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    m_pScaleText = new QPlainTextEdit(this);
    m_pScaleText->setObjectName(QStringLiteral("sclText"));
    m_pMappingText = new QPlainTextEdit(this);
    m_pMappingText->setObjectName(QStringLiteral("kbmText"));
    for (QPlainTextEdit* pEdit : {m_pScaleText, m_pMappingText})
    {
        pEdit->setFont(Fixed);
        // Tab moves focus to the next field instead of typing a tab into the text.
        pEdit->setTabChangesFocus(true);
        pEdit->setLineWrapMode(QPlainTextEdit::NoWrap);
        connect(pEdit, &QPlainTextEdit::textChanged, this, &CScalaTextEditor::Check);
    }
    auto* pScaleLabel = new QLabel(QStringLiteral("Scale, .scl te&xt:"), this);
    pScaleLabel->setBuddy(m_pScaleText);
    auto* pMappingLabel = new QLabel(QStringLiteral("Keyboard &mapping, .kbm text:"), this);
    pMappingLabel->setBuddy(m_pMappingText);

    m_pMessage = new QLabel(this);
    m_pMessage->setObjectName(QStringLiteral("scalaMessage"));
    m_pMessage->setWordWrap(true);
    m_pMessage->setStyleSheet(QStringLiteral("color: #b00020"));
    m_pApply = new QPushButton(QStringLiteral("A&pply texts"), this);
    m_pApply->setObjectName(QStringLiteral("applyScalaButton"));
    m_pApply->setAutoDefault(false);
    connect(m_pApply, &QPushButton::clicked, this, [this] { Apply(); });

    auto* pGrid = new QGridLayout();
    pGrid->addWidget(pScaleLabel, 0, 0);
    pGrid->addWidget(pMappingLabel, 0, 1);
    pGrid->addWidget(m_pScaleText, 1, 0);
    pGrid->addWidget(m_pMappingText, 1, 1);
    auto* pLayout = new QVBoxLayout(this);
    pLayout->addLayout(pGrid, 1);
    pLayout->addWidget(m_pMessage);
    pLayout->addWidget(m_pApply, 0, Qt::AlignLeft);
}

QString CScalaTextEditor::Message() const
{
    return m_pMessage->text();
}

void CScalaTextEditor::ShowScale()
{
    // Cleared first, so with no scale or a failed MakeScalaTexts both editors are emptied.
    m_strOwnScale.clear();
    m_strOwnMapping.clear();
    QString strError;
    if (const CScaleDataset* pDataset = m_Target.Current())
    {
        std::string strScale;
        std::string strMapping;
        std::string strMakeError;
        if (MakeScalaTexts(*pDataset, "Quenbar", strScale, strMapping, strMakeError))
        {
            m_strOwnScale = DecodeFileText(strScale);
            m_strOwnMapping = DecodeFileText(strMapping);
        }
        else
            strError = DecodeFileText(strMakeError);
    }
    for (auto [pEdit, pText] :
         {std::pair{m_pScaleText, &m_strOwnScale}, std::pair{m_pMappingText, &m_strOwnMapping}})
    {
        // Blocked so that Check does not run after the first editor is filled and before the
        // second.
        const QSignalBlocker Blocker(pEdit);
        pEdit->setPlainText(*pText);
    }
    // What the editor holds now, line ends as it keeps them.
    m_strOwnScale = m_pScaleText->toPlainText();
    m_strOwnMapping = m_pMappingText->toPlainText();
    // The editors now hold their own texts, so Check clears the message and turns Apply off.
    Check();
    // Set after Check, which has just cleared the message.
    if (!strError.isEmpty())
        m_pMessage->setText(strError);
}

bool CScalaTextEditor::IsOwnText() const
{
    // Both texts must match; a change in either one counts as new text.
    return m_pScaleText->toPlainText() == m_strOwnScale &&
           m_pMappingText->toPlainText() == m_strOwnMapping;
}

void CScalaTextEditor::Check()
{
    const CScaleDataset* pDataset = m_Target.Current();
    if (pDataset == nullptr || IsOwnText())
    {
        m_pMessage->clear();
        m_pApply->setEnabled(false);
        return;
    }
    // The texts are fully applied to find an error, and the result is dropped; Apply works it out
    // again.
    const CScalaTextsResult Result =
        ApplyScalaTexts(*pDataset, EncodeUserText(m_pScaleText->toPlainText()),
                        EncodeUserText(m_pMappingText->toPlainText()));
    m_pMessage->setText(Result.IsOk()
                            ? QString()
                            : WhichText(Result.m_eFaultyText) + DecodeFileText(Result.m_strError));
    m_pApply->setEnabled(Result.IsOk());
}

bool CScalaTextEditor::Apply()
{
    const CScaleDataset* pDataset = m_Target.Current();
    // The scale's own texts would only round its keys to what the texts hold.
    if (pDataset == nullptr || IsOwnText())
        return false;
    // Run on the texts as they are now; on an error it is shown and nothing is committed.
    const CScalaTextsResult Result =
        ApplyScalaTexts(*pDataset, EncodeUserText(m_pScaleText->toPlainText()),
                        EncodeUserText(m_pMappingText->toPlainText()));
    if (!Result.IsOk())
    {
        m_pMessage->setText(WhichText(Result.m_eFaultyText) + DecodeFileText(Result.m_strError));
        return false;
    }
    // The scale is committed through the target, with the label passed to Commit.
    m_Target.Commit(Result.m_Dataset, "Apply Scala texts to");
    return true;
}
} // namespace quenbar
