/*
 * Draws a four-octave piano and turns mouse presses, drags and the two rows of computer keys into
 * NotePressed and NoteReleased signals. Every shown key's place comes from m_nLowest, which stays
 * a C, so octave maths works on note % 12. Held notes live in a multiset, so a note pressed by
 * both mouse and keyboard needs two releases. A computer key's release waits REPEAT_PAIR_MS in
 * m_mapPendingReleases, and a press with the same timestamp cancels it. ReleaseAll clears every
 * bookkeeping set before releasing, so no late event ends a note twice.
 */
#include "app/scaleviews/CPianoKeyboard.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

namespace quenbar
{
namespace
{
constexpr std::array<bool, 12> IS_BLACK = {false, true,  false, true,  false, false,
                                           true,  false, true,  false, true,  false};
// Index of each white key within the octave (black keys: the white key left of them).
constexpr std::array<int, 12> WHITE_INDEX = {0, 0, 1, 1, 2, 3, 3, 4, 4, 5, 5, 6};

// Pairs a Qt key code with its semitone offset from the lower row's C.
struct SKeyNote
{
    int nKey;
    int nOffset;
};

// The lower row plays one octave from C, the upper row the next one up to its C.
const std::array<SKeyNote, 25> KEY_LAYOUT = {{
    {Qt::Key_Z, 0},  {Qt::Key_S, 1},  {Qt::Key_X, 2},  {Qt::Key_D, 3},  {Qt::Key_C, 4},
    {Qt::Key_V, 5},  {Qt::Key_G, 6},  {Qt::Key_B, 7},  {Qt::Key_H, 8},  {Qt::Key_N, 9},
    {Qt::Key_J, 10}, {Qt::Key_M, 11}, {Qt::Key_Q, 12}, {Qt::Key_2, 13}, {Qt::Key_W, 14},
    {Qt::Key_3, 15}, {Qt::Key_E, 16}, {Qt::Key_R, 17}, {Qt::Key_5, 18}, {Qt::Key_T, 19},
    {Qt::Key_6, 20}, {Qt::Key_Y, 21}, {Qt::Key_7, 22}, {Qt::Key_U, 23}, {Qt::Key_I, 24},
}};

// Highest C the keyboard may start on with all KEY_SPAN notes within 0 to 127: 127 - 48 = 79,
// minus 79 % 12 = 7, gives 72, whose top note is 120.
constexpr int MAX_LOWEST =
    127 - (CPianoKeyboard::KEY_SPAN - 1) - (127 - (CPianoKeyboard::KEY_SPAN - 1)) % 12;
} // namespace

CPianoKeyboard::CPianoKeyboard(QWidget* pParent) : QWidget(pParent)
{
    setFocusPolicy(Qt::StrongFocus);
    setAccessibleName(tr("Piano keyboard"));
    setToolTip(tr("Click and hold a key to play it. With the keyboard: Z S X D C V G B H N J M "
                  "and Q 2 W 3 E R 5 T 6 Y 7 U I."));
    m_ReleaseTimer.setSingleShot(true);
    connect(&m_ReleaseTimer, &QTimer::timeout, this, &CPianoKeyboard::EndDueReleases);
    m_Clock.start();
}

// With m_nLowest a C this is always 4 * 7 + 1 = 29.
int CPianoKeyboard::WhiteKeyCount() const
{
    int nCount = 0;
    for (int nNote = m_nLowest; nNote <= HighestNote(); ++nNote)
        if (!IS_BLACK[static_cast<std::size_t>(nNote % 12)])
            ++nCount;
    return nCount;
}

double CPianoKeyboard::WhiteWidth() const
{
    // Kept fractional so the leftover pixels spread over all keys instead of piling up at the
    // right edge.
    return static_cast<double>(width()) / WhiteKeyCount();
}

QSize CPianoKeyboard::sizeHint() const
{
    return {WhiteKeyCount() * 18, 90};
}

QSize CPianoKeyboard::minimumSizeHint() const
{
    return {WhiteKeyCount() * 8, 50};
}

QRect CPianoKeyboard::KeyRect(int nNote) const
{
    if (nNote < m_nLowest || nNote > HighestNote())
        return {};
    const int nRel = nNote - m_nLowest;
    const std::size_t nInOctave = static_cast<std::size_t>(nNote % 12);
    const double dWhite = WhiteWidth();
    // Counts white keys from the left: with lowest 48, note 61 has nRel 13, so 1 * 7 +
    // WHITE_INDEX[1] = 7 widths. White keys round both edges so neighbours meet with no gap.
    const double dLeft = (nRel / 12 * 7 + WHITE_INDEX[nInOctave]) * dWhite;
    if (!IS_BLACK[nInOctave])
        return QRect(static_cast<int>(std::lround(dLeft)), 0,
                     static_cast<int>(std::lround(dLeft + dWhite) - std::lround(dLeft)), height());
    const double dBlack = dWhite * 0.6;
    // Centres the black key, 0.6 of a white width, on the boundary right of the white key it sits
    // on.
    const double dBlackLeft = dLeft + dWhite - dBlack / 2.0;
    return QRect(static_cast<int>(std::lround(dBlackLeft)), 0,
                 static_cast<int>(std::lround(dBlack)), height() * 6 / 10);
}

int CPianoKeyboard::NoteAt(const QPoint& Point) const
{
    // Black keys overlap the top of the white keys, so they are tested first.
    for (int nNote = m_nLowest; nNote <= HighestNote(); ++nNote)
        if (IS_BLACK[static_cast<std::size_t>(nNote % 12)] && KeyRect(nNote).contains(Point))
            return nNote;
    for (int nNote = m_nLowest; nNote <= HighestNote(); ++nNote)
        if (!IS_BLACK[static_cast<std::size_t>(nNote % 12)] && KeyRect(nNote).contains(Point))
            return nNote;
    return -1;
}

int CPianoKeyboard::NoteForKey(int nQtKey) const
{
    for (const SKeyNote& Key : KEY_LAYOUT)
        if (Key.nKey == nQtKey)
        {
            const int nNote = m_nLowest + 12 + Key.nOffset;
            return nNote <= 127 ? nNote : -1;
        }
    return -1;
}

bool CPianoKeyboard::CanShift(int nOctaves) const
{
    const int nLowest = m_nLowest + 12 * nOctaves;
    return nLowest >= 0 && nLowest <= MAX_LOWEST;
}

void CPianoKeyboard::ShiftOctaves(int nOctaves)
{
    // Held notes belong to the old octave, so they are released and reported before the keys move.
    if (nOctaves == 0 || !CanShift(nOctaves))
        return;
    ReleaseAll();
    m_nLowest += 12 * nOctaves;
    update();
    emit OctaveShifted(m_nLowest);
}

void CPianoKeyboard::Press(int nNote)
{
    if (nNote < 0 || nNote > 127)
        return;
    // A multiset: the mouse and a computer key can hold the same note, and each press gets its own
    // release.
    m_setHeld.insert(nNote);
    update();
    emit NotePressed(nNote);
}

void CPianoKeyboard::Release(int nNote)
{
    const auto It = m_setHeld.find(nNote);
    if (It == m_setHeld.end())
        return;
    // Erases one copy only, so the note stays held while another source still holds it.
    m_setHeld.erase(It);
    update();
    emit NoteReleased(nNote);
}

void CPianoKeyboard::ReleaseAll()
{
    // Pending releases and down keys go first, so a later key release or timer tick finds nothing
    // and sends no second NoteReleased.
    m_mapPendingReleases.clear();
    m_ReleaseTimer.stop();
    m_nMouseNote = -1;
    m_setKeysDown.clear();
    while (!m_setHeld.empty())
        Release(*m_setHeld.begin());
}

void CPianoKeyboard::paintEvent(QPaintEvent*)
{
    QPainter Painter(this);
    const QColor Held = palette().color(QPalette::Highlight);
    // White keys in pass 0, black in pass 1, so black keys are painted over the white ones.
    for (int nPass = 0; nPass < 2; ++nPass)
    {
        for (int nNote = m_nLowest; nNote <= HighestNote(); ++nNote)
        {
            const bool bBlack = IS_BLACK[static_cast<std::size_t>(nNote % 12)];
            if (bBlack != (nPass == 1))
                continue;
            const QRect Rect = KeyRect(nNote).adjusted(0, 0, -1, -1);
            const bool bHeld = m_setHeld.contains(nNote);
            Painter.setPen(Qt::black);
            Painter.setBrush(bHeld ? Held : (bBlack ? QColor(Qt::black) : QColor(Qt::white)));
            Painter.drawRect(Rect);
            if (!bBlack && nNote % 12 == 0)
            {
                Painter.setPen(bHeld ? palette().color(QPalette::HighlightedText) : Qt::darkGray);
                Painter.drawText(Rect.adjusted(0, 0, 0, -3), Qt::AlignHCenter | Qt::AlignBottom,
                                 QStringLiteral("C%1").arg(nNote / 12 - 1));
            }
        }
    }
    if (hasFocus())
    {
        Painter.setPen(QPen(palette().color(QPalette::Highlight), 2));
        Painter.setBrush(Qt::NoBrush);
        Painter.drawRect(rect().adjusted(1, 1, -1, -1));
    }
}

void CPianoKeyboard::mousePressEvent(QMouseEvent* pEvent)
{
    if (pEvent->button() != Qt::LeftButton)
        return QWidget::mousePressEvent(pEvent);
    setFocus(Qt::MouseFocusReason);
    const int nNote = NoteAt(pEvent->position().toPoint());
    if (nNote >= 0)
    {
        m_nMouseNote = nNote;
        Press(nNote);
    }
}

void CPianoKeyboard::mouseMoveEvent(QMouseEvent* pEvent)
{
    // Once the pointer leaves every key, m_nMouseNote is -1 and further moves play nothing until a
    // new press.
    if (m_nMouseNote < 0 || !(pEvent->buttons() & Qt::LeftButton))
        return;
    // Sliding over the keys plays each one in turn.
    const int nNote = NoteAt(pEvent->position().toPoint());
    if (nNote == m_nMouseNote)
        return;
    Release(m_nMouseNote);
    m_nMouseNote = nNote;
    if (nNote >= 0)
        Press(nNote);
}

void CPianoKeyboard::mouseReleaseEvent(QMouseEvent* pEvent)
{
    if (pEvent->button() != Qt::LeftButton || m_nMouseNote < 0)
        return QWidget::mouseReleaseEvent(pEvent);
    Release(m_nMouseNote);
    m_nMouseNote = -1;
}

void CPianoKeyboard::keyPressEvent(QKeyEvent* pEvent)
{
    // Ctrl and Alt combinations go on to the base class so shortcuts still work.
    const int nNote = pEvent->modifiers() & (Qt::ControlModifier | Qt::AltModifier)
                          ? -1
                          : NoteForKey(pEvent->key());
    if (nNote < 0)
        return QWidget::keyPressEvent(pEvent);
    // A key held down repeats; it still plays one note.
    if (!pEvent->isAutoRepeat())
    {
        const auto It = m_mapPendingReleases.find(pEvent->key());
        if (It != m_mapPendingReleases.end())
        {
            // At the release's instant: a repeat, the key never went up.
            // Later: a new stroke, and the last one ends first.
            const bool bRepeat = It->second.nTimestamp == pEvent->timestamp();
            m_mapPendingReleases.erase(It);
            if (!bRepeat)
                EndKey(pEvent->key());
        }
        // Fails when the key is already down, as when a pending release was taken back, so no
        // second press is sent.
        if (m_setKeysDown.insert(pEvent->key()).second)
            Press(nNote);
    }
    pEvent->accept();
}

void CPianoKeyboard::keyReleaseEvent(QKeyEvent* pEvent)
{
    const int nNote = NoteForKey(pEvent->key());
    if (nNote < 0)
        return QWidget::keyReleaseEvent(pEvent);
    if (!pEvent->isAutoRepeat() && m_setKeysDown.contains(pEvent->key()))
    {
        // An X server repeats a held key as a release and a press at the same
        // instant. Qt marks the pair as a repeat only when the press has come
        // in already; else both arrive as plain events, a moment apart. The
        // release waits that moment for its press before the note ends.
        // Without the window system's time a press cannot be paired: at once.
        if (pEvent->timestamp() == 0)
        {
            EndKey(pEvent->key());
        }
        else
        {
            // A later plain press carrying this same timestamp takes the release back. Past the
            // due time, EndDueReleases ends the note.
            m_mapPendingReleases[pEvent->key()] = {pEvent->timestamp(),
                                                   m_Clock.elapsed() + REPEAT_PAIR_MS};
            // One timer serves all pending keys; EndDueReleases restarts it for the next one due.
            if (!m_ReleaseTimer.isActive())
                m_ReleaseTimer.start(REPEAT_PAIR_MS);
        }
    }
    pEvent->accept();
}

void CPianoKeyboard::EndKey(int nQtKey)
{
    // Only a key still marked down releases its note, so a stale end does nothing.
    if (m_setKeysDown.erase(nQtKey) > 0)
        Release(NoteForKey(nQtKey));
}

void CPianoKeyboard::EndDueReleases()
{
    const qint64 nNow = m_Clock.elapsed();
    std::vector<int> vnDue;
    qint64 nNextDue = -1;
    for (auto It = m_mapPendingReleases.begin(); It != m_mapPendingReleases.end();)
    {
        if (It->second.nDueMs <= nNow)
        {
            vnDue.push_back(It->first);
            It = m_mapPendingReleases.erase(It);
            continue;
        }
        nNextDue = nNextDue < 0 ? It->second.nDueMs : std::min(nNextDue, It->second.nDueMs);
        ++It;
    }
    if (nNextDue >= 0)
        m_ReleaseTimer.start(static_cast<int>(std::max<qint64>(1, nNextDue - nNow)));
    // Last: whoever hears of a note ending may change the keys.
    for (int nQtKey : vnDue)
        EndKey(nQtKey);
}

void CPianoKeyboard::focusOutEvent(QFocusEvent* pEvent)
{
    // Key releases no longer reach us: end every note rather than let one hang.
    ReleaseAll();
    QWidget::focusOutEvent(pEvent);
}
} // namespace quenbar
