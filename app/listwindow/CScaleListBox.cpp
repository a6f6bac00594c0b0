/*
 * Makes a QListView behave as the main window's single-selection list box, and sizes its columns
 * from the text of the model's rows. setModel hooks the model's row signals so that
 * m_vnNeededWidths keeps one measured width per row. The widths are inserted, erased, rotated or
 * measured again as the rows change. FitColumns hands the widest of them, kept between the minimum
 * and the list's inner width, to the delegate that draws and sizes every line. Keys go first to
 * the owner's handler. The list-box-style calls (count, item, GetCurSel, SetCurSel) read and set
 * the model and the selection model.
 */
#include "app/listwindow/CScaleListBox.h"

#include <algorithm>

#include <QKeyEvent>

#include "app/common/CScaleListModel.h"
#include "app/listwindow/CScaleListDelegate.h"

namespace quenbar
{
// A tab width of zero or less becomes 1, because the delegate divides by it when it places tab
// stops.
CScaleListBox::CScaleListBox(int nTabWidth, int nMinColumnWidth, QWidget* pParent)
    : QListView(pParent), m_nTabWidth(nTabWidth > 0 ? nTabWidth : 1),
      m_nMinColumnWidth(nMinColumnWidth)
{
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setDragEnabled(false);
    // Lines run down the first column, then on in the next one to the right.
    setFlow(QListView::TopToBottom);
    // With wrapping on and the vertical scroll bar off, lines that do not fit the height start a
    // new column, and the list scrolls only sideways.
    setWrapping(true);
    setResizeMode(QListView::Fixed);
    // Uniform sizes let the view take every line's size from one line; this holds because the
    // delegate's sizeHint gives the same size for all of them.
    setUniformItemSizes(true);
    setSpacing(0);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setTextElideMode(Qt::ElideRight);
    // The delegate starts at the minimum column width and FitColumns widens it once lines are
    // measured; the list is its parent, so it goes with the list.
    setItemDelegate(new CScaleListDelegate(m_nTabWidth, m_nMinColumnWidth, this));
}

void CScaleListBox::setModel(QAbstractItemModel* pModel)
{
    // Without this, signals of the previous model would keep editing m_vnNeededWidths for rows
    // this view no longer shows.
    if (model() != nullptr)
        disconnect(model(), nullptr, this, nullptr);
    QListView::setModel(pModel);
    // Measured after the base call so that model() is already the new one; with no model the
    // widths become empty and the columns fall back to the minimum.
    MeasureAll();
    if (pModel == nullptr)
        return;
    // After the view's own handling of each signal, so that the layout it
    // schedules finds the columns' new width.
    connect(pModel, &QAbstractItemModel::rowsInserted, this,
            [this](const QModelIndex&, int nFirst, int nLast) { MeasureRows(nFirst, nLast); });
    connect(pModel, &QAbstractItemModel::rowsRemoved, this,
            [this](const QModelIndex&, int nFirst, int nLast) { ForgetRows(nFirst, nLast); });
    connect(pModel, &QAbstractItemModel::rowsMoved, this,
            [this](const QModelIndex&, int nFirst, int nLast, const QModelIndex&, int nBefore)
            { MoveRows(nFirst, nLast, nBefore); });
    connect(pModel, &QAbstractItemModel::dataChanged, this,
            [this](const QModelIndex& TopLeft, const QModelIndex& BottomRight)
            {
                // Only rows already measured are measured again: a range that reaches past
                // m_vnNeededWidths, such as rows 3 to 9 with 5 widths known, stops at row 4.
                const auto nRows = static_cast<int>(m_vnNeededWidths.size());
                const int nLast = std::min(BottomRight.row(), nRows - 1);
                for (int nRow = std::max(TopLeft.row(), 0); nRow <= nLast; ++nRow)
                    m_vnNeededWidths[static_cast<std::size_t>(nRow)] =
                        CScaleListDelegate::NeededWidth(model()->index(nRow, 0).data().toString(),
                                                        QFontMetrics(font()), m_nTabWidth);
                FitColumns();
            });
    // A reset or a new layout can change any row, so every row is measured again.
    connect(pModel, &QAbstractItemModel::modelReset, this, [this] { MeasureAll(); });
    connect(pModel, &QAbstractItemModel::layoutChanged, this, [this] { MeasureAll(); });
}

void CScaleListBox::MeasureAll()
{
    QStringList lstLines;
    const int nRows = model() != nullptr ? model()->rowCount() : 0;
    lstLines.reserve(nRows);
    for (int nRow = 0; nRow < nRows; ++nRow)
        lstLines.append(model()->index(nRow, 0).data().toString());
    m_vnNeededWidths =
        CScaleListDelegate::NeededWidths(lstLines, QFontMetrics(font()), m_nTabWidth);
    FitColumns();
}

// Runs after rowsInserted, so rows nFirst to nLast already hold their text; their widths go in at
// nFirst and push later ones down, e.g. inserting rows 2 and 3 into five widths gives seven, the
// old third now at index 4.
void CScaleListBox::MeasureRows(int nFirst, int nLast)
{
    QStringList lstLines;
    for (int nRow = nFirst; nRow <= nLast; ++nRow)
        lstLines.append(model()->index(nRow, 0).data().toString());
    const std::vector<int> vnWidths =
        CScaleListDelegate::NeededWidths(lstLines, QFontMetrics(font()), m_nTabWidth);
    m_vnNeededWidths.insert(m_vnNeededWidths.begin() + nFirst, vnWidths.begin(), vnWidths.end());
    FitColumns();
}

void CScaleListBox::ForgetRows(int nFirst, int nLast)
{
    // Erases the widths of rows nFirst through nLast inclusive, so that index i keeps matching row
    // i.
    m_vnNeededWidths.erase(m_vnNeededWidths.begin() + nFirst, m_vnNeededWidths.begin() + nLast + 1);
    FitColumns();
}

// Reorders the widths as the rows moved, with nBefore counted in the old numbering; no width
// changes, so no refit is needed. Moving rows 1 and 2 before row 5 of [a,b,c,d,e,f] gives
// [a,d,e,b,c,f]; moving them before row 0 gives [b,c,a,d,e,f].
void CScaleListBox::MoveRows(int nFirst, int nLast, int nBefore)
{
    const auto itFirst = m_vnNeededWidths.begin() + nFirst;
    const auto itEnd = m_vnNeededWidths.begin() + nLast + 1;
    if (nBefore < nFirst)
        std::rotate(m_vnNeededWidths.begin() + nBefore, itFirst, itEnd);
    else
        std::rotate(itFirst, itEnd, m_vnNeededWidths.begin() + nBefore);
}

void CScaleListBox::FitColumns()
{
    // One column may take the whole width of the list, so that a long name can
    // be read in full; no wider, so that the next column starts on a new page.
    const int nMaxWidth = std::max(m_nMinColumnWidth, width() - 2 * frameWidth());
    // Worked through: a minimum of 80, a widest line of 350 and a list 300 wide with a 1-pixel
    // frame give a cap of 298 and a column of 298; with no lines the column stays 80, and a list
    // narrower than the minimum still gets the minimum.
    int nWidth = m_nMinColumnWidth;
    if (!m_vnNeededWidths.empty())
        nWidth =
            std::max(nWidth, *std::max_element(m_vnNeededWidths.begin(), m_vnNeededWidths.end()));
    nWidth = std::min(nWidth, nMaxWidth);
    auto* pDelegate = static_cast<CScaleListDelegate*>(itemDelegate());
    // An unchanged width skips the relayout, which every inserted or changed row would otherwise
    // set off.
    if (nWidth == pDelegate->ColumnWidth())
        return;
    pDelegate->SetColumnWidth(nWidth);
    // Every line has the one size; the view keeps it until it lays out anew.
    scheduleDelayedItemsLayout();
}

int CScaleListBox::count() const
{
    return model() != nullptr ? model()->rowCount() : 0;
}

CScaleListBox::CLine CScaleListBox::item(int nRow) const
{
    // With no model the line holds an invalid index, whose text and tooltip read as empty strings.
    return CLine(model() != nullptr ? model()->index(nRow, 0) : QModelIndex());
}

int CScaleListBox::currentRow() const
{
    return currentIndex().row();
}

void CScaleListBox::setCurrentRow(int nRow, QItemSelectionModel::SelectionFlags Command)
{
    if (model() != nullptr && selectionModel() != nullptr)
        selectionModel()->setCurrentIndex(model()->index(nRow, 0), Command);
}

QModelIndexList CScaleListBox::selectedItems() const
{
    return selectionModel() != nullptr ? selectionModel()->selectedIndexes() : QModelIndexList();
}

int CScaleListBox::ColumnWidth() const
{
    return static_cast<const CScaleListDelegate*>(itemDelegate())->ColumnWidth();
}

QString CScaleListBox::ShownText(int nRow) const
{
    // Rows out of range give an empty string; the others are cut to the current column width by
    // the same ShownPieces that paint uses.
    if (nRow < 0 || nRow >= count())
        return QString();
    return CScaleListDelegate::ShownPieces(item(nRow).text(), QFontMetrics(font()), m_nTabWidth,
                                           ColumnWidth())
        .join(QLatin1Char('\t'));
}

QString CScaleListBox::ToolTipOf(const QString& strLine)
{
    return CScaleListModel::ToolTipOf(strLine);
}

int CScaleListBox::GetCurSel() const
{
    // Reads the selection, not the caret, which may sit on another line; single selection leaves
    // at most one index here.
    const QModelIndexList lstSelected = selectedItems();
    return lstSelected.isEmpty() ? -1 : lstSelected.first().row();
}

void CScaleListBox::SetCurSel(int nIndex)
{
    // An index out of range clears the selection but leaves the caret where it was.
    if (nIndex < 0 || nIndex >= count())
    {
        clearSelection();
        return;
    }
    // ClearAndSelect makes the line both the caret and the only selected line.
    setCurrentRow(nIndex, QItemSelectionModel::ClearAndSelect);
}

int CScaleListBox::VirtualKeyOf(int nQtKey)
{
    // Only the keys named here, digits and letters are passed on under a code; any other key gives
    // 0.
    switch (nQtKey)
    {
    case Qt::Key_Backspace:
        return 0x08;
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        return 0x09;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return 0x0D;
    case Qt::Key_Shift:
        return 0x10;
    case Qt::Key_Control:
        return 0x11;
    case Qt::Key_Alt:
        return 0x12;
    case Qt::Key_Escape:
        return 0x1B;
    case Qt::Key_Space:
        return 0x20;
    case Qt::Key_PageUp:
        return 0x21;
    case Qt::Key_PageDown:
        return 0x22;
    case Qt::Key_End:
        return 0x23;
    case Qt::Key_Home:
        return 0x24;
    case Qt::Key_Left:
        return 0x25;
    case Qt::Key_Up:
        return VK_UP;
    case Qt::Key_Right:
        return 0x27;
    case Qt::Key_Down:
        return VK_DOWN;
    case Qt::Key_Insert:
        return 0x2D;
    case Qt::Key_Delete:
        return VK_DELETE;
    case Qt::Key_F3:
        return VK_F3;
    default:
        break;
    }
    if ((nQtKey >= Qt::Key_0 && nQtKey <= Qt::Key_9) ||
        (nQtKey >= Qt::Key_A && nQtKey <= Qt::Key_Z))
        return nQtKey; // digits and letters share their codes with ASCII
    return 0;
}

void CScaleListBox::keyPressEvent(QKeyEvent* pEvent)
{
    if (m_fnKeyToItem)
    {
        // The Control state is set only while the handler runs, so IsControlDown has meaning only
        // inside that call.
        m_bControlDown = (pEvent->modifiers() & Qt::ControlModifier) != 0;
        const int nResult = m_fnKeyToItem(VirtualKeyOf(pEvent->key()), this, currentRow());
        m_bControlDown = false;
        // Only -2 consumes the key; -1 or any other result lets the plain list-view handling, such
        // as moving the caret, follow.
        if (nResult == -2)
        {
            pEvent->accept();
            return;
        }
    }
    QListView::keyPressEvent(pEvent);
}

QItemSelectionModel::SelectionFlags CScaleListBox::selectionCommand(const QModelIndex& Index,
                                                                    const QEvent* pEvent) const
{
    // A single-selection list box never gives up its selection to a click
    // (with or without Ctrl), to a click into the empty area or to Ctrl with a
    // navigation key: the line reached is simply selected.
    if (selectionMode() != QAbstractItemView::SingleSelection)
        return QListView::selectionCommand(Index, pEvent);
    // A click into the empty area keeps the current selection.
    if (!Index.isValid())
        return QItemSelectionModel::NoUpdate;
    // The press already selected the line, so the release changes nothing.
    if (pEvent != nullptr && pEvent->type() == QEvent::MouseButtonRelease)
        return QItemSelectionModel::NoUpdate;
    // Whatever the modifiers, the line reached replaces the selection.
    return QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows;
}
} // namespace quenbar
