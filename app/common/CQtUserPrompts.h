#pragma once
// The real boxes behind IUserPrompts: Qt's own (non-native) file box, message
// boxes with the warning icon titled with the application name, the text
// input box and the About box.

#include "app/common/IUserPrompts.h"

class QFileDialog;

namespace quenbar
{
class CQtUserPrompts : public IUserPrompts
{
public:
    std::optional<QString> AskFileName(QWidget* pParent, const CFileBox& Box) override;
    std::optional<QString> AskSaveFileName(QWidget* pParent, const CFileBox& Box,
                                           const QString& strName) override;
    EAnswer AskYesNoCancel(QWidget* pParent, const QString& strText) override;
    void ShowWarning(QWidget* pParent, const QString& strText) override;
    void ShowInformation(QWidget* pParent, const QString& strText) override;
    void ShowWarningDetails(QWidget* pParent, const QString& strText,
                            const QString& strDetails) override;
    bool AskText(QWidget* pParent, const QString& strPrompt, QString& strText) override;
    void ShowAbout(QWidget* pParent) override;

    /// Sets up a file box as Box describes. Qt's own box is used because it
    /// adds the default extension before it asks about overwriting, and
    /// "*.*" becomes "*" so that names without a dot show too.
    static void ConfigureFileDialog(QFileDialog& Dialog, const CFileBox& Box);
    /// Opens the box in its detail view, as large as it needs to be to show
    /// the name, size, type and date of a file without cutting them, as far
    /// as the screen allows.
    static void SizeFileDialog(QFileDialog& Dialog);
    /// The name filter handed to Qt for one description/pattern pair.
    static QString MakeNameFilter(const QString& strDescription, const QString& strPattern);
};
} // namespace quenbar
