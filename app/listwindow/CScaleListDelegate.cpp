/*
 * Draws and measures the list's lines, each split at tabs into pieces that start at tab stops
 * spaced nTabWidth pixels apart. PieceOffsets places the pieces, NeededWidth and its batch forms
 * NeededWidths and WidestNeededWidth give the room a whole line needs, and ShownPieces cuts the
 * pieces to a column width with an ellipsis. paint leaves the background, selection and focus
 * frame to the style and draws the pieces itself. sizeHint returns, for every line, the one column
 * width set from outside, so the view's layout and the drawing agree.
 */
#include "app/listwindow/CScaleListDelegate.h"

#include <algorithm>

#include <QApplication>
#include <QHash>
#include <QPainter>

namespace quenbar
{
namespace
{
// Space between the line's left edge and its text, as a list box leaves it.
constexpr int TEXT_MARGIN = 2;
} // namespace

// A tab width of zero or less becomes 1, so PieceOffsets never divides by zero.
CScaleListDelegate::CScaleListDelegate(int nTabWidth, int nColumnWidth, QObject* pParent)
    : QStyledItemDelegate(pParent), m_nTabWidth(nTabWidth > 0 ? nTabWidth : 1),
      m_nColumnWidth(nColumnWidth)
{
}

// Returns one offset per piece, so a line with n tabs yields n+1 offsets, and the first is always
// 0.
QList<int> CScaleListDelegate::PieceOffsets(const QString& strLine, const QFontMetrics& Metrics,
                                            int nTabWidth)
{
    QList<int> lstOffsets;
    int nX = 0;
    qsizetype nStart = 0;
    for (;;)
    {
        lstOffsets.append(nX);
        const qsizetype nTab = strLine.indexOf(QLatin1Char('\t'), nStart);
        if (nTab < 0)
            break;
        nX += Metrics.horizontalAdvance(strLine.mid(nStart, nTab - nStart));
        // The next stop strictly to the right of the text so far.
        nX = (nX / nTabWidth + 1) * nTabWidth;
        nStart = nTab + 1;
    }
    return lstOffsets;
}

int CScaleListDelegate::ColumnGap(const QFontMetrics& Metrics)
{
    // Blank room of two average characters kept at each column's right edge, so that the text of
    // neighbouring columns does not touch.
    return 2 * Metrics.averageCharWidth();
}

int CScaleListDelegate::NeededWidth(const QString& strLine, const QFontMetrics& Metrics,
                                    int nTabWidth)
{
    const QList<int> lstOffsets = PieceOffsets(strLine, Metrics, nTabWidth);
    // Without a tab, lastIndexOf gives -1, mid(0) is the whole line and its offset is 0.
    const qsizetype nLastTab = strLine.lastIndexOf(QLatin1Char('\t'));
    const int nLast = Metrics.horizontalAdvance(strLine.mid(nLastTab + 1));
    // Example: a margin of 2, a last piece starting at 40 and 60 wide, and a gap of 12 give 114.
    return TEXT_MARGIN + lstOffsets.last() + nLast + ColumnGap(Metrics);
}

namespace
{
// NeededWidth of many lines. Measuring text is what takes the time. Lines
// repeat what comes before their last tab (the channels) far more often than
// the rest (the name), so each distinct start is measured once; where the
// last piece starts depends on nothing else.
class CLineMeasure
{
public:
    CLineMeasure(const QFontMetrics& Metrics, int nTabWidth)
        : m_Metrics(Metrics), m_nTabWidth(nTabWidth),
          m_nMargins(TEXT_MARGIN + CScaleListDelegate::ColumnGap(Metrics))
    {
    }

