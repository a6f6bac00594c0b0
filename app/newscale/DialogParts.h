#pragma once
// The parts the scale makers' dialogs share: their "Add" and "Cancel"
// buttons, and the colour of the line that names a faulty field.

#include <functional>

class QDialog;
class QDialogButtonBox;
class QLabel;
class QPushButton;

namespace quenbar
{
class CAddCancelButtons
{
public:
    QPushButton* m_pAdd = nullptr;
    QPushButton* m_pCancel = nullptr;
    QDialogButtonBox* m_pBox = nullptr;
};

/// "&Add", the default button, which accepts Dialog only while fnValid says
/// the fields make something to add, and "&Cancel", in a button box of Dialog.
CAddCancelButtons MakeAddCancelButtons(QDialog& Dialog, std::function<bool()> fnValid);
/// Paints the label's text in the colour of faults.
void ShowAsFault(QLabel& Label);
} // namespace quenbar
