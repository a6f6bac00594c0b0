#pragma once
// The list box of the main window: one line per scale, flowing down and then
// into further columns as wide as the longest line allows, tabs expanded at
// regular stops, the whole line as its tooltip. Every key pressed in it
// is first offered to its owner, which may handle it completely; otherwise the
// list does what a plain single-selection list does.

#include <functional>

#include <QListWidget>

namespace quenbar
{
class CScaleListBox : public QListWidget
{
    Q_OBJECT

public:
    /// Virtual key, the list, the caret index -> -2 handled, -1 default action.
    using FnKeyToItem = std::function<int(int nVirtualKey, CScaleListBox* pList, int nCaret)>;

    /// nTabWidth: pixels between tab stops; nMinColumnWidth: the narrowest a
    /// column gets.
    CScaleListBox(int nTabWidth, int nMinColumnWidth, QWidget* pParent = nullptr);

    /// Replaces the lines. Columns grow to fit the longest line, up to the
    /// width of the list; each line's tooltip holds its whole text.
    void SetLines(const QStringList& lstLines);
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
    FnKeyToItem m_fnKeyToItem;
    int m_nTabWidth;
    int m_nMinColumnWidth;
    bool m_bControlDown = false;
};
} // namespace quenbar
