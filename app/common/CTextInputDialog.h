#pragma once
// A small box that asks for one line of text under a prompt (template 129).
// The caller sets m_strPrompt and m_strText, runs DoModal and, on OK, reads the
// edited text back from m_strText; on Cancel both keep what the caller set.

#include <QDialog>
#include <QString>

class QLabel;
class QLineEdit;
class QPushButton;

namespace quenbar
{
class CTextInputDialog : public QDialog
{
    Q_OBJECT

public:
    explicit CTextInputDialog(QWidget* pParent = nullptr);
    ~CTextInputDialog() override;
    CTextInputDialog(const CTextInputDialog&) = delete;
    CTextInputDialog& operator=(const CTextInputDialog&) = delete;

    /// Runs the box: QDialog::Accepted on OK, QDialog::Rejected otherwise.
    int DoModal();

    QString m_strText;
    QString m_strPrompt;

    // Controls, for tests that drive the box.
    QLabel* m_pPrompt = nullptr;            ///< static 1007
    QLineEdit* m_pEdit = nullptr;           ///< edit 1008
    QPushButton* m_pOkButton = nullptr;     ///< button 1
    QPushButton* m_pCancelButton = nullptr; ///< button 2

protected:
    /// bSaveAndValidate false: members to controls; true: controls to members.
    void DoDataExchange(bool bSaveAndValidate);
    void accept() override;
};
} // namespace quenbar
