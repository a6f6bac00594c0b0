/*
 * Builds the About box from fixed positions given in dialog units and scaled to the dialog's font:
 * the program icon, a name and version label, and an OK button that accepts.
 */
#include "app/common/CAboutDialog.h"

#include <QLabel>
#include <QPushButton>

#include "app/common/AppResources.h"
#include "app/common/CDialogUnits.h"

namespace quenbar
{
CAboutDialog::CAboutDialog(QWidget* pParent)
    : QDialog(pParent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                           Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint)
{
    setWindowTitle(QStringLiteral("Info über Quenbar"));
    const CDialogUnits Units(font());

    // An icon control takes the size of the icon, 32 x 32, at its position.
    auto* pIcon = new QLabel(this);
    pIcon->setObjectName(QStringLiteral("aboutIcon"));
    pIcon->setPixmap(LoadProgramIcon().pixmap(32, 32));
    pIcon->setGeometry(Units.MapX(11), Units.MapY(17), 32, 32);

    auto* pText = new QLabel(QStringLiteral("Quenbar Version 1.0"), this);
    pText->setObjectName(QStringLiteral("aboutText"));
    pText->setTextFormat(Qt::PlainText);
    pText->setGeometry(Units.MapRect(40, 10, 119, 8));

    m_pOkButton = new QPushButton(QStringLiteral("OK"), this);
    m_pOkButton->setObjectName(QStringLiteral("okButton"));
    // As the default button, OK closes the box on Enter.
    m_pOkButton->setDefault(true);
    m_pOkButton->setGeometry(Units.MapRect(178, 7, 50, 14));
    connect(m_pOkButton, &QPushButton::clicked, this, &CAboutDialog::accept);

    setWindowIcon(LoadProgramIcon());
    // Fixed at 235 by 55 dialog units, so the box cannot be resized.
    setFixedSize(Units.MapX(235), Units.MapY(55));
}

CAboutDialog::~CAboutDialog() = default;
} // namespace quenbar
