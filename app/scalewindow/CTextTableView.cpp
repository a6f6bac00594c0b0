/*
 * Shows a CTextTable (corner text, column and row headings, rows of cells) read-only in a table
 * view, and copies it out as tab-separated text. The view owns a private model that holds a copy
 * of the table. SetTable resets that model; FitColumns then measures each column and hands the
 * shortened headings back to the model, which shows them but keeps the whole ones for tips and
 * copying. The copy key copies the bounding rectangle of the selection, or the whole table with
 * its headings when nothing or everything is selected.
 */
#include "app/scalewindow/CTextTableView.h"

#include <algorithm>

#include <QAbstractTableModel>
#include <QClipboard>
#include <QGuiApplication>
#include <QHeaderView>
#include <QKeyEvent>

namespace quenbar
{
namespace
{
// A heading counts toward its column's width for at most 16 average characters.
constexpr int MAX_HEADING_CHARS = 16;

// A cell as one field of a tab-separated line: a name may hold tabs or line
// breaks, which would split it.
QString FieldText(QString strText)
{
    // Each tab, line feed or carriage return becomes one space, so "a\tb" copies as "a b" and the
    // number of fields stays the same.
    for (QChar& ch : strText)
    {
        if (ch == QLatin1Char('\t') || ch == QLatin1Char('\n') || ch == QLatin1Char('\r'))
            ch = QLatin1Char(' ');
    }
    return strText;
}

class CTextTableModel : public QAbstractTableModel
{
public:
    using QAbstractTableModel::QAbstractTableModel;

    void SetTable(const CTextTable& Table)
    {
        beginResetModel();
        m_Table = Table;
        // Padded or cut to one cell row per row heading, so Cell can index m_vCells for any row
        // below rowCount; a row shorter than the column count reads as empty cells.
        m_Table.m_vCells.resize(static_cast<std::size_t>(Table.m_lstRows.size()));
        // Until FitColumns runs, the whole headings are shown.
        m_lstShownColumns = Table.m_lstColumns;
        endResetModel();
    }

    /// The column headings as shown, cut short to fit; the table keeps them
    /// whole for copying and tips.
    void SetShownColumns(const QStringList& lstShown)
    {
        m_lstShownColumns = lstShown;
        // An empty list sends no notice, since its last section would be -1.
        if (!lstShown.isEmpty())
            emit headerDataChanged(Qt::Horizontal, 0, static_cast<int>(lstShown.size()) - 1);
    }

    int rowCount(const QModelIndex& Parent = QModelIndex()) const override
    {
        // A flat table: a valid parent has no children.
        return Parent.isValid() ? 0 : static_cast<int>(m_Table.m_lstRows.size());
    }

    int columnCount(const QModelIndex& Parent = QModelIndex()) const override
    {
        return Parent.isValid() ? 0 : static_cast<int>(m_Table.m_lstColumns.size());
    }

    QString Cell(int nRow, int nColumn) const
    {
        // Out-of-range indexes give an empty string, as does a column past the end of its row.
        if (nRow < 0 || nRow >= rowCount() || nColumn < 0)
            return QString();
        const QStringList& lstRow = m_Table.m_vCells[static_cast<std::size_t>(nRow)];
        return nColumn < lstRow.size() ? lstRow[nColumn] : QString();
    }

    QVariant data(const QModelIndex& Index, int nRole) const override
    {
        if (!Index.isValid())
            return QVariant();
        if (nRole == Qt::DisplayRole)
            return Cell(Index.row(), Index.column());
        // Every cell is right-aligned, so columns of numbers line up.
        if (nRole == Qt::TextAlignmentRole)
            return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
        return QVariant();
    }

    QVariant headerData(int nSection, Qt::Orientation eOrientation, int nRole) const override
    {
        // A heading cut short to fit its column shows whole as a tip.
        if ((nRole != Qt::DisplayRole && nRole != Qt::ToolTipRole) || nSection < 0)
            return QVariant();
        // Row headings are never shortened; a column heading shows the cut text, with the whole
        // one as its tip.
        const QStringList& lstHeadings = eOrientation == Qt::Vertical ? m_Table.m_lstRows
                                         : nRole == Qt::DisplayRole   ? m_lstShownColumns
                                                                      : m_Table.m_lstColumns;
        return nSection < lstHeadings.size() ? QVariant(lstHeadings[nSection]) : QVariant();
    }

