#pragma once
// The note table's view: whole rows are selected, and Ctrl+C (the platform's
// Copy key) puts the selected rows on the clipboard as tab-separated text with
// a header line, ready for a spreadsheet.

#include <QTableView>

namespace quenbar
{
class CNoteTableModel;

class CNoteTableView : public QTableView
{
    Q_OBJECT

public:
    explicit CNoteTableView(CNoteTableModel* pModel, QWidget* pParent = nullptr);

    /// The selected rows as copied: a header line and one line per row.
    QString SelectedRowsText() const;
    /// Copies the selected rows to the clipboard; nothing when none is selected.
    void CopySelectedRows();

    /// Gives each column room for its header and its widest usual value.
    void SetColumnWidths();
    /// The width of one column as SetColumnWidths gives it.
    int ColumnWidth(int nColumn) const;
    /// The width that shows every column of a mapped scale without scrolling.
    int PreferredWidth() const;

protected:
    void keyPressEvent(QKeyEvent* pEvent) override;

private:
    CNoteTableModel* m_pModel;
};
} // namespace quenbar
