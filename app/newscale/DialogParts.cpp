/*
 * Builds the "Add" and "Cancel" pair the scale makers' dialogs share and paints a fault line.
 * "Add" is the default button, so Enter in a field presses it; "Cancel" is neither default nor
 * auto-default.
 */
#include "app/newscale/DialogParts.h"

#include <QColor>
#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPalette>
#include <QPushButton>

namespace quenbar
{
CAddCancelButtons MakeAddCancelButtons(QDialog& Dialog, std::function<bool()> fnValid)
{
    CAddCancelButtons Buttons;
    Buttons.m_pAdd = new QPushButton(QDialog::tr("&Add"), &Dialog);
    Buttons.m_pAdd->setObjectName(QStringLiteral("addButton"));
    Buttons.m_pAdd->setDefault(true);
    Buttons.m_pCancel = new QPushButton(QDialog::tr("&Cancel"), &Dialog);
    Buttons.m_pCancel->setObjectName(QStringLiteral("cancelButton"));
    Buttons.m_pCancel->setAutoDefault(false);
    Buttons.m_pBox = new QDialogButtonBox(&Dialog);
    Buttons.m_pBox->addButton(Buttons.m_pAdd, QDialogButtonBox::AcceptRole);
    Buttons.m_pBox->addButton(Buttons.m_pCancel, QDialogButtonBox::RejectRole);
    // Acceptance is driven by Add's clicked signal rather than the box's, so fnValid is asked
    // first; the functor is moved into the lambda and lives as long as the connection.
    QObject::connect(Buttons.m_pAdd, &QPushButton::clicked, &Dialog,
                     [&Dialog, fnValid = std::move(fnValid)]
                     {
                         if (fnValid())
                             Dialog.accept();
                     });
    QObject::connect(Buttons.m_pCancel, &QPushButton::clicked, &Dialog, &QDialog::reject);
    return Buttons;
}

void ShowAsFault(QLabel& Label)
{
    QPalette Palette = Label.palette();
    // Dark red on WindowText, the role a QLabel draws its text with.
    Palette.setColor(QPalette::WindowText, QColor(0xc0, 0x00, 0x00));
    Label.setPalette(Palette);
}
} // namespace quenbar
