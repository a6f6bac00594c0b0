#pragma once
// Every modal box the editor asks the user through: file boxes, questions,
// messages, text input and the About box. The editor's commands talk only to
// this interface, so tests can answer for the user.

#include <optional>

#include <QString>
#include <QStringList>

class QWidget;

namespace quenbar
{
/// One file box: open or save, its filters as description/pattern pairs (the
/// first one preselected; patterns separated by ";") and the extension added
/// to a name typed without one.
struct CFileBox
{
    bool m_bSave = false;
    QString m_strDefaultExt; ///< "tun", "msf" or empty
    QStringList m_lstDescriptions;
    QStringList m_lstPatterns;
};

enum class EAnswer
{
    Yes,
    No,
    Cancel
};

class IUserPrompts
{
public:
    virtual ~IUserPrompts() = default;

    /// The full path the user chose, or nothing when the box was cancelled.
    /// An open box accepts only existing files; a save box asks before
    /// overwriting, after adding the default extension.
    virtual std::optional<QString> AskFileName(QWidget* pParent, const CFileBox& Box) = 0;
    /// As AskFileName, with strName (a file name without folder, with the
    /// box's extension) in the name field of a save box; "" suggests none.
    virtual std::optional<QString> AskSaveFileName(QWidget* pParent, const CFileBox& Box,
                                                   const QString& strName) = 0;
    /// Yes, No or Cancel; Cancel is the default and what closing the box means.
    virtual EAnswer AskYesNoCancel(QWidget* pParent, const QString& strText) = 0;
    /// A warning with an OK button.
    virtual void ShowWarning(QWidget* pParent, const QString& strText) = 0;
    /// A warning whose short text stays on the screen however long the
    /// details are: they wait behind "Show Details…".
    virtual void ShowWarningDetails(QWidget* pParent, const QString& strText,
                                    const QString& strDetails) = 0;
    /// A message that something went as asked, with an OK button; shown as a
    /// warning by prompts that know no other kind.
    virtual void ShowInformation(QWidget* pParent, const QString& strText)
    {
        ShowWarning(pParent, strText);
    }
    /// The text input box: true and the edited text on OK, false on Cancel.
    virtual bool AskText(QWidget* pParent, const QString& strPrompt, QString& strText) = 0;
    /// The About box, until the user closes it.
    virtual void ShowAbout(QWidget* pParent) = 0;
};
} // namespace quenbar
