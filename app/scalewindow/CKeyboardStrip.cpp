/*
 * Draws a strip of NOTE_COUNT keys, one cell per key, coloured as a piano's and labelled with the
 * degree each key plays, from the per-key list in m_vDegrees. SetDegrees replaces that list and
 * repaints, while DegreeOfKey and KeyText read it. KeyRect and paintEvent both place cells by
 * CellWidth, which follows the widget's font, so the fixed size hint changes with the font.
 */
#include "app/scalewindow/CKeyboardStrip.h"

#include <algorithm>

#include <QPaintEvent>
#include <QPainter>

#include "scale/TuningMath.h"

namespace quenbar
{
namespace
{
// Where the black keys fall within an octave from C.
bool IsBlackKey(int nKey)
{
    // Callers pass keys from 0 up, so the remainder is 0..11; 1, 3, 6, 8 and 10 are the sharps of
    // C, D, F, G and A.
    switch (nKey % 12)
    {
    case 1:
    case 3:
    case 6:
    case 8:
    case 10:
        return true;
    default:
        return false;
    }
}
} // namespace

CKeyboardStrip::CKeyboardStrip(QWidget* pParent)
    : QWidget(pParent), m_vDegrees(static_cast<std::size_t>(NOTE_COUNT))
{
    setObjectName(QStringLiteral("keyboardStrip"));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    resize(sizeHint());
}

void CKeyboardStrip::SetDegrees(const std::vector<std::optional<int>>& vDegrees)
{
    // Every key is made silent first, so a shorter list leaves the keys past its end silent and a
    // longer one is cut at NOTE_COUNT.
    m_vDegrees.assign(static_cast<std::size_t>(NOTE_COUNT), std::nullopt);
    for (std::size_t k = 0; k < m_vDegrees.size() && k < vDegrees.size(); ++k)
        m_vDegrees[k] = vDegrees[k];
    update();
}

std::optional<int> CKeyboardStrip::DegreeOfKey(int nKey) const
{
    // Keys outside the strip read as silent instead of indexing past the list.
    if (nKey < 0 || nKey >= NOTE_COUNT)
        return std::nullopt;
    return m_vDegrees[static_cast<std::size_t>(nKey)];
}

QString CKeyboardStrip::KeyText(int nKey) const
{
    const std::optional<int> Degree = DegreeOfKey(nKey);
    return Degree ? QString::number(*Degree) : QStringLiteral("x");
}

int CKeyboardStrip::CellWidth() const
{
    // With an average character of 7 pixels a cell is 7 * 3 + 2 = 23 pixels wide; the 2 keeps
    // neighbouring texts apart.
    return fontMetrics().averageCharWidth() * CELL_CHARS + 2;
}

QRect CKeyboardStrip::KeyRect(int nKey) const
{
    const int nHeight = height();
    // The lower half names the key at every C; the upper half holds the degree.
    return QRect(nKey * CellWidth(), 0, CellWidth(), nHeight / 2);
}

QSize CKeyboardStrip::sizeHint() const
{
    // Four text lines tall: the cells take the upper half and the C names the lower.
    return QSize(CellWidth() * NOTE_COUNT, fontMetrics().height() * 4);
}

QSize CKeyboardStrip::minimumSizeHint() const
{
    return sizeHint();
}

void CKeyboardStrip::paintEvent(QPaintEvent* pEvent)
{
    QPainter Painter(this);
    const QPalette& Palette = palette();
    const QColor Silent = Palette.color(QPalette::Disabled, QPalette::WindowText);
    // Only the keys under the exposed rectangle are drawn, widened by one key on each side and
    // clamped to 0..NOTE_COUNT - 1.
    const int nFirst = std::max(0, pEvent->rect().left() / CellWidth() - 1);
    const int nLast = std::min(NOTE_COUNT - 1, pEvent->rect().right() / CellWidth() + 1);
    for (int nKey = nFirst; nKey <= nLast; ++nKey)
    {
        const QRect Cell = KeyRect(nKey);
        const std::optional<int> Degree = DegreeOfKey(nKey);
        QColor Fill = IsBlackKey(nKey) ? QColor(0x44, 0x44, 0x44) : QColor(0xfa, 0xfa, 0xfa);
        // A silent key gets a paler fill of its own kind, so white and black keys can still be
        // told apart.
        if (!Degree)
            Fill = IsBlackKey(nKey) ? QColor(0x9a, 0x9a, 0x9a) : QColor(0xd8, 0xd8, 0xd8);
        Painter.fillRect(Cell, Fill);
        Painter.setPen(Palette.color(QPalette::Mid));
        Painter.drawRect(Cell.adjusted(0, 0, -1, -1));
        QFont Font = font();
        Font.setBold(Degree && *Degree == 0);
        Painter.setFont(Font);
        if (Degree)
            Painter.setPen(IsBlackKey(nKey) ? Qt::white : Qt::black);
        else
            Painter.setPen(Silent);
        Painter.drawText(Cell, Qt::AlignCenter, KeyText(nKey));
        // Every twelfth key from 0 is a C; its name spans three cells below it, with octave key /
        // 12 - 1: key 60 reads "C4 60", key 0 "C-1 0".
        if (nKey % 12 == 0)
        {
            Painter.setFont(font());
            Painter.setPen(Palette.color(QPalette::WindowText));
            const QRect Name(Cell.left(), Cell.bottom() + 1, CellWidth() * 3, height() / 2);
            Painter.drawText(Name, Qt::AlignLeft | Qt::AlignVCenter,
                             QStringLiteral("C%1 %2").arg(nKey / 12 - 1).arg(nKey));
        }
    }
}
} // namespace quenbar
