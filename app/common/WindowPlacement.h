#pragma once
// Where a second window goes so that it does not cover the first: beside it
// when the screen has room, and always whole on the screen.

#include <QPoint>
#include <QRect>
#include <QSize>

namespace quenbar
{
class CWindowPlacement
{
public:
    /// Where the first window's frame goes (moved only when that makes room).
    QPoint m_FirstTopLeft;
    /// The second window's frame.
    QRect m_Second;
};

/// Places a frame of Size beside the frame First, both within Screen (the
/// available area), nGap pixels apart: to the right, else to the left, else,
/// when the two fit side by side, both shifted so that they do; otherwise the
/// second on the screen where it covers least of the first, shrunk to the
/// screen when it is larger.
CWindowPlacement PlaceBeside(const QRect& First, const QSize& Size, const QRect& Screen, int nGap);
} // namespace quenbar
