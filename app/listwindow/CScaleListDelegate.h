#pragma once
// Draws one line of the scale list with its tab characters expanded to
// regular tab stops, clipped to the width of a column and kept clear of the
// next column by a gap.

#include <vector>

#include <QStyledItemDelegate>

namespace quenbar
{
class CScaleListDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    CScaleListDelegate(int nTabWidth, int nColumnWidth, QObject* pParent = nullptr);

    void paint(QPainter* pPainter, const QStyleOptionViewItem& Option,
               const QModelIndex& Index) const override;
    QSize sizeHint(const QStyleOptionViewItem& Option, const QModelIndex& Index) const override;

    /// The width of every column, in pixels.
    void SetColumnWidth(int nColumnWidth) { m_nColumnWidth = nColumnWidth; }
    int ColumnWidth() const { return m_nColumnWidth; }

    /// The x offsets (from the text origin) at which each tab-separated piece
    /// starts; exposed so the layout can be checked without painting.
    static QList<int> PieceOffsets(const QString& strLine, const QFontMetrics& Metrics,
                                   int nTabWidth);
    /// The room a line takes in a column: its text with tabs expanded, the
    /// margin before it and the gap that keeps it clear of the next column.
    static int NeededWidth(const QString& strLine, const QFontMetrics& Metrics, int nTabWidth);
    /// The widest NeededWidth of the lines, kept within nMinWidth..nMaxWidth;
    /// the lines after one that reaches nMaxWidth are not measured.
    static int WidestNeededWidth(const QStringList& lstLines, const QFontMetrics& Metrics,
                                 int nTabWidth, int nMinWidth, int nMaxWidth);
    /// NeededWidth of each line, in order.
    static std::vector<int> NeededWidths(const QStringList& lstLines, const QFontMetrics& Metrics,
                                         int nTabWidth);
    /// The pieces of a line as a column of nColumnWidth pixels shows them: each
    /// cut short with an ellipsis where it meets the column's end, those that
    /// start beyond it left out.
    static QStringList ShownPieces(const QString& strLine, const QFontMetrics& Metrics,
                                   int nTabWidth, int nColumnWidth);
    /// The empty space kept at the right of every column.
    static int ColumnGap(const QFontMetrics& Metrics);

private:
    int m_nTabWidth;
    int m_nColumnWidth;
};
} // namespace quenbar
