/*
 * Shows the note table read-only, with whole rows selected, fixed row heights, and column widths
 * computed from sample text rather than from the rows. ColumnWidth serves both SetColumnWidths,
 * run at construction and after each model reset, and PreferredWidth, which sums the widths so the
 * window can size itself. Copy puts the selected rows on the clipboard as tab-separated text.
 */
#include "app/scaleviews/CNoteTableView.h"

#include <algorithm>
#include <vector>

#include <QClipboard>
#include <QGuiApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QScrollBar>

#include "app/scaleviews/CNoteTableModel.h"

namespace quenbar
{
CNoteTableView::CNoteTableView(CNoteTableModel* pModel, QWidget* pParent)
    : QTableView(pParent), m_pModel(pModel)
{
    setModel(pModel);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setWordWrap(false);
    setCornerButtonEnabled(false);
    setTabKeyNavigation(false);
    verticalHeader()->hide();
    // Fixed row heights and column widths: measuring 128 rows on every
    // change of scale would cost more than the rest of the update.
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // Each row is the font's height plus 4 pixels.
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 4);
    horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    // The last column takes any width left over.
    horizontalHeader()->setStretchLastSection(true);
    horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
    // A reset model brings its columns back at the default width.
    connect(pModel, &QAbstractItemModel::modelReset, this, &CNoteTableView::SetColumnWidths);
    SetColumnWidths();
}

void CNoteTableView::SetColumnWidths()
{
    for (int nColumn = 0; nColumn < m_pModel->columnCount(); ++nColumn)
        setColumnWidth(nColumn, ColumnWidth(nColumn));
}

// The width is the wider of the sample and the header text, plus the width of MM as margin.
// Example: a 30 px sample, a 50 px header and a 20 px MM give 70 px.
int CNoteTableView::ColumnWidth(int nColumn) const
{
    // Samples of the widest values a usual scale shows in each column.
    static const char* const SAMPLES[CNoteTable::COLUMN_COUNT] = {
        "127", "C#-1", "12543.854", "-1234.56", "-1234.56", "127"};
    // A column beyond the samples gets width 0, including any extra model column that
    // SetColumnWidths sets.
    if (nColumn < 0 || nColumn >= CNoteTable::COLUMN_COUNT)
        return 0;
    const QFontMetrics Metrics(font());
    const QFontMetrics HeaderMetrics(horizontalHeader()->font());
    const int nValue = Metrics.horizontalAdvance(QLatin1String(SAMPLES[nColumn]));
    const int nHeader =
        HeaderMetrics.horizontalAdvance(QString::fromStdString(CNoteTable::HeaderText(nColumn)));
    return std::max(nValue, nHeader) + Metrics.horizontalAdvance(QStringLiteral("MM"));
}

int CNoteTableView::PreferredWidth() const
{
    // Both frame edges and the vertical scroll bar are counted, so the columns fit beside the
    // scroll bar.
    int nWidth = 2 * frameWidth() + verticalScrollBar()->sizeHint().width();
    for (int nColumn = 0; nColumn < CNoteTable::COLUMN_COUNT; ++nColumn)
        nWidth += ColumnWidth(nColumn);
    return nWidth;
}

QString CNoteTableView::SelectedRowsText() const
{
    std::vector<int> vnRows;
    // selectedRows gives the column-0 index of each fully selected row, which with whole-row
    // selection is each selected row.
    for (const QModelIndex& Index : selectionModel()->selectedRows())
        vnRows.push_back(Index.row());
    // With nothing selected the text is empty, and CopySelectedRows leaves the clipboard as it
    // was.
    if (vnRows.empty())
        return QString();
    return QString::fromStdString(m_pModel->Table().TabSeparatedText(std::move(vnRows)));
}

void CNoteTableView::CopySelectedRows()
{
    const QString strText = SelectedRowsText();
    if (!strText.isEmpty())
        QGuiApplication::clipboard()->setText(strText);
}

void CNoteTableView::keyPressEvent(QKeyEvent* pEvent)
{
    // The view's own Copy would take only the current cell.
    if (pEvent->matches(QKeySequence::Copy))
    {
        CopySelectedRows();
        // Accepted so the key goes no further to the parent widgets.
        pEvent->accept();
        return;
    }
    QTableView::keyPressEvent(pEvent);
}
} // namespace quenbar
