/*
 * Tests CPianoKeyboard, a widget that turns two rows of computer keys and mouse presses into
 * NotePressed and NoteReleased signals. The fixture shows the keyboard, waits until it is exposed
 * and gives it focus, so that QTest key events sent to it are handled. Each test watches the two
 * signals, through QSignalSpy and the Notes helper or through lambdas writing a log, and checks
 * the notes against HeldNotes. The tests cover key repeats, which must strike and end nothing,
 * focus loss, sliding the mouse from key to key, and shifting by octaves up to the ends of the
 * MIDI range 0..127.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QTest>

#include "app/scaleviews/CPianoKeyboard.h"

namespace quenbar::test
{
namespace
{
class PianoKeyboardTest : public ::testing::Test
{
protected:
    // Every test starts from a shown, focused widget; without focus the key presses would not
    // reach it and no signal would be caught.
    void SetUp() override
    {
        m_Keyboard.resize(29 * 20, 100);
        m_Keyboard.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&m_Keyboard));
        m_Keyboard.setFocus();
    }

    /// The notes of the signals a spy caught, in order.
    static std::vector<int> Notes(const QSignalSpy& Spy)
    {
        // Only the first signal argument, the note number, is kept; the spy stores one argument
        // list per emission in the order they came.
        std::vector<int> vNotes;
        for (const QList<QVariant>& Arguments : Spy)
            vNotes.push_back(Arguments.at(0).toInt());
        return vNotes;
    }

    CPianoKeyboard m_Keyboard;
};

TEST_F(PianoKeyboardTest, ShowsFourOctavesAndPlaysTheTwoRowLayout)
{
    // The notes shown must span at least 48 semitones, which is four octaves.
    EXPECT_GE(m_Keyboard.HighestNote() - m_Keyboard.LowestNote(), 48);
    QSignalSpy Pressed(&m_Keyboard, &CPianoKeyboard::NotePressed);
    QSignalSpy Released(&m_Keyboard, &CPianoKeyboard::NoteReleased);
    // Twenty-five keys, in rising pitch order: the lower row with its black keys, then the upper
    // row with the digits as black keys.
    const Qt::Key Keys[] = {Qt::Key_Z, Qt::Key_S, Qt::Key_X, Qt::Key_D, Qt::Key_C,
                            Qt::Key_V, Qt::Key_G, Qt::Key_B, Qt::Key_H, Qt::Key_N,
                            Qt::Key_J, Qt::Key_M, Qt::Key_Q, Qt::Key_2, Qt::Key_W,
                            Qt::Key_3, Qt::Key_E, Qt::Key_R, Qt::Key_5, Qt::Key_T,
                            Qt::Key_6, Qt::Key_Y, Qt::Key_7, Qt::Key_U, Qt::Key_I};
    std::vector<int> vExpected;
    for (Qt::Key eKey : Keys)
    {
        QTest::keyPress(&m_Keyboard, eKey);
        QTest::keyRelease(&m_Keyboard, eKey);
        // vExpected.size() is the key's index before the push, so Z gives 60, Q (index 12) gives
        // 72 and I (index 24) gives 84.
        vExpected.push_back(60 + static_cast<int>(vExpected.size()));
    }
    EXPECT_EQ(Notes(Pressed), vExpected);
    EXPECT_EQ(Notes(Released), vExpected);
    // Each key was released before the next was pressed, so nothing is left held at the end.
    EXPECT_TRUE(m_Keyboard.HeldNotes().empty());
}

TEST_F(PianoKeyboardTest, HeldKeysRepeatNoNoteAndOtherKeysPlayNone)
{
    QSignalSpy Pressed(&m_Keyboard, &CPianoKeyboard::NotePressed);
    // E is index 16 in the layout, so it plays 60 + 16 = 76.
    QTest::keyPress(&m_Keyboard, Qt::Key_E);
    // A second press of a key already held, with the default delay and no repeat flag, must strike
    // nothing new.
    QTest::keyEvent(QTest::Press, &m_Keyboard, Qt::Key_E, Qt::NoModifier, -1);
    // The last constructor argument marks this press as an auto-repeat.
    QKeyEvent Repeat(QEvent::KeyPress, Qt::Key_E, Qt::NoModifier, QStringLiteral("e"), true);
    QApplication::sendEvent(&m_Keyboard, &Repeat);
    // A is not part of the layout, and Ctrl+Z has a modifier; the expected list shows that neither
    // plays.
    QTest::keyPress(&m_Keyboard, Qt::Key_A);
    QTest::keyPress(&m_Keyboard, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(Notes(Pressed), std::vector<int>{76});
    EXPECT_EQ(m_Keyboard.HeldNotes().size(), 1u);

    // Losing the focus lets go of every key, so none can hang.
    QSignalSpy Released(&m_Keyboard, &CPianoKeyboard::NoteReleased);
    // The focus event goes straight to the widget, so the release comes from the widget's own
    // focus handling and not from a real change of window focus.
    QFocusEvent FocusOut(QEvent::FocusOut, Qt::ActiveWindowFocusReason);
    QApplication::sendEvent(&m_Keyboard, &FocusOut);
    EXPECT_EQ(Notes(Released), std::vector<int>{76});
    EXPECT_TRUE(m_Keyboard.HeldNotes().empty());
}

/// A key event as a window system sends it, with its time (ms).
void SendKey(QWidget* pWidget, QEvent::Type eType, Qt::Key eKey, quint64 nTimestamp)
{
    QKeyEvent Event(eType, eKey, Qt::NoModifier);
    // The widget compares these timestamps: a release and a press carrying the same value count as
    // one repeat.
    Event.setTimestamp(nTimestamp);
    QApplication::sendEvent(pWidget, &Event);
}

TEST_F(PianoKeyboardTest, ReleaseAndPressOfAKeyAtOneInstantAreARepeat)
{
    // An X server repeats a held key as a release and a press at the same
    // time; Qt passes the pair on as plain events when the press comes late.
    std::vector<std::string> vstrLog;
    QObject Listener;
    QObject::connect(&m_Keyboard, &CPianoKeyboard::NotePressed, &Listener,
                     [&](int nNote) { vstrLog.push_back("+" + std::to_string(nNote)); });
    QObject::connect(&m_Keyboard, &CPianoKeyboard::NoteReleased, &Listener,
                     [&](int nNote) { vstrLog.push_back("-" + std::to_string(nNote)); });
    // Z (60) and X (62) are struck 10 ms apart, and both stay held.
    SendKey(&m_Keyboard, QEvent::KeyPress, Qt::Key_Z, 1000);
    SendKey(&m_Keyboard, QEvent::KeyPress, Qt::Key_X, 1010);
    // Nine release and press pairs of X, at 1660, 1700 and so on up to 1980 ms, each pair at one
    // timestamp.
    for (quint64 nTime = 1660; nTime < 2000; nTime += 40)
    {
        SendKey(&m_Keyboard, QEvent::KeyRelease, Qt::Key_X, nTime);
        SendKey(&m_Keyboard, QEvent::KeyPress, Qt::Key_X, nTime);
    }
    // qWaitFor runs the event loop and returns false if the log never grows past the two first
    // presses within five repeat windows, so false is the passing case.
    EXPECT_FALSE(
        QTest::qWaitFor([&] { return vstrLog.size() > 2; }, 5 * CPianoKeyboard::REPEAT_PAIR_MS))
        << "a repeat ended or struck a note";
    EXPECT_EQ(vstrLog, (std::vector<std::string>{"+60", "+62"}));

    // A release with no press at its instant ends the note, the other one sounds on.
    SendKey(&m_Keyboard, QEvent::KeyRelease, Qt::Key_X, 2100);
    // The note does not end within the call: the release takes effect only after a wait, so the
    // test runs the event loop until the third entry appears.
    EXPECT_TRUE(QTest::qWaitFor([&] { return vstrLog.size() == 3; }, 5000));
    EXPECT_EQ(m_Keyboard.HeldNotes(), std::multiset<int>{60});

    // The key struck again a moment later: the first stroke ends before the second begins.
    SendKey(&m_Keyboard, QEvent::KeyRelease, Qt::Key_Z, 2200);
    SendKey(&m_Keyboard, QEvent::KeyPress, Qt::Key_Z, 2215);
    // Checked with no wait: the pending release of Z at 2200 comes out at once, before the new
    // press at 2215, giving "-60" then "+60".
    EXPECT_EQ(vstrLog, (std::vector<std::string>{"+60", "+62", "-62", "-60", "+60"}));
    SendKey(&m_Keyboard, QEvent::KeyRelease, Qt::Key_Z, 2300);
    // The release at 2300 has no press after it, so it ends the note only after the wait.
    EXPECT_TRUE(QTest::qWaitFor([&] { return m_Keyboard.HeldNotes().empty(); }, 5000));
    EXPECT_EQ(vstrLog.back(), "-60");

    // Without the window system's time, a release ends the note at once.
    SendKey(&m_Keyboard, QEvent::KeyPress, Qt::Key_C, 0);
    // With a timestamp of 0 the release takes effect at once; no event loop runs before the check.
    SendKey(&m_Keyboard, QEvent::KeyRelease, Qt::Key_C, 0);
    EXPECT_TRUE(m_Keyboard.HeldNotes().empty());
}

TEST_F(PianoKeyboardTest, MouseHoldsAKeyAndSlidesOverOthers)
{
    QSignalSpy Pressed(&m_Keyboard, &CPianoKeyboard::NotePressed);
    QSignalSpy Released(&m_Keyboard, &CPianoKeyboard::NoteReleased);
    // A black key and the white key below its lower end.
    const QPoint Black = m_Keyboard.KeyRect(61).center();
    const QRect White = m_Keyboard.KeyRect(60);
    // The center of the black key gives 61.
    EXPECT_EQ(m_Keyboard.NoteAt(Black), 61);
    // A point 2 pixels above the white key's bottom, at its horizontal middle, lies below the
    // black keys and gives 60.
    EXPECT_EQ(m_Keyboard.NoteAt(QPoint(White.left() + White.width() / 2, White.bottom() - 2)), 60);

    QTest::mousePress(&m_Keyboard, Qt::LeftButton, Qt::NoModifier, Black);
    EXPECT_EQ(Notes(Pressed), std::vector<int>{61});
    // A mouse press holds the note and releases nothing until the mouse is released or moves on.
    EXPECT_TRUE(Released.isEmpty()) << "the key sounds while it is held";
    const QPoint Next = m_Keyboard.KeyRect(64).center();
    // A move with no button changing but the left button held: the drag leaves 61 and enters 64.
    QMouseEvent Move(QEvent::MouseMove, Next, m_Keyboard.mapToGlobal(Next), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&m_Keyboard, &Move);
    QTest::mouseRelease(&m_Keyboard, Qt::LeftButton, Qt::NoModifier, Next);
    EXPECT_EQ(Notes(Pressed), (std::vector<int>{61, 64}));
    // Sliding ends 61 when 64 starts, and the mouse release ends 64, so both lists read 61 then
    // 64.
    EXPECT_EQ(Notes(Released), (std::vector<int>{61, 64}));
}

TEST_F(PianoKeyboardTest, ShiftsByOctavesWithinTheNotes)
{
    QSignalSpy Pressed(&m_Keyboard, &CPianoKeyboard::NotePressed);
    QSignalSpy Released(&m_Keyboard, &CPianoKeyboard::NoteReleased);
    QTest::keyPress(&m_Keyboard, Qt::Key_Z);
    // Z is still held as the keyboard shifts, and the shift must release its note 60 first.
    m_Keyboard.ShiftOctaves(1);
    EXPECT_EQ(Notes(Released), std::vector<int>{60}) << "held keys end before the shift";
    // Z was already released by the shift; pressing it again now plays one octave higher, 72.
    QTest::keyRelease(&m_Keyboard, Qt::Key_Z);
    QTest::keyPress(&m_Keyboard, Qt::Key_Z);
    EXPECT_EQ(Notes(Pressed), (std::vector<int>{60, 72}));
    // The shown range moves with the shift, 12 semitones per octave.
    EXPECT_EQ(m_Keyboard.LowestNote(), CPianoKeyboard::DEFAULT_LOWEST + 12);

    // The shift repeats until CanShift refuses; afterwards the top note lies within 127, and one
    // more octave would pass it.
    while (m_Keyboard.CanShift(1))
        m_Keyboard.ShiftOctaves(1);
    EXPECT_LE(m_Keyboard.HighestNote(), 127);
    EXPECT_GT(m_Keyboard.HighestNote() + 12, 127);
    // The computer keys play keys that are shown, at either end.
    EXPECT_EQ(m_Keyboard.NoteForKey(Qt::Key_I), m_Keyboard.LowestNote() + 36);
    EXPECT_LE(m_Keyboard.NoteForKey(Qt::Key_I), m_Keyboard.HighestNote());
    while (m_Keyboard.CanShift(-1))
        m_Keyboard.ShiftOctaves(-1);
    // At the bottom LowestNote is 0, so Z plays 12.
    EXPECT_EQ(m_Keyboard.LowestNote(), 0);
    EXPECT_EQ(m_Keyboard.NoteForKey(Qt::Key_Z), 12);
    EXPECT_FALSE(m_Keyboard.CanShift(-1));
}
} // namespace
} // namespace quenbar::test
