#pragma once
// The About box (template 100): the program icon, its name and version, OK.

#include <QDialog>

class QPushButton;

namespace quenbar
{
class CAboutDialog : public QDialog
{
    Q_OBJECT

public:
    explicit CAboutDialog(QWidget* pParent = nullptr);
    ~CAboutDialog() override;
    CAboutDialog(const CAboutDialog&) = delete;
    CAboutDialog& operator=(const CAboutDialog&) = delete;

    QPushButton* m_pOkButton = nullptr;
};
} // namespace quenbar
