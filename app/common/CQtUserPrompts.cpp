#include "app/common/CQtUserPrompts.h"

#include "app/common/AppResources.h"

#include <algorithm>

#include <QCoreApplication>
#include <QDateTime>
#include <QFileDialog>
#include <QHeaderView>
#include <QLayout>
#include <QLineEdit>
#include <QLocale>
#include <QMessageBox>
#include <QScreen>
#include <QStyle>
#include <QTreeView>

#include "app/common/CAboutDialog.h"
#include "app/common/CTextInputDialog.h"
#include "app/common/TextBytes.h"

namespace quenbar
{
QString CQtUserPrompts::MakeNameFilter(const QString& strDescription, const QString& strPattern)
{
    // Qt separates patterns by blanks and matches "*.*" only against names
    // with a dot; the description keeps the familiar form, and the details
    // that Qt would show behind it are hidden by the box.
    QStringList lstPatterns;
    for (const QString& strOne : strPattern.split(QLatin1Char(';'), Qt::SkipEmptyParts))
        lstPatterns.append(strOne == QStringLiteral("*.*") ? QStringLiteral("*") : strOne);
    return strDescription + QStringLiteral(" (") + lstPatterns.join(QLatin1Char(' ')) +
           QLatin1Char(')');
}

void CQtUserPrompts::ConfigureFileDialog(QFileDialog& Dialog, const CFileBox& Box)
{
    Dialog.setOption(QFileDialog::DontUseNativeDialog, true);
    Dialog.setOption(QFileDialog::HideNameFilterDetails, true);
    Dialog.setOption(QFileDialog::DontConfirmOverwrite, false);
    Dialog.setAcceptMode(Box.m_bSave ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    Dialog.setFileMode(Box.m_bSave ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    Dialog.setDefaultSuffix(Box.m_strDefaultExt);
    QStringList lstFilters;
    for (qsizetype i = 0; i < Box.m_lstDescriptions.size() && i < Box.m_lstPatterns.size(); ++i)
        lstFilters.append(MakeNameFilter(Box.m_lstDescriptions[i], Box.m_lstPatterns[i]));
    Dialog.setNameFilters(lstFilters);
    if (!lstFilters.isEmpty())
        Dialog.selectNameFilter(lstFilters.first());

    // A name typed without extension takes the extension of the file type
    // chosen, when that type has one ("*.scl"); otherwise the box's own.
    QObject::connect(
        &Dialog, &QFileDialog::filterSelected, &Dialog,
        [&Dialog, lstFilters, Box](const QString& strFilter)
        {
            // The box hands over the description alone while it
            // hides the patterns behind it.
            qsizetype nIndex = Box.m_lstDescriptions.indexOf(strFilter);
            if (nIndex < 0)
                nIndex = lstFilters.indexOf(strFilter);
            QString strSuffix = Box.m_strDefaultExt;
            if (Box.m_bSave && nIndex >= 0 && nIndex < Box.m_lstPatterns.size())
            {
                const QString& strPattern = Box.m_lstPatterns[nIndex];
                const QString strExt = strPattern.mid(2);
                if (strPattern.startsWith(QStringLiteral("*.")) && !strExt.isEmpty() &&
                    !strExt.contains(QLatin1Char('*')) && !strExt.contains(QLatin1Char(';')) &&
                    !strExt.contains(QLatin1Char('.')))
                    strSuffix = strExt;
            }
            // A suggested name ending in the extension of the type
            // chosen before takes the one of the new type.
            auto* pName = Dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            const QString strOld = QLatin1Char('.') + Dialog.defaultSuffix();
            if (Box.m_bSave && pName != nullptr && !Dialog.defaultSuffix().isEmpty() &&
                pName->text().size() > strOld.size() && pName->text().endsWith(strOld))
                pName->setText(pName->text().chopped(strOld.size()) + QLatin1Char('.') + strSuffix);
            Dialog.setDefaultSuffix(strSuffix);
        });
}

namespace
{
// Grows a file box when it is shown, once its layout is real, by as much as
// its list of files lacks; before that the box knows no true widths.
class CFileBoxGrower : public QObject
{
public:
    CFileBoxGrower(QFileDialog& Dialog, QTreeView& Tree, QSize Needed)
        : QObject(&Dialog), m_Dialog(Dialog), m_Tree(Tree), m_Needed(Needed)
    {
        Dialog.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* pWatched, QEvent* pEvent) override
    {
        if (pWatched != &m_Dialog || pEvent->type() != QEvent::Show)
            return false;
        m_Dialog.removeEventFilter(this);
        if (m_Dialog.layout() != nullptr)
            m_Dialog.layout()->activate();
        const QSize Lacking(std::max(0, m_Needed.width() - m_Tree.width()),
                            std::max(0, m_Needed.height() - m_Tree.height()));
        QSize Size = m_Dialog.size() + Lacking;
        if (const QScreen* pScreen = m_Dialog.screen())
            Size = Size.boundedTo(pScreen->availableSize());
        m_Dialog.resize(Size);
        deleteLater();
        return false;
    }

private:
    QFileDialog& m_Dialog;
    QTreeView& m_Tree;
    QSize m_Needed;
};
} // namespace

void CQtUserPrompts::SizeFileDialog(QFileDialog& Dialog)
{
    Dialog.setViewMode(QFileDialog::Detail);
    auto* pTree = Dialog.findChild<QTreeView*>(QStringLiteral("treeView"));
    if (pTree == nullptr)
        return;
    // Each column as wide as a typical entry of it, and never narrower than
    // its title: the name of a scale file, the size of a large one, the
    // longer of the two file types, a date with a two-digit day and hour.
    const QFontMetrics Metrics(pTree->font());
    const QLocale Locale = QLocale::system();
    const QString vSamples[] = {
        QStringLiteral("Werckmeister III, 1691 (well).tun"),
        Locale.formattedDataSize(999 * 1024 + 999), QStringLiteral("Orvelia multiple scale file"),
        Locale.toString(QDateTime(QDate(2026, 12, 28), QTime(23, 58)), QLocale::ShortFormat)};
    const int nPadding = 3 * Metrics.averageCharWidth();
    QHeaderView* pHeader = pTree->header();
    int nWidth = 2 * pTree->frameWidth() + pTree->style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    for (int i = 0; i < pHeader->count() && i < 4; ++i)
    {
        int nColumn = Metrics.horizontalAdvance(vSamples[i]) + nPadding;
        if (i == 0)
            nColumn += pTree->iconSize().width() + pTree->indentation();
        nColumn = std::max(nColumn, pHeader->sectionSizeHint(i));
        pHeader->resizeSection(i, nColumn);
        nWidth += nColumn;
    }
    // Room for a dozen files or so below the column titles.
    const int nHeight = pHeader->sizeHint().height() + 14 * (Metrics.height() + 4);
    new CFileBoxGrower(Dialog, *pTree, QSize(nWidth, nHeight));
}

std::optional<QString> CQtUserPrompts::AskFileName(QWidget* pParent, const CFileBox& Box)
{
    return AskSaveFileName(pParent, Box, QString());
}

std::optional<QString> CQtUserPrompts::AskSaveFileName(QWidget* pParent, const CFileBox& Box,
                                                       const QString& strName)
{
    QFileDialog Dialog(pParent);
    ConfigureFileDialog(Dialog, Box);
    SizeFileDialog(Dialog);
    if (Box.m_bSave && !strName.isEmpty())
        Dialog.selectFile(strName);
    if (Dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    const QStringList lstFiles = Dialog.selectedFiles();
    if (lstFiles.isEmpty())
        return std::nullopt;
    return lstFiles.first();
}

EAnswer CQtUserPrompts::AskYesNoCancel(QWidget* pParent, const QString& strText)
{
    QMessageBox Box(QMessageBox::Warning, AppDisplayName(), ToDisplayLines(strText),
                    QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, pParent);
    Box.setTextFormat(Qt::PlainText);
    Box.setDefaultButton(QMessageBox::Cancel);
    Box.setEscapeButton(QMessageBox::Cancel);
    switch (Box.exec())
    {
    case QMessageBox::Yes:
        return EAnswer::Yes;
    case QMessageBox::No:
        return EAnswer::No;
    default:
        return EAnswer::Cancel;
    }
}

void CQtUserPrompts::ShowWarning(QWidget* pParent, const QString& strText)
{
    QMessageBox Box(QMessageBox::Warning, AppDisplayName(), ToDisplayLines(strText),
                    QMessageBox::Ok, pParent);
    Box.setTextFormat(Qt::PlainText);
    Box.exec();
}

void CQtUserPrompts::ShowInformation(QWidget* pParent, const QString& strText)
{
    QMessageBox Box(QMessageBox::Information, AppDisplayName(), ToDisplayLines(strText),
                    QMessageBox::Ok, pParent);
    Box.setTextFormat(Qt::PlainText);
    Box.exec();
}

void CQtUserPrompts::ShowWarningDetails(QWidget* pParent, const QString& strText,
                                        const QString& strDetails)
{
    QMessageBox Box(QMessageBox::Warning, QCoreApplication::applicationName(),
                    ToDisplayLines(strText), QMessageBox::Ok, pParent);
    Box.setTextFormat(Qt::PlainText);
    Box.setDetailedText(ToDisplayLines(strDetails));
    Box.exec();
}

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
