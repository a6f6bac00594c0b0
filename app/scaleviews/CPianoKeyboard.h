#pragma once
// An on-screen piano of four octaves and a top C that plays while a key is
// held with the mouse, or with the computer keyboard in the usual two rows
// (Z S X D C V G B H N J M, then Q 2 W 3 E R 5 T 6 Y 7 U I) while it has the
// focus. It shifts by octaves; it only reports keys, the caller makes sound.

#include <map>
#include <set>

#include <QElapsedTimer>
#include <QTimer>
#include <QWidget>

namespace quenbar
{
class CPianoKeyboard : public QWidget
{
    Q_OBJECT

public:
    static constexpr int OCTAVES = 4;
    static constexpr int KEY_SPAN = 12 * OCTAVES + 1;
    /// The lowest C shown at first; the computer keyboard's rows start an octave higher.
    static constexpr int DEFAULT_LOWEST = 48;
    /// How long the release of a computer key waits for a press of the same
    /// key at the same instant, which makes the pair a key repeat (see keyReleaseEvent).
    static constexpr int REPEAT_PAIR_MS = 30;

    explicit CPianoKeyboard(QWidget* pParent = nullptr);
    CPianoKeyboard(const CPianoKeyboard&) = delete;
    CPianoKeyboard& operator=(const CPianoKeyboard&) = delete;

    int LowestNote() const { return m_nLowest; }
    int HighestNote() const { return m_nLowest + KEY_SPAN - 1; }
    /// Shifts the keys shown (and the computer keyboard's rows) by whole
    /// octaves within the 128 notes; keys held are released first.
    void ShiftOctaves(int nOctaves);
    bool CanShift(int nOctaves) const;

    /// The note of a computer key in the two-row layout, or -1.
    int NoteForKey(int nQtKey) const;
    /// The note under a point, black keys first, or -1.
    int NoteAt(const QPoint& Point) const;
    /// The rectangle of a note shown (empty when it is not shown).
    QRect KeyRect(int nNote) const;
    /// Notes held down now, by mouse or computer keyboard.
    const std::multiset<int>& HeldNotes() const { return m_setHeld; }

    /// Releases every held key (their NoteReleased signals are sent).
    void ReleaseAll();

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

signals:
    void NotePressed(int nNote);
    void NoteReleased(int nNote);
    /// The keys shown moved by an octave.
    void OctaveShifted(int nLowestNote);

protected:
    void paintEvent(QPaintEvent* pEvent) override;
    void mousePressEvent(QMouseEvent* pEvent) override;
    void mouseMoveEvent(QMouseEvent* pEvent) override;
    void mouseReleaseEvent(QMouseEvent* pEvent) override;
    void keyPressEvent(QKeyEvent* pEvent) override;
    void keyReleaseEvent(QKeyEvent* pEvent) override;
    void focusOutEvent(QFocusEvent* pEvent) override;

private:
    void Press(int nNote);
    void Release(int nNote);
    /// A computer key is up: its note ends.
    void EndKey(int nQtKey);
    /// Ends the keys whose release no press took back in time.
    void EndDueReleases();
    int WhiteKeyCount() const;
    double WhiteWidth() const;

    int m_nLowest = DEFAULT_LOWEST;
    int m_nMouseNote = -1;
    std::set<int> m_setKeysDown; ///< computer keys (Qt key codes) held

    struct SPendingRelease
    {
        quint64 nTimestamp = 0; ///< the window system's time of the release
        qint64 nDueMs = 0;      ///< on m_Clock
    };
    /// Released computer keys whose notes still sound, by Qt key code.
    std::map<int, SPendingRelease> m_mapPendingReleases;
    QTimer m_ReleaseTimer;
    QElapsedTimer m_Clock;
    std::multiset<int> m_setHeld;
};
} // namespace quenbar
