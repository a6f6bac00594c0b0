#include "app/common/WindowPlacement.h"

#include <algorithm>

namespace quenbar
{
namespace
{
// The top of a frame of height nHeight level with First, moved into Screen.
int TopWithin(const QRect& First, int nHeight, const QRect& Screen)
{
    return std::clamp(First.top(), Screen.top(), Screen.bottom() + 1 - nHeight);
}

int Overlap(const QRect& A, const QRect& B)
{
    const QRect Common = A.intersected(B);
    return Common.isEmpty() ? 0 : Common.width() * Common.height();
}
} // namespace

CWindowPlacement PlaceBeside(const QRect& First, const QSize& Size, const QRect& Screen, int nGap)
{
    const QSize Fitted = Size.boundedTo(Screen.size());
    const int nTop = TopWithin(First, Fitted.height(), Screen);
    CWindowPlacement Placement{First.topLeft(), QRect()};

    const QRect Right(QPoint(First.right() + 1 + nGap, nTop), Fitted);
    if (Screen.contains(Right))
    {
        Placement.m_Second = Right;
        return Placement;
    }
    const QRect Left(QPoint(First.left() - nGap - Fitted.width(), nTop), Fitted);
    if (Screen.contains(Left))
    {
        Placement.m_Second = Left;
        return Placement;
    }
    // Side by side they fit: move the first just as far as the second needs.
    const int nBoth = First.width() + nGap + Fitted.width();
    if (nBoth <= Screen.width() && First.height() <= Screen.height())
    {
        const int nFirstLeft = Screen.right() + 1 - nBoth;
        Placement.m_FirstTopLeft = QPoint(nFirstLeft, First.top());
        Placement.m_Second = QRect(QPoint(nFirstLeft + First.width() + nGap, nTop), Fitted);
        return Placement;
    }
    // No room beside it: on the screen, where it covers least of the first.
    const QRect AtRight(QPoint(Screen.right() + 1 - Fitted.width(), nTop), Fitted);
    const QRect AtLeft(QPoint(Screen.left(), nTop), Fitted);
    Placement.m_Second = Overlap(AtLeft, First) < Overlap(AtRight, First) ? AtLeft : AtRight;
    return Placement;
}
} // namespace quenbar
