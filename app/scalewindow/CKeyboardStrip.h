#pragma once
// A strip of the 128 MIDI keys, laid out as a piano's (black keys darker),
// each cell showing the degree of the scale the key plays; keys that play
// nothing are greyed. It shows what a keyboard mapping does before it is made.

#include <optional>
#include <vector>

#include <QWidget>

namespace quenbar
{
class CKeyboardStrip : public QWidget
{
    Q_OBJECT

public:
    /// Width of one key's cell in units of the font's average character.
    static constexpr int CELL_CHARS = 3;

    explicit CKeyboardStrip(QWidget* pParent = nullptr);
    CKeyboardStrip(const CKeyboardStrip&) = delete;
    CKeyboardStrip& operator=(const CKeyboardStrip&) = delete;

    /// For each key 0..127 the degree within one period it plays, or nothing
    /// for a silent key; vDegrees.size() < 128 leaves the rest silent.
    void SetDegrees(const std::vector<std::optional<int>>& vDegrees);
    /// The degree key nKey shows, nothing for a silent key.
    std::optional<int> DegreeOfKey(int nKey) const;
    /// The text the cell of key nKey shows: its degree, or "x".
    QString KeyText(int nKey) const;
    /// The rectangle of key nKey's cell.
    QRect KeyRect(int nKey) const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* pEvent) override;

private:
    int CellWidth() const;

    std::vector<std::optional<int>> m_vDegrees;
};
} // namespace quenbar
