// The piano under a real X server with key repeat on: XTEST presses and lets
// go of keys, the server repeats a held one 25 times a second, and Qt's xcb
// platform turns many of those repeats into a plain release and press of the
// same key at the same instant. A held key must still be one note, quick taps
// separate notes, and letting go of one of two held keys end that one only.

#include <gtest/gtest.h>

#include <X11/keysym.h>

#include <set>
#include <vector>

#include <QKeyEvent>
#include <QSignalSpy>
#include <QTest>

#include "XcbTestMain.h"
#include "app/scaleviews/CPianoKeyboard.h"

namespace quenbar::test
{
namespace
{
// Long enough for several of the server's repeats after its delay.
constexpr int HOLD_MS = 2500;
constexpr int WAIT_MS = 30000;

/// Counts the key presses that reach a widget, repeats included.
class CKeyCounter : public QObject
{
public:
    int m_nPresses = 0;

protected:
    bool eventFilter(QObject* pObject, QEvent* pEvent) override
    {
        if (pEvent->type() == QEvent::KeyPress)
            ++m_nPresses;
        return QObject::eventFilter(pObject, pEvent);
    }
};

class PianoRealKeysTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_pServer = TestXServer();
        ASSERT_NE(m_pServer, nullptr) << "no X server for this test: " << XServerError();
        ASSERT_TRUE(m_pServer->RepeatsKey(XK_z)) << "the X server does not repeat held keys";
        m_Keyboard.resize(29 * 20, 100);
        m_Keyboard.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&m_Keyboard));
        // No window manager: the focus is given as xdotool's windowfocus does.
        m_pServer->FocusWindow(m_Keyboard.winId());
        m_Keyboard.activateWindow();
        m_Keyboard.setFocus();
        ASSERT_TRUE(QTest::qWaitFor([&] { return m_Keyboard.hasFocus(); }, WAIT_MS));
        m_Keyboard.installEventFilter(&m_Counter);
    }

    void TearDown() override
    {
        // No key stays down on the server for the next test.
        for (unsigned long nKeysym : {XK_z, XK_x})
            if (m_pServer != nullptr)
                m_pServer->ReleaseKey(nKeysym);
    }

    /// The notes of the signals a spy caught, in order.
    static std::vector<int> Notes(const QSignalSpy& Spy)
    {
        std::vector<int> vNotes;
        for (const QList<QVariant>& Arguments : Spy)
            vNotes.push_back(Arguments.at(0).toInt());
        return vNotes;
    }

    static bool WaitForCount(const QSignalSpy& Spy, qsizetype nCount)
    {
        return QTest::qWaitFor([&] { return Spy.size() >= nCount; }, WAIT_MS);
    }

    bool WaitForNoneHeld()
    {
        return QTest::qWaitFor([&] { return m_Keyboard.HeldNotes().empty(); }, WAIT_MS);
    }

    CXServer* m_pServer = nullptr;
    CPianoKeyboard m_Keyboard;
    CKeyCounter m_Counter;
};

TEST_F(PianoRealKeysTest, HeldKeyIsOneNoteWhileTheServerRepeatsIt)
{
    QSignalSpy Pressed(&m_Keyboard, &CPianoKeyboard::NotePressed);
    QSignalSpy Released(&m_Keyboard, &CPianoKeyboard::NoteReleased);
    ASSERT_TRUE(m_pServer->PressKey(XK_z));
    ASSERT_TRUE(WaitForCount(Pressed, 1));
    RunEventLoop(HOLD_MS);
    unsigned int nDelay = 0;
    unsigned int nInterval = 0;
    ASSERT_TRUE(m_pServer->RepeatTiming(nDelay, nInterval));
    EXPECT_GE(m_Counter.m_nPresses, 10)
        << "the server repeated the key too few times (delay " << nDelay << " ms, every "
        << nInterval << " ms) for this test to mean anything";
    EXPECT_EQ(Notes(Pressed), std::vector<int>{60}) << "the key was struck again while held";
    EXPECT_TRUE(Released.isEmpty()) << "the note ended while the key was held";

    ASSERT_TRUE(m_pServer->ReleaseKey(XK_z));
    ASSERT_TRUE(WaitForNoneHeld()) << "letting go of the key does not end the note";
    EXPECT_EQ(Notes(Pressed), std::vector<int>{60});
    EXPECT_EQ(Notes(Released), std::vector<int>{60});
    EXPECT_TRUE(m_Keyboard.HeldNotes().empty());
}

TEST_F(PianoRealKeysTest, QuickTapsAreSeparateNotes)
{
    QSignalSpy Pressed(&m_Keyboard, &CPianoKeyboard::NotePressed);
    QSignalSpy Released(&m_Keyboard, &CPianoKeyboard::NoteReleased);
    constexpr int TAPS = 6;
    // The key goes down 15 ms after it came up: faster than anyone taps, yet
    // at another instant than the release, as no repeat is.
    for (int nTap = 0; nTap < TAPS; ++nTap)
    {
        ASSERT_TRUE(m_pServer->PressKey(XK_z, nTap == 0 ? 0 : 15));
        ASSERT_TRUE(m_pServer->ReleaseKey(XK_z, 40));
    }
    EXPECT_TRUE(WaitForCount(Released, TAPS) && WaitForNoneHeld());
    EXPECT_EQ(Notes(Pressed), std::vector<int>(TAPS, 60));
    EXPECT_EQ(Notes(Released), std::vector<int>(TAPS, 60));
    EXPECT_TRUE(m_Keyboard.HeldNotes().empty());
}

TEST_F(PianoRealKeysTest, LettingGoOfOneOfTwoHeldKeysEndsThatOneOnly)
{
    QSignalSpy Pressed(&m_Keyboard, &CPianoKeyboard::NotePressed);
    QSignalSpy Released(&m_Keyboard, &CPianoKeyboard::NoteReleased);
    ASSERT_TRUE(m_pServer->PressKey(XK_z));
    ASSERT_TRUE(m_pServer->PressKey(XK_x, 50));
    ASSERT_TRUE(WaitForCount(Pressed, 2));
    // The server repeats the key pressed last.
    RunEventLoop(HOLD_MS / 2);
    ASSERT_TRUE(m_pServer->ReleaseKey(XK_z));
    ASSERT_TRUE(WaitForCount(Released, 1));
    EXPECT_EQ(Notes(Released), std::vector<int>{60});
    EXPECT_EQ(m_Keyboard.HeldNotes(), std::multiset<int>{62});
    RunEventLoop(HOLD_MS / 2);
    ASSERT_TRUE(m_pServer->ReleaseKey(XK_x));
    ASSERT_TRUE(WaitForNoneHeld());
    EXPECT_EQ(Notes(Pressed), (std::vector<int>{60, 62}));
    EXPECT_EQ(Notes(Released), (std::vector<int>{60, 62}));
    EXPECT_TRUE(m_Keyboard.HeldNotes().empty());
}
} // namespace
} // namespace quenbar::test
