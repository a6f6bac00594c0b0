/*
 * Shows the editor's modal Qt boxes: file boxes for opening and saving, yes/no/cancel questions,
 * warnings, a text prompt and the About box. A file box is configured from a CFileBox: its
 * description and pattern lists become Qt name filters, and a handler changes the default suffix
 * whenever the user picks another file type. Message text goes through ToDisplayLines and is shown
 * as plain text under the application name.
 */
#include "app/CQtUserPrompts.h"

#include <QCoreApplication>
#include <QFileDialog>
#include <QMessageBox>

#include "app/CAboutDialog.h"
#include "app/CTextInputDialog.h"
#include "app/TextBytes.h"

namespace quenbar
{
// Turns one description and its ';'-separated patterns into one Qt filter; for example "Scala
// files" with "*.scl;*.*" gives "Scala files (*.scl *)".
QString CQtUserPrompts::MakeNameFilter(const QString& strDescription, const QString& strPattern)
{
    // Qt separates patterns by blanks and matches "*.*" only against names
    // with a dot; the description keeps the familiar form, and the details
    // that Qt would show behind it are hidden by the box.
    QStringList lstPatterns;
    // SkipEmptyParts keeps a trailing or doubled ';' such as "*.scl;" from adding an empty
    // pattern.
    for (const QString& strOne : strPattern.split(QLatin1Char(';'), Qt::SkipEmptyParts))
        lstPatterns.append(strOne == QStringLiteral("*.*") ? QStringLiteral("*") : strOne);
    return strDescription + QStringLiteral(" (") + lstPatterns.join(QLatin1Char(' ')) +
           QLatin1Char(')');
}

void CQtUserPrompts::ConfigureFileDialog(QFileDialog& Dialog, const CFileBox& Box)
{
    // Uses Qt's own box rather than the platform's, so the options below and the filterSelected
    // handler apply.
    Dialog.setOption(QFileDialog::DontUseNativeDialog, true);
    Dialog.setOption(QFileDialog::HideNameFilterDetails, true);
    // Overwrite confirmation stays on: saving onto an existing name asks first.
    Dialog.setOption(QFileDialog::DontConfirmOverwrite, false);
    Dialog.setAcceptMode(Box.m_bSave ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    // An open box accepts only a file that exists; a save box accepts any name.
    Dialog.setFileMode(Box.m_bSave ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    // This suffix holds until the user picks a file type and the handler below replaces it.
    Dialog.setDefaultSuffix(Box.m_strDefaultExt);
    QStringList lstFilters;
    // Descriptions and patterns are paired by index; when one list is longer, its extra entries
    // are dropped.
    for (qsizetype i = 0; i < Box.m_lstDescriptions.size() && i < Box.m_lstPatterns.size(); ++i)
        lstFilters.append(MakeNameFilter(Box.m_lstDescriptions[i], Box.m_lstPatterns[i]));
    Dialog.setNameFilters(lstFilters);
    if (!lstFilters.isEmpty())
        Dialog.selectNameFilter(lstFilters.first());

    // A name typed without extension takes the extension of the file type
    // chosen, when that type has one ("*.scl"); otherwise the box's own.
    QObject::connect(&Dialog, &QFileDialog::filterSelected, &Dialog,
                     [&Dialog, lstFilters, Box](const QString& strFilter)
                     {
                         // The box hands over the description alone while it
                         // hides the patterns behind it.
                         qsizetype nIndex = Box.m_lstDescriptions.indexOf(strFilter);
                         // Falls back to the whole filter text, such as "Scala files (*.scl)", in
                         // case the box reports that instead of the description alone.
                         if (nIndex < 0)
                             nIndex = lstFilters.indexOf(strFilter);
                         QString strSuffix = Box.m_strDefaultExt;
                         // Open boxes, and filters matched to no pattern, keep the box's own
                         // extension.
                         if (Box.m_bSave && nIndex >= 0 && nIndex < Box.m_lstPatterns.size())
                         {
                             const QString& strPattern = Box.m_lstPatterns[nIndex];
                             const QString strExt = strPattern.mid(2);
                             // Only one plain extension qualifies: "*.scl" gives "scl", while
                             // "*.*", "*.scl;*.kbm", "*.tar.gz" and "*." all keep the box's own
                             // extension.
                             if (strPattern.startsWith(QStringLiteral("*.")) && !strExt.isEmpty() &&
                                 !strExt.contains(QLatin1Char('*')) &&
                                 !strExt.contains(QLatin1Char(';')) &&
                                 !strExt.contains(QLatin1Char('.')))
                                 strSuffix = strExt;
                         }
                         // Set on every change, so switching back to a type without its own
                         // extension restores the box's default.
                         Dialog.setDefaultSuffix(strSuffix);
                     });
}

std::optional<QString> CQtUserPrompts::AskFileName(QWidget* pParent, const CFileBox& Box)
{
    QFileDialog Dialog(pParent);
    ConfigureFileDialog(Dialog, Box);
    // Cancel, Escape or closing the box all give nullopt.
    if (Dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    const QStringList lstFiles = Dialog.selectedFiles();
    if (lstFiles.isEmpty())
        return std::nullopt;
    return lstFiles.first();
}

EAnswer CQtUserPrompts::AskYesNoCancel(QWidget* pParent, const QString& strText)
{
    QMessageBox Box(QMessageBox::Warning, QCoreApplication::applicationName(),
                    ToDisplayLines(strText),
                    QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, pParent);
    Box.setTextFormat(Qt::PlainText);
    // Cancel is both the default and the Escape button, so Enter or Escape never answers Yes or No
    // by accident.
    Box.setDefaultButton(QMessageBox::Cancel);
    Box.setEscapeButton(QMessageBox::Cancel);
    switch (Box.exec())
    {
    case QMessageBox::Yes:
        return EAnswer::Yes;
    case QMessageBox::No:
        return EAnswer::No;
    // Any other result, such as closing the box from its title bar, counts as Cancel.
    default:
        return EAnswer::Cancel;
    }
}

void CQtUserPrompts::ShowWarning(QWidget* pParent, const QString& strText)
{
    QMessageBox Box(QMessageBox::Warning, QCoreApplication::applicationName(),
                    ToDisplayLines(strText), QMessageBox::Ok, pParent);
    // Plain text keeps characters such as '<' in a message from being read as markup.
    Box.setTextFormat(Qt::PlainText);
    Box.exec();
}

// strText is both the initial text and the result; it is left unchanged when the user cancels.
bool CQtUserPrompts::AskText(QWidget* pParent, const QString& strPrompt, QString& strText)
{
    CTextInputDialog Dialog(pParent);
    Dialog.m_strPrompt = strPrompt;
    Dialog.m_strText = strText;
    if (Dialog.DoModal() != QDialog::Accepted)
        return false;
    strText = Dialog.m_strText;
    return true;
}

void CQtUserPrompts::ShowAbout(QWidget* pParent)
{
    CAboutDialog Dialog(pParent);
    Dialog.exec();
}
} // namespace quenbar
