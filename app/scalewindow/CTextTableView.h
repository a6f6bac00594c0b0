#pragma once
// A read-only table of texts with headings, as the analysis pages show them,
// that copies as text: Ctrl+C puts the selected cells on the clipboard as
// tab-separated lines, ready to paste into a spreadsheet; with every cell
// selected (Ctrl+A) the headings come along, as ToText() gives them.

#include <vector>

#include <QStringList>
#include <QTableView>

namespace quenbar
{
/// The texts of a table: headings and a list of cells a row.
class CTextTable
{
public:
    virtual ~CTextTable() = default;
    QString m_strCorner;
    QStringList m_lstColumns;
    QStringList m_lstRows;
    /// A list a row; a short row leaves its last cells empty.
    std::vector<QStringList> m_vCells;
};

class CTextTableView : public QTableView
{
    Q_OBJECT

public:
    explicit CTextTableView(QWidget* pParent = nullptr);
    CTextTableView(const CTextTableView&) = delete;
    CTextTableView& operator=(const CTextTableView&) = delete;

    /// Shows the cells under the column headings, each row after its
    /// heading, the corner above the row headings.
    void SetTable(const CTextTable& Table);
    /// No rows and no columns.
    void Clear();

    int RowCount() const;
    int ColumnCount() const;
    /// The text of a cell; "" outside the table.
    QString CellText(int nRow, int nColumn) const;
    /// The whole table: the corner and the column headings, then a line a
    /// row starting with its heading; tab-separated, lines ending in "\n".
    QString ToText() const;
    /// The cells from the first selected row and column to the last, a line
    /// a row; the whole table (ToText) when every cell or none is selected.
    QString SelectionText() const;
    /// Puts SelectionText() on the clipboard.
    void CopySelection() const;

    /// Room for the headings and three rows.
    QSize minimumSizeHint() const override;

protected:
    void keyPressEvent(QKeyEvent* pEvent) override;

private:
    void FitColumns();
};
} // namespace quenbar
