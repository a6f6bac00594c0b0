// A computer key held down in the Scale window, on a real X server with key
// repeat on and heard through a JACK server of the test's own: the server
// repeats the key 25 times a second after its delay, and the note must stay
// one steady tone, its pitch and level the same in every quarter second from
// just after the press until the key is let go.

#include <gtest/gtest.h>

#include <X11/keysym.h>

#include <algorithm>
#include <cmath>
#include <iostream>
#include <memory>
#include <span>
#include <sstream>
#include <vector>

#include <QLabel>
#include <QTest>

#include "CEditorFixture.h"
#include "CJackRecorder.h"
#include "CJackServerFixture.h"
#include "PitchMeter.h"
#include "XcbTestMain.h"
#include "app/assembly/EditorAssembly.h"
#include "app/scaleviews/CPianoKeyboard.h"
#include "app/scalewindow/CScalePlayPanel.h"
#include "app/scalewindow/CScaleWindow.h"
#include "sound/CSynthEngine.h"

namespace quenbar::test
{
namespace
{
constexpr double RATE = JACK_SAMPLE_RATE;
constexpr int HOLD_MS = 2500;
constexpr int WAIT_MS = 30000;
constexpr std::size_t WINDOW = JACK_SAMPLE_RATE / 4;
// The first window starts this long after the note does, past its attack.
constexpr std::size_t FIRST_WINDOW = JACK_SAMPLE_RATE / 4;
// The windows end this long before the note's sound does: its release and a margin.
constexpr std::size_t TAIL = JACK_SAMPLE_RATE * 15 / 100;
// Past the X server's repeat delay (660 ms): the stretch the repeats could spoil.
constexpr std::size_t REPEATING_FROM = JACK_SAMPLE_RATE * 3 / 4;
constexpr std::size_t MIN_REPEATING_WINDOWS = 4;
constexpr double PITCH_LIMIT_CENTS = 1.0;
constexpr double LEVEL_LIMIT = 0.03;
constexpr float SOUNDING = 0.01f;

/// A quarter second of the held note: where it starts (after the note's
/// start), its pitch against the key's frequency and its RMS level.
struct SWindow
{
    std::size_t nOffset = 0;
    double dCents = 0.0;
    double dLevel = 0.0;
};

/// The quarter-second windows of the one note in a recording that lie in
/// whole stretches, from just after its start to just before its release.
std::vector<SWindow> HeldNoteWindows(const CRecording& Recording, double dExpected)
{
    const std::vector<float>& vfSamples = Recording.m_vfSamples;
    const auto Sounding = [](float fSample) { return std::fabs(fSample) > SOUNDING; };
    const auto First = std::find_if(vfSamples.begin(), vfSamples.end(), Sounding);
    const auto Last = std::find_if(vfSamples.rbegin(), vfSamples.rend(), Sounding);
    if (First == vfSamples.end())
        return {};
    const std::size_t nOnset = static_cast<std::size_t>(First - vfSamples.begin());
    const std::size_t nEnd = static_cast<std::size_t>(vfSamples.rend() - Last);
    const auto vStretches = Recording.WholeStretches(nOnset);
    std::vector<SWindow> vWindows;
    for (std::size_t nFrom = nOnset + FIRST_WINDOW; nFrom + WINDOW + TAIL <= nEnd; nFrom += WINDOW)
    {
        const bool bWhole =
            std::any_of(vStretches.begin(), vStretches.end(),
                        [&](const auto& Stretch)
                        { return Stretch.first <= nFrom && nFrom + WINDOW <= Stretch.second; });
        if (!bWhole)
            continue;
        const std::span<const float> Samples(vfSamples.data() + nFrom, WINDOW);
        double dPower = 0.0;
        for (float fSample : Samples)
            dPower += static_cast<double>(fSample) * fSample;
        vWindows.push_back({nFrom - nOnset, CentsBetween(MeasurePitch(Samples, RATE), dExpected),
                            std::sqrt(dPower / WINDOW)});
    }
    return vWindows;
}

double MedianLevel(const std::vector<SWindow>& vWindows)
{
    std::vector<double> vdLevels;
    for (const SWindow& Window : vWindows)
        vdLevels.push_back(Window.dLevel);
    std::nth_element(vdLevels.begin(), vdLevels.begin() + vdLevels.size() / 2, vdLevels.end());
    return vdLevels[vdLevels.size() / 2];
}

std::size_t RepeatingWindows(const std::vector<SWindow>& vWindows)
{
    return static_cast<std::size_t>(std::count_if(vWindows.begin(), vWindows.end(),
                                                  [](const SWindow& Window)
                                                  { return Window.nOffset >= REPEATING_FROM; }));
}

/// Every window within the pitch limit of the key and the level limit of the median window.
::testing::AssertionResult SteadyNote(const std::vector<SWindow>& vWindows)
{
    if (RepeatingWindows(vWindows) < MIN_REPEATING_WINDOWS)
        return ::testing::AssertionFailure()
               << "only " << RepeatingWindows(vWindows)
               << " whole quarter seconds after the repeat delay were recorded";
    const double dMedian = MedianLevel(vWindows);
    const auto [MinCents, MaxCents] =
        std::minmax_element(vWindows.begin(), vWindows.end(),
                            [](const SWindow& a, const SWindow& b) { return a.dCents < b.dCents; });
    const auto [MinLevel, MaxLevel] =
        std::minmax_element(vWindows.begin(), vWindows.end(),
                            [](const SWindow& a, const SWindow& b) { return a.dLevel < b.dLevel; });
    std::ostringstream Summary;
    Summary << vWindows.size() << " windows: pitch from " << MinCents->dCents << " to "
            << MaxCents->dCents << " cents, level from " << MinLevel->dLevel / dMedian << " to "
            << MaxLevel->dLevel / dMedian << " of the median " << dMedian;
    for (const SWindow& Window : vWindows)
    {
        if (!(std::fabs(Window.dCents) < PITCH_LIMIT_CENTS) ||
            !(std::fabs(Window.dLevel / dMedian - 1.0) < LEVEL_LIMIT))
            return ::testing::AssertionFailure()
                   << "at " << static_cast<double>(Window.nOffset) / RATE << " s the pitch is "
                   << Window.dCents << " cents off and the level " << Window.dLevel / dMedian
                   << " of the median; " << Summary.str();
    }
    return ::testing::AssertionSuccess() << Summary.str();
}

class HeldKeyJackTest : public CEditorFixture
{
protected:
    void SetUp() override
    {
        CEditorFixture::SetUp();
        m_pX = TestXServer();
        ASSERT_NE(m_pX, nullptr) << "no X server for this test: " << XServerError();
        ASSERT_TRUE(m_pX->RepeatsKey(XK_z)) << "the X server does not repeat held keys";
        ASSERT_TRUE(m_Server.Start())
            << "The JACK server for this test could not start: " << m_Server.Error();
        SetScales({"Equal"}, 0);
        m_pDialog->show();
        m_pDialog->OnShowScale();
        m_pWindow = FindScaleWindow(*m_pDialog);
        ASSERT_NE(m_pWindow, nullptr);
        m_pPanel = m_pWindow->findChild<CScalePlayPanel*>();
        ASSERT_NE(m_pPanel, nullptr);
        m_pPanel->m_pPlayer->UseAudio(CScalePlayer::EAudio::Jack);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(m_pWindow));
        // No window manager: the focus is given as xdotool's windowfocus does.
        m_pX->FocusWindow(m_pWindow->winId());
        m_pWindow->activateWindow();
        m_pPanel->m_pKeyboard->setFocus();
        ASSERT_TRUE(QTest::qWaitFor([&] { return m_pPanel->m_pKeyboard->hasFocus(); }, WAIT_MS));
    }

