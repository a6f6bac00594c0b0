#include "app/common/CDialogUnits.h"

#include <QFontMetrics>

namespace quenbar
{
namespace
{
// Rounded n * nNumerator / nDenominator, as the window system's MulDiv does.
int MulDivRounded(int n, int nNumerator, int nDenominator)
{
    const long long nProduct = static_cast<long long>(n) * nNumerator;
    const long long nHalf = nDenominator / 2;
    return static_cast<int>(nProduct >= 0 ? (nProduct + nHalf) / nDenominator
                                          : (nProduct - nHalf) / nDenominator);
}
} // namespace

CDialogUnits::CDialogUnits(const QFont& Font)
{
    const QFontMetrics Metrics(Font);
    // The average width over the 52 letters, rounded: the classic way of
    // sizing dialog units.
    const int nAlphabet = Metrics.horizontalAdvance(
        QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
    m_nBaseX = (nAlphabet / 26 + 1) / 2;
    m_nBaseY = Metrics.height();
    if (m_nBaseX < 1)
        m_nBaseX = 1;
    if (m_nBaseY < 1)
        m_nBaseY = 1;
}

int CDialogUnits::MapX(int nUnits) const
{
    return MulDivRounded(nUnits, m_nBaseX, 4);
}

int CDialogUnits::MapY(int nUnits) const
{
    return MulDivRounded(nUnits, m_nBaseY, 8);
}

QRect CDialogUnits::MapRect(int nLeft, int nTop, int nWidth, int nHeight) const
{
    const int nX = MapX(nLeft);
    const int nY = MapY(nTop);
    return QRect(nX, nY, MapX(nLeft + nWidth) - nX, MapY(nTop + nHeight) - nY);
}
} // namespace quenbar
