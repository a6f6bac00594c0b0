/*
 * Builds a fixed-size box with a prompt, an edit field and OK and Cancel buttons, placed in dialog
 * units of its font. DoModal copies m_strText and m_strPrompt into the controls, focuses and
 * selects the edit field, then runs exec. Only accept copies the edit field back into m_strText,
 * so Cancel or closing leaves it as the caller set it.
 */
#include "app/common/CTextInputDialog.h"

#include <limits>

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "app/common/CDialogUnits.h"
#include "app/common/TextBytes.h"

namespace quenbar
{
CTextInputDialog::CTextInputDialog(QWidget* pParent)
    : QDialog(pParent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                           Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint)
{
    setWindowTitle(QStringLiteral("Dialog"));
    // Maps dialog-unit rectangles to pixels for this font, so the geometry below scales with it.
    const CDialogUnits Units(font());

    m_pPrompt = new QLabel(QStringLiteral("Input text:"), this);
    m_pPrompt->setObjectName(QStringLiteral("prompt1007"));
    m_pPrompt->setTextFormat(Qt::PlainText);
    m_pPrompt->setWordWrap(true);
    m_pPrompt->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_pPrompt->setGeometry(Units.MapRect(7, 7, 227, 36));

    m_pEdit = new QLineEdit(this);
    m_pEdit->setObjectName(QStringLiteral("edit1008"));
    // The edit field sets no length limit of its own.
    m_pEdit->setMaxLength(std::numeric_limits<int>::max());
    m_pEdit->setGeometry(Units.MapRect(7, 48, 227, 14));

    m_pOkButton = new QPushButton(QStringLiteral("OK"), this);
    m_pOkButton->setObjectName(QStringLiteral("okButton"));
    // Enter in the edit field presses OK.
    m_pOkButton->setDefault(true);
    m_pOkButton->setGeometry(Units.MapRect(62, 65, 50, 14));

    m_pCancelButton = new QPushButton(QStringLiteral("Abbrechen"), this);
    m_pCancelButton->setObjectName(QStringLiteral("cancelButton"));
    m_pCancelButton->setGeometry(Units.MapRect(128, 65, 50, 14));

    setTabOrder(m_pEdit, m_pOkButton);
    setTabOrder(m_pOkButton, m_pCancelButton);
    connect(m_pOkButton, &QPushButton::clicked, this, &CTextInputDialog::accept);
    connect(m_pCancelButton, &QPushButton::clicked, this, &CTextInputDialog::reject);

    // The size is fixed, so the hand-placed controls never need to move.
    setFixedSize(Units.MapX(241), Units.MapY(86));
}

CTextInputDialog::~CTextInputDialog() = default;

int CTextInputDialog::DoModal()
{
    // Members set after construction reach the controls only here, so DoModal must be the way the
    // box is run.
    DoDataExchange(false);
    m_pEdit->setFocus();
    // The whole text is selected so that typing replaces it.
    m_pEdit->selectAll();
    return exec();
}

void CTextInputDialog::DoDataExchange(bool bSaveAndValidate)
{
    if (bSaveAndValidate)
    {
        m_strText = m_pEdit->text();
        return; // the prompt cannot be edited, so it keeps the caller's text
    }
    m_pEdit->setText(m_strText);
    m_pEdit->setCursorPosition(static_cast<int>(m_strText.size()));
    m_pPrompt->setText(ToDisplayLines(m_strPrompt));
}

void CTextInputDialog::accept()
{
    // The edit field is read before closing, so m_strText holds it once exec returns Accepted.
    DoDataExchange(true);
    QDialog::accept();
}
} // namespace quenbar