    const QString& Corner() const { return m_Table.m_strCorner; }
    const QStringList& Columns() const { return m_Table.m_lstColumns; }
    const QStringList& Rows() const { return m_Table.m_lstRows; }

private:
    CTextTable m_Table;
    QStringList m_lstShownColumns;
};

CTextTableModel& ModelOf(const QTableView& View)
{
    // Holds as long as the model set in the constructor stays the view's model.
    return *static_cast<CTextTableModel*>(View.model());
}
} // namespace

CTextTableView::CTextTableView(QWidget* pParent) : QTableView(pParent)
{
    setModel(new CTextTableModel(this));
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Extended selection allows a ragged set of cells, which SelectionText handles.
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setWordWrap(false);
    // Tab leaves the table instead of moving between cells.
    setTabKeyNavigation(false);
    // The table may hold 128 x 127 cells: no header measures them all.
    horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    horizontalHeader()->setTextElideMode(Qt::ElideRight);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // Rows have a fixed height of one text line plus 6 px, which minimumSizeHint also uses.
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
}

void CTextTableView::SetTable(const CTextTable& Table)
{
    ModelOf(*this).SetTable(Table);
    // Runs after every reset, since the widths and the shown headings depend on the new text.
    FitColumns();
}

void CTextTableView::Clear()
{
    SetTable(CTextTable());
}

int CTextTableView::RowCount() const
{
    return ModelOf(*this).rowCount();
}

int CTextTableView::ColumnCount() const
{
    return ModelOf(*this).columnCount();
}

QString CTextTableView::CellText(int nRow, int nColumn) const
{
    // The upper column bound is checked here, because the model's Cell checks a column only
    // against the length of its row.
    if (nColumn >= ColumnCount())
        return QString();
    return ModelOf(*this).Cell(nRow, nColumn);
}

QString CTextTableView::ToText() const
{
    const CTextTableModel& Model = ModelOf(*this);
    // The first line holds the corner and the column headings; each later line starts with its row
    // heading.
    QString strText = FieldText(Model.Corner());
    for (const QString& strColumn : Model.Columns())
        strText += QLatin1Char('\t') + FieldText(strColumn);
    strText += QLatin1Char('\n');
    for (int nRow = 0; nRow < Model.rowCount(); ++nRow)
    {
        strText += FieldText(Model.Rows()[nRow]);
        for (int nColumn = 0; nColumn < Model.columnCount(); ++nColumn)
            strText += QLatin1Char('\t') + FieldText(Model.Cell(nRow, nColumn));
        strText += QLatin1Char('\n');
    }
    return strText;
}

QString CTextTableView::SelectionText() const
{
    const QModelIndexList lstSelected = selectionModel()->selectedIndexes();
    const CTextTableModel& Model = ModelOf(*this);
    // With no selection, or with every cell selected, the copy is the full table with headings;
    // otherwise only cells are copied, without headings.
    if (lstSelected.isEmpty() ||
        lstSelected.size() == static_cast<qsizetype>(Model.rowCount()) * Model.columnCount())
        return ToText();
    // The bounds start inverted and close in on the smallest rectangle holding every selected
    // index. For example, cells (2,1) and (4,3) give rows 2 to 4 and columns 1 to 3: three lines
    // of three fields.
    int nTop = Model.rowCount();
    int nBottom = -1;
    int nLeft = Model.columnCount();
    int nRight = -1;
    for (const QModelIndex& Index : lstSelected)
    {
        nTop = std::min(nTop, Index.row());
        nBottom = std::max(nBottom, Index.row());
        nLeft = std::min(nLeft, Index.column());
        nRight = std::max(nRight, Index.column());
    }
    QString strText;
    for (int nRow = nTop; nRow <= nBottom; ++nRow)
    {
        for (int nColumn = nLeft; nColumn <= nRight; ++nColumn)
        {
            if (nColumn > nLeft)
                strText += QLatin1Char('\t');
            // A cell left out of a ragged selection stays an empty field, so
            // that the columns stay in line.
            if (selectionModel()->isSelected(Model.index(nRow, nColumn)))
                strText += FieldText(Model.Cell(nRow, nColumn));
        }
        strText += QLatin1Char('\n');
    }
    return strText;
}

void CTextTableView::CopySelection() const
{
    // Without a clipboard nothing is copied.
    if (QClipboard* pClipboard = QGuiApplication::clipboard())
        pClipboard->setText(SelectionText());
}

QSize CTextTableView::minimumSizeHint() const
{
    const int nRow = verticalHeader()->defaultSectionSize();
    // Room for 16 average characters across, and five rows plus the frame on both sides.
    return QSize(fontMetrics().averageCharWidth() * 16, nRow * 5 + frameWidth() * 2);
}

void CTextTableView::keyPressEvent(QKeyEvent* pEvent)
{
    // matches covers the platform's copy shortcut; the event is accepted so that it goes no
    // further.
    if (pEvent->matches(QKeySequence::Copy))
    {
        CopySelection();
        pEvent->accept();
        return;
    }
    QTableView::keyPressEvent(pEvent);
}

void CTextTableView::FitColumns()
{
    // Each column as wide as its longest text: measuring the text with the
    // most characters stands in for measuring every cell.
    CTextTableModel& Model = ModelOf(*this);
    // Cells are measured with the view's font and headings with the header's, since the two may
    // differ.
    const QFontMetrics Metrics(font());
    const QFontMetrics HeadMetrics(horizontalHeader()->font());
    const int nPadding = Metrics.averageCharWidth() * 2;
    QStringList lstShown;
    for (int nColumn = 0; nColumn < Model.columnCount(); ++nColumn)
    {
        QString strLongest;
        for (int nRow = 0; nRow < Model.rowCount(); ++nRow)
        {
            const QString strCell = Model.Cell(nRow, nColumn);
            if (strCell.size() > strLongest.size())
                strLongest = strCell;
        }
        // A long heading (a scale's name) is cut short rather than widen
        // a column of numbers.
        const QString& strHeading = Model.Columns()[nColumn];
        // A heading wider than 16 average characters counts as 16. If the cells need more room,
        // the heading gets that width; otherwise elidedText cuts it to nWidth with an ellipsis.
        const int nHeading = std::min(HeadMetrics.horizontalAdvance(strHeading),
                                      HeadMetrics.averageCharWidth() * MAX_HEADING_CHARS);
        const int nWidth = std::max(Metrics.horizontalAdvance(strLongest), nHeading);
        lstShown << HeadMetrics.elidedText(strHeading, Qt::ElideRight, nWidth);
        // Each section gets two average characters of padding beyond the measured width.
        horizontalHeader()->resizeSection(nColumn, nWidth + nPadding);
    }
    // All shortened headings are handed over in one call after the loop, so the header is told of
    // the change once.
    Model.SetShownColumns(lstShown);
}
} // namespace quenbar
