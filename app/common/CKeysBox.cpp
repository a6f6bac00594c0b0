/*
 * Builds the Keys window. KeyRows turns each command that has a shortcut into one row: its keys in
 * native text, joined by commas, beside its icon text with mnemonics and trailing dots removed. It
 * then adds fixed rows for keys the windows read themselves. The constructor fills a read-only
 * two-column table from those rows and sizes the window to show every row, bounded by the screen.
 */
#include "app/common/CKeysBox.h"

#include <QAction>
#include <QDialogButtonBox>
#include <QGuiApplication>
#include <QHeaderView>
#include <QKeySequence>
#include <QScreen>
#include <QTableWidget>
#include <QVBoxLayout>

namespace quenbar
{
namespace
{
// A command's text as a sentence: no underlined letter, no trailing dots.
QString PlainCommandText(const QString& strText)
{
    QString strPlain = strText;
    // "&&" is a literal ampersand, so it is parked as \x01 while every single '&' mnemonic marker
    // is dropped, then restored: "Save && &Close" becomes "Save & Close".
    strPlain.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
    strPlain.remove(QLatin1Char('&'));
    strPlain.replace(QStringLiteral("\x01"), QStringLiteral("&"));
    // Chops repeatedly, so "Open..." and "Open…" both end as "Open".
    while (strPlain.endsWith(QChar(0x2026)) || strPlain.endsWith(QLatin1Char('.')))
        strPlain.chop(1);
    return strPlain;
}
} // namespace

QList<CKeysBox::CKeyRow> CKeysBox::KeyRows(const QList<QAction*>& lstCommands)
{
    QList<CKeyRow> lstRows;
    for (const QAction* pAction : lstCommands)
    {
        // A command without keys gives no row.
        if (pAction->shortcuts().isEmpty())
            continue;
        QStringList lstKeys;
        // All shortcuts of one command share a row, e.g. "Ctrl+Y, Ctrl+Shift+Z".
        for (const QKeySequence& Keys : pAction->shortcuts())
            lstKeys.append(Keys.toString(QKeySequence::NativeText));
        // The icon text stays put where the text follows the command (Undo).
        lstRows.append({lstKeys.join(QStringLiteral(", ")), PlainCommandText(pAction->iconText())});
    }
    // Read by the windows themselves, not by commands.
    lstRows.append({tr("Enter"), tr("Edit the selected scale's name and channels (main window)")});
    lstRows.append({tr("Esc"), tr("Exit (main window)")});
    lstRows.append({tr("Up, Down"), tr("Select another scale (list of scales)")});
    lstRows.append({tr("Shift+F10, Menu"), tr("The main window's menu")});
    lstRows.append({tr("Alt+underlined letter"), tr("The button, field or menu of that letter")});
    lstRows.append({tr("Z S X D C V G B H N J M"), tr("Play the piano's lower octave (piano)")});
    lstRows.append({tr("Q 2 W 3 E R 5 T 6 Y 7 U I"), tr("Play the piano's upper octave (piano)")});
    // Written from the platform's standard Copy key in native text, not as fixed text.
    lstRows.append({QKeySequence(QKeySequence::Copy).toString(QKeySequence::NativeText),
                    tr("Copy the selected rows (note table)")});
    return lstRows;
}

CKeysBox::CKeysBox(const QList<QAction*>& lstCommands, QWidget* pParent) : QDialog(pParent)
{
    setObjectName(QStringLiteral("keysBox"));
    setWindowTitle(tr("Keys"));
    const QList<CKeyRow> lstRows = KeyRows(lstCommands);
    // The row count is fixed from lstRows before the cells are filled.
    m_pTable = new QTableWidget(static_cast<int>(lstRows.size()), 2, this);
    m_pTable->setObjectName(QStringLiteral("keysTable"));
    m_pTable->setHorizontalHeaderLabels({tr("Keys"), tr("What they do")});
    m_pTable->verticalHeader()->hide();
    m_pTable->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_pTable->setSelectionBehavior(QAbstractItemView::SelectRows);
    for (int nRow = 0; nRow < lstRows.size(); ++nRow)
    {
        m_pTable->setItem(nRow, 0, new QTableWidgetItem(lstRows[nRow].m_strKeys));
        m_pTable->setItem(nRow, 1, new QTableWidgetItem(lstRows[nRow].m_strMeaning));
    }
    // Widths come from the contents first, so the key column fits its longest entry and the
    // stretched meaning column takes what is left.
    m_pTable->resizeColumnsToContents();
    m_pTable->horizontalHeader()->setStretchLastSection(true);

    auto* pButtons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    connect(pButtons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* pLayout = new QVBoxLayout(this);
    pLayout->addWidget(m_pTable);
    pLayout->addWidget(pButtons);
    // Rows must have their final heights before the loop below sums rowHeight.
    m_pTable->resizeRowsToContents();
    // The whole table at once where the screen allows.
    const QFontMetrics Metrics(font());
    // Header plus six text lines of slack plus all rows: with a 24 px header, 16 px lines and 20
    // rows of 20 px, 24 + 96 + 400 = 520.
    int nHeight = m_pTable->horizontalHeader()->height() + Metrics.height() * 6;
    for (int nRow = 0; nRow < m_pTable->rowCount(); ++nRow)
        nHeight += m_pTable->rowHeight(nRow);
    QSize Size(Metrics.horizontalAdvance(QLatin1Char('M')) * 48, nHeight);
    if (const QScreen* pScreen = QGuiApplication::primaryScreen())
        Size = Size.boundedTo(pScreen->availableSize() * 0.9);
    resize(Size);
}
} // namespace quenbar