    int NeededWidth(const QString& strLine)
    {
        const qsizetype nLastTab = strLine.lastIndexOf(QLatin1Char('\t'));
        int nLastOffset = 0;
        if (nLastTab >= 0)
        {
            // The start keeps its final tab, so the last offset PieceOffsets gives for it is where
            // the empty piece after that tab begins, which is where the line's last piece begins.
            const QString strStart = strLine.left(nLastTab + 1);
            auto itOffset = m_hashLastOffsets.constFind(strStart);
            if (itOffset == m_hashLastOffsets.constEnd())
                itOffset = m_hashLastOffsets.insert(
                    strStart,
                    CScaleListDelegate::PieceOffsets(strStart, m_Metrics, m_nTabWidth).last());
            nLastOffset = *itOffset;
        }
        return m_nMargins + nLastOffset + m_Metrics.horizontalAdvance(strLine.mid(nLastTab + 1));
    }

private:
    // Held by reference, so a measurer must not outlive the metrics its caller passed in.
    const QFontMetrics& m_Metrics;
    int m_nTabWidth;
    int m_nMargins;
    QHash<QString, int> m_hashLastOffsets;
};
} // namespace

int CScaleListDelegate::WidestNeededWidth(const QStringList& lstLines, const QFontMetrics& Metrics,
                                          int nTabWidth, int nMinWidth, int nMaxWidth)
{
    CLineMeasure Measure(Metrics, nTabWidth);
    // Stops measuring once the cap is reached, since no later line can raise the result; the
    // result stays between nMinWidth and nMaxWidth, or is nMaxWidth when the minimum exceeds it.
    int nWidth = nMinWidth;
    for (const QString& strLine : lstLines)
    {
        if (nWidth >= nMaxWidth)
            break;
        nWidth = std::max(nWidth, Measure.NeededWidth(strLine));
    }
    return std::min(nWidth, nMaxWidth);
}

std::vector<int> CScaleListDelegate::NeededWidths(const QStringList& lstLines,
                                                  const QFontMetrics& Metrics, int nTabWidth)
{
    CLineMeasure Measure(Metrics, nTabWidth);
    std::vector<int> vnWidths;
    vnWidths.reserve(static_cast<std::size_t>(lstLines.size()));
    for (const QString& strLine : lstLines)
        vnWidths.push_back(Measure.NeededWidth(strLine));
    return vnWidths;
}

QStringList CScaleListDelegate::ShownPieces(const QString& strLine, const QFontMetrics& Metrics,
                                            int nTabWidth, int nColumnWidth)
{
    // Pixels from the text origin to the end of the room for text.
    const int nRight = nColumnWidth - TEXT_MARGIN - ColumnGap(Metrics);
    const QList<int> lstOffsets = PieceOffsets(strLine, Metrics, nTabWidth);
    const QStringList lstPieces = strLine.split(QLatin1Char('\t'));
    QStringList lstShown;
    for (qsizetype i = 0; i < lstPieces.size() && i < lstOffsets.size(); ++i)
    {
        // A piece that starts at or within one pixel of the right end is left out, together with
        // every piece after it.
        if (lstOffsets[i] >= nRight - 1)
            break;
        lstShown.append(Metrics.elidedText(lstPieces[i], Qt::ElideRight, nRight - lstOffsets[i],
                                           Qt::TextSingleLine));
    }
    return lstShown;
}

void CScaleListDelegate::paint(QPainter* pPainter, const QStyleOptionViewItem& Option,
                               const QModelIndex& Index) const
{
    QStyleOptionViewItem Opt(Option);
    initStyleOption(&Opt, Index);
    const QString strLine = Opt.text;
    // Cleared so that the style draws no text of its own under the tab-stopped pieces.
    Opt.text.clear();
    const QWidget* pWidget = Opt.widget;
    QStyle* pStyle = pWidget != nullptr ? pWidget->style() : QApplication::style();
    // Background, selection and focus frame as the style draws them; the text
    // is ours because the style knows no tab stops.
    pStyle->drawControl(QStyle::CE_ItemViewItem, &Opt, pPainter, pWidget);

    pPainter->save();
    const bool bSelected = (Opt.state & QStyle::State_Selected) != 0;
    // Picks the colour group from the state: disabled when the item is not enabled, otherwise
    // active or inactive by window activation.
    const QPalette::ColorGroup Group = (Opt.state & QStyle::State_Enabled) == 0 ? QPalette::Disabled
                                       : (Opt.state & QStyle::State_Active) != 0
                                           ? QPalette::Active
                                           : QPalette::Inactive;
    pPainter->setPen(
        Opt.palette.color(Group, bSelected ? QPalette::HighlightedText : QPalette::Text));
    pPainter->setFont(Opt.font);
    const QFontMetrics& Metrics = Opt.fontMetrics;
    const QRect Rect = Opt.rect.adjusted(TEXT_MARGIN, 0, -ColumnGap(Metrics), 0);
    // Clipped to the line's own rectangle, so that text cannot spill into the next line or column.
    pPainter->setClipRect(Opt.rect);
    const QList<int> lstOffsets = PieceOffsets(strLine, Metrics, m_nTabWidth);
    // Takes the line's drawn width as the column width, as ShownText takes ColumnWidth, so what is
    // drawn matches what ShownText reports.
    const QStringList lstShown = ShownPieces(strLine, Metrics, m_nTabWidth, Opt.rect.width());
    for (qsizetype i = 0; i < lstShown.size(); ++i)
    {
        const int nLeft = Rect.left() + lstOffsets[i];
        pPainter->drawText(QRect(nLeft, Rect.top(), Rect.right() - nLeft + 1, Rect.height()),
                           Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, lstShown[i]);
    }
    pPainter->restore();
}

QSize CScaleListDelegate::sizeHint(const QStyleOptionViewItem& Option,
                                   const QModelIndex& /*Index*/) const
{
    // Every line gets the same size, which the list's uniform item sizes rely on; the width is
    // whatever SetColumnWidth last set.
    return QSize(m_nColumnWidth, Option.fontMetrics.height());
}
} // namespace quenbar
