#pragma once
// The list box of the main window: a view of the list model, one line per
// scale, flowing down and then into further columns as wide as the longest
// line allows, tabs expanded at regular stops, the whole line as its tooltip.
// Every key pressed in it is first offered to its owner, which may handle it
// completely; otherwise the list does what a plain single-selection list does.

#include <functional>
#include <vector>

#include <QListView>

namespace quenbar
{
class CScaleListBox : public QListView
{
    Q_OBJECT

public:
    /// Virtual key, the list, the caret index -> -2 handled, -1 default action.
    using FnKeyToItem = std::function<int(int nVirtualKey, CScaleListBox* pList, int nCaret)>;

    /// One line as the list hands it out for reading: its text and tooltip.
    class CLine
    {
    public:
        explicit CLine(const QModelIndex& Index) : m_Index(Index) {}
        QString text() const { return m_Index.data(Qt::DisplayRole).toString(); }
        QString toolTip() const { return m_Index.data(Qt::ToolTipRole).toString(); }
        const QModelIndex& Index() const { return m_Index; }
        /// Read like the item pointer a list widget hands out: item(i)->text().
        const CLine* operator->() const { return this; }

    private:
        QModelIndex m_Index;
    };

    /// nTabWidth: pixels between tab stops; nMinColumnWidth: the narrowest a
    /// column gets.
    CScaleListBox(int nTabWidth, int nMinColumnWidth, QWidget* pParent = nullptr);

    /// Shows pModel's lines; the columns follow each change of them.
    void setModel(QAbstractItemModel* pModel) override;

    /// The number of lines.
    int count() const;
    /// Line nRow (an invalid one outside the list).
    CLine item(int nRow) const;
    /// Where line Line is drawn, in the viewport's coordinates.
    QRect visualItemRect(const CLine& Line) const { return visualRect(Line.Index()); }
    /// The caret's line, -1 when there is none.
    int currentRow() const;
    /// Moves the caret to line nRow, changing the selection as Command says.
    void setCurrentRow(int nRow, QItemSelectionModel::SelectionFlags Command);
    /// The selected lines (one at most).
    QModelIndexList selectedItems() const;

    /// The width every column has now, in pixels.
    int ColumnWidth() const;
    /// What line nRow shows without hovering: its pieces as far as the column
    /// shows them, cut short pieces ending in an ellipsis, joined by tabs.
    QString ShownText(int nRow) const;
    /// The tooltip of a line: its whole text in one line, the tab expanded and
    /// anything that looks like markup shown as written.
    static QString ToolTipOf(const QString& strLine);

    void SetKeyHandler(FnKeyToItem fnKeyToItem) { m_fnKeyToItem = std::move(fnKeyToItem); }
    /// While a key is offered to the owner: whether a Control key was down.
    bool IsControlDown() const { return m_bControlDown; }

    /// The selected line, -1 when none is selected.
    int GetCurSel() const;
    /// Selects a line and makes it the caret; -1 or a line beyond the end
    /// selects nothing.
    void SetCurSel(int nIndex);

    /// The window system's code of a key that the owner may look at (arrows,
    /// Delete, ...); 0 for keys it does not name.
    static int VirtualKeyOf(int nQtKey);

    static constexpr int VK_UP = 0x26;
    static constexpr int VK_DOWN = 0x28;
    static constexpr int VK_DELETE = 0x2E;
    static constexpr int VK_F3 = 0x72;

protected:
    void keyPressEvent(QKeyEvent* pEvent) override;
    QItemSelectionModel::SelectionFlags selectionCommand(const QModelIndex& Index,
                                                         const QEvent* pEvent) const override;

private:
    /// The room each line needs, kept in step with the model's rows so that
    /// a change measures only the lines it brings.
    void MeasureAll();
    void MeasureRows(int nFirst, int nLast);
    void ForgetRows(int nFirst, int nLast);
    void MoveRows(int nFirst, int nLast, int nBefore);
    /// Sets the columns as wide as the widest line needs, within the list.
    void FitColumns();

    FnKeyToItem m_fnKeyToItem;
    int m_nTabWidth;
    int m_nMinColumnWidth;
    bool m_bControlDown = false;
    std::vector<int> m_vnNeededWidths;
};
} // namespace quenbar