    void TearDown() override
    {
        if (m_pX != nullptr)
            m_pX->ReleaseKey(XK_z);
        m_pRecorder.reset();
        CEditorFixture::TearDown();
        m_Server.Stop();
    }

    bool AllQuiet() const
    {
        return QTest::qWaitFor(
            [&] { return m_pPanel->m_pPlayer->Engine().Synth().ActiveVoices() == 0; }, WAIT_MS);
    }

    /// Holds Z down on the X server while the event loop runs; the recording of it.
    CRecording HoldZ()
    {
        m_pRecorder->Restart();
        EXPECT_TRUE(m_pX->PressKey(XK_z));
        RunEventLoop(HOLD_MS);
        EXPECT_TRUE(m_pX->ReleaseKey(XK_z));
        EXPECT_TRUE(
            QTest::qWaitFor([&] { return m_pPanel->m_pKeyboard->HeldNotes().empty(); }, WAIT_MS))
            << "the key was let go, the note is still held";
        EXPECT_TRUE(AllQuiet()) << "the note does not end";
        return m_pRecorder->Recording();
    }

    CScratchFolder m_Scratch;
    CJackServer m_Server{m_Scratch.m_Path.string()};
    CXServer* m_pX = nullptr;
    std::unique_ptr<CJackRecorder> m_pRecorder;
    CScaleWindow* m_pWindow = nullptr;
    CScalePlayPanel* m_pPanel = nullptr;
};

TEST_F(HeldKeyJackTest, HeldKeyIsOneSteadyNoteWithKeyRepeatOn)
{
    // A tap opens the audio output, so that the recorder can listen from the press on.
    ASSERT_TRUE(m_pX->PressKey(XK_z));
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_pPanel->m_pPlayer->IsAudioRunning(); }, WAIT_MS))
        << "the key opens no audio output: " << m_pPanel->m_pStatus->text().toStdString();
    ASSERT_TRUE(m_pX->ReleaseKey(XK_z));
    m_pRecorder = std::make_unique<CJackRecorder>(20 * JACK_SAMPLE_RATE);
    ASSERT_TRUE(m_pRecorder->Open("quenbar-recorder", "Quenbar", 1)) << m_pRecorder->Error();
    ASSERT_TRUE(AllQuiet());

    const double dKey60 = Scales().front().m_vdFreq[60];
    // A machine too busy to record enough whole quarter seconds holds the key again.
    std::vector<SWindow> vWindows;
    for (int nTry = 0; nTry < 3 && RepeatingWindows(vWindows) < MIN_REPEATING_WINDOWS; ++nTry)
        vWindows = HeldNoteWindows(HoldZ(), dKey60);
    const ::testing::AssertionResult Steady = SteadyNote(vWindows);
    EXPECT_TRUE(Steady) << "key 60 at " << dKey60 << " Hz";
    std::cout << "Held Z: " << Steady.message() << "\n";
}
} // namespace
} // namespace quenbar::test
