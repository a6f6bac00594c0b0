/*
 * Presents a CNoteTable to Qt views. SetTable swaps the table in, either as a change of values or
 * as a model reset. data and headerData read cell and header text from the table and add
 * alignment, a greyed brush for rows that are not audible, and header tooltips.
 */
#include "app/scaleviews/CNoteTableModel.h"

#include <QApplication>
#include <QPalette>

namespace quenbar
{
CNoteTableModel::CNoteTableModel(QObject* pParent) : QAbstractTableModel(pParent) {}

void CNoteTableModel::SetTable(CNoteTable Table)
{
    // Another scale on the same keys and columns changes only values: the
    // view keeps its selection, current row, scroll position and column
    // widths, and repaints without laying out its rows and header again.
    if (!m_Table.Rows().empty() && Table.Rows().size() == m_Table.Rows().size() &&
        Table.ColumnCount() == m_Table.ColumnCount())
    {
        m_Table = std::move(Table);
        emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
        return;
    }
    beginResetModel();
    m_Table = std::move(Table);
    endResetModel();
}

int CNoteTableModel::rowCount(const QModelIndex& Parent) const
{
    // Rows belong only to the invisible root, so the table is flat.
    return Parent.isValid() ? 0 : static_cast<int>(m_Table.Rows().size());
}

int CNoteTableModel::columnCount(const QModelIndex& Parent) const
{
    return Parent.isValid() ? 0 : m_Table.ColumnCount();
}

QVariant CNoteTableModel::data(const QModelIndex& Index, int nRole) const
{
    // Rows past the end give nothing.
    if (!Index.isValid() || Index.row() >= rowCount())
        return QVariant();
    switch (nRole)
    {
    case Qt::DisplayRole:
        return QString::fromStdString(m_Table.CellText(Index.row(), Index.column()));
    case Qt::TextAlignmentRole:
        // Numbers line up at the right; the note name reads from the left.
        return QVariant::fromValue(Index.column() == CNoteTable::COL_NAME
                                       ? Qt::AlignLeft | Qt::AlignVCenter
                                       : Qt::AlignRight | Qt::AlignVCenter);
    case Qt::ForegroundRole:
        // A row whose m_bAudible is false takes the palette's disabled text brush; other rows
        // return nothing and keep the view's colour.
        if (!m_Table.Rows()[static_cast<std::size_t>(Index.row())].m_bAudible)
            return QApplication::palette().brush(QPalette::Disabled, QPalette::Text);
        return QVariant();
    default:
        return QVariant();
    }
}

QVariant CNoteTableModel::headerData(int nSection, Qt::Orientation eOrientation, int nRole) const
{
    // Vertical headers fall back to the base class.
    if (eOrientation != Qt::Horizontal)
        return QAbstractTableModel::headerData(nSection, eOrientation, nRole);
    if (nRole == Qt::DisplayRole)
        return QString::fromStdString(CNoteTable::HeaderText(nSection));
    // The horizontal header gives only display text and tooltips.
    if (nRole != Qt::ToolTipRole)
        return QVariant();
    switch (nSection)
    {
    case CNoteTable::COL_KEY:
        return QStringLiteral("MIDI note number of the key");
    case CNoteTable::COL_NAME:
        return QStringLiteral("Name of the key, middle C (60) being C4");
    case CNoteTable::COL_FREQ:
        return QStringLiteral("Frequency the key plays, in Hz");
    case CNoteTable::COL_CENTS:
        return QStringLiteral("Cents from 12-tone equal temperament with A4 at 440 Hz");
    case CNoteTable::COL_STEP:
        return QStringLiteral("Cents above the key below");
    case CNoteTable::COL_PLAYS:
        return QStringLiteral("Scale note that the key plays through the keyboard map");
    default:
        return QVariant();
    }
}
} // namespace quenbar
