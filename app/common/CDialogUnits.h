#pragma once
// Dialog templates give sizes in dialog units: a quarter of the dialog font's
// average character width across, an eighth of its height down. This turns
// them into pixels for the font the desktop uses for its user interface.

#include <QFont>
#include <QRect>

namespace quenbar
{
class CDialogUnits
{
public:
    explicit CDialogUnits(const QFont& Font);

    int MapX(int nUnits) const;
    int MapY(int nUnits) const;
    /// left, top, width, height in dialog units to a pixel rectangle.
    QRect MapRect(int nLeft, int nTop, int nWidth, int nHeight) const;

    int m_nBaseX = 0; ///< average character width in pixels
    int m_nBaseY = 0; ///< character height in pixels
};
} // namespace quenbar
