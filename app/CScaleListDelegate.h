#pragma once
// Draws one line of the scale list with its tab characters expanded to
// regular tab stops, clipped to the width of a column.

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

    /// The x offsets (from the text origin) at which each tab-separated piece
    /// starts; exposed so the layout can be checked without painting.
    static QList<int> PieceOffsets(const QString& strLine, const QFontMetrics& Metrics,
                                   int nTabWidth);

private:
    int m_nTabWidth;
    int m_nColumnWidth;
};
} // namespace quenbar
