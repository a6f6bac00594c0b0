// The Scale window heard through a JACK server of the test's own: the piano,
// the computer keys, "Play scale", a clicked row of the note table and a MIDI
// keyboard sound the scales they should; and the server stopping in every
// state (a note sounding, a MIDI input chosen, the choice changed while it is
// gone) only makes the window say "No audio output" until it is back. The
// device opens on a thread of its own: switching or closing the window while
// it opens leaves no client behind. A MIDI port that goes away is shown gone;
// the editor's own port is not offered to send a list to.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include <QComboBox>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTest>

#include "CJackMidiClient.h"
#include "CJackRecorder.h"
#include "CJackServerFixture.h"
#include "CScaleWindowFixture.h"
#include "PitchMeter.h"
#include "app/assembly/EditorAssembly.h"
#include "app/midichoices/CMidiPortBox.h"
#include "app/midimenu/CMidiTuningMenu.h"
#include "app/scaleviews/CPianoKeyboard.h"
#include "app/scaleviews/CScalePlayer.h"
#include "app/scalewindow/CScalePlayPanel.h"
#include "app/scalewindow/CScaleWindow.h"
#include "audio/CAudioOutput.h"
#include "jack/CJackClient.h"
#include "sound/CSynthEngine.h"

namespace quenbar::test
{
namespace
{
constexpr double RATE = JACK_SAMPLE_RATE;
constexpr const char* NO_AUDIO = "No audio output";
constexpr std::size_t SETTLE = JACK_SAMPLE_RATE / 5;

// Counts the clients that come to the server and go, by name.
class CClientWatch
{
public:
    bool Open(std::string& strError)
    {
        if (!m_Client.Open("quenbar-watch", nullptr, nullptr, strError))
            return false;
        jack_set_client_registration_callback(m_Client.Handle(), &CClientWatch::Registered, this);
        return m_Client.Activate(strError);
    }
    int Came(const std::string& strName) const { return Count(strName, true); }
    int Went(const std::string& strName) const { return Count(strName, false); }

private:
    static void Registered(const char* pszName, int nRegistered, void* pArg)
    {
        auto* pThis = static_cast<CClientWatch*>(pArg);
        const std::lock_guard<std::mutex> Lock(pThis->m_Mutex);
        pThis->m_vEvents.emplace_back(pszName, nRegistered != 0);
    }
    int Count(const std::string& strName, bool bCame) const
    {
        const std::lock_guard<std::mutex> Lock(m_Mutex);
        return static_cast<int>(
            std::count(m_vEvents.begin(), m_vEvents.end(), std::pair{strName, bCame}));
    }

    mutable std::mutex m_Mutex;
    std::vector<std::pair<std::string, bool>> m_vEvents;
    // Last: closed before what its callback writes to.
    jack::CJackClient m_Client;
};

class ScaleWindowJackTest : public CScaleWindowFixture
{
protected:
    void SetUp() override
    {
        CScaleWindowFixture::SetUp();
        ASSERT_TRUE(m_Server.Start())
            << "The JACK server for this test could not start: " << m_Server.Error();
        ASSERT_NO_FATAL_FAILURE(OpenScaleWindow());
    }

    void TearDown() override
    {
        m_pRecorder.reset();
        m_Keyboard.Close();
        // The window's clients close while their server still runs.
        CScaleWindowFixture::TearDown();
        m_Server.Stop();
    }

    double Seven(int nKey) const
    {
        return Scales().back().m_vdFreq[static_cast<std::size_t>(nKey)];
    }
    double Equal(int nKey) const
    {
        return Scales().front().m_vdFreq[static_cast<std::size_t>(nKey)];
    }

    /// Chooses the entry of the "MIDI input" box that names strPort as a
    /// user does; "None" for an empty name. False when it is not offered.
    bool ChooseMidiInput(const std::string& strPort)
    {
        CMidiPortBox* pBox = m_pPanel->m_pMidiBox;
        pBox->RefreshPorts();
        const int nIndex =
            strPort.empty() ? 0 : pBox->findText(QString::fromStdString(strPort + " (JACK)"));
        if (nIndex < 0)
            return false;
        pBox->setCurrentIndex(nIndex);
        emit pBox->activated(nIndex);
        return true;
    }

    /// Opens the recorder on the window's output once it plays.
    bool ListenToTheWindow()
    {
        if (!QTest::qWaitFor([&] { return m_pPanel->m_pPlayer->IsAudioRunning(); }, 30000))
            return false;
        m_pRecorder = std::make_unique<CJackRecorder>(20 * JACK_SAMPLE_RATE);
        return m_pRecorder->Open("quenbar-recorder", "Quenbar", 1);
    }

    std::string RecorderError() const { return m_pRecorder ? m_pRecorder->Error() : "no recorder"; }

    /// Records while the event loop runs (the editor's timers go on) until
    /// nLength whole frames are there from the settling time after the start
    /// of the recording, or after the first sound with bFromOnset; those frames.
    std::vector<float> Record(std::size_t nLength, bool bFromOnset = false)
    {
        const auto Stretch = [&](const CRecording& Recording)
        {
            std::size_t nFrom = 0;
            if (bFromOnset)
            {
                const auto& vfSamples = Recording.m_vfSamples;
                while (nFrom < vfSamples.size() && std::fabs(vfSamples[nFrom]) < 0.01f)
                    ++nFrom;
                if (nFrom == vfSamples.size())
                    return std::pair<std::size_t, std::size_t>{0, 0};
            }
            return Recording.WholeStretch(nFrom + SETTLE, nLength);
        };
        const bool bWhole = QTest::qWaitFor(
            [&]
            {
                return Stretch(m_pRecorder->Recording()).second != 0 ||
                       m_pRecorder->Frames() >= 20 * JACK_SAMPLE_RATE;
            },
            60000);
        const CRecording Recording = m_pRecorder->Recording();
        const auto [nFrom, nTo] = Stretch(Recording);
        EXPECT_TRUE(bWhole && nTo != 0) << "no whole stretch in the recording";
        return std::vector<float>(Recording.m_vfSamples.begin() +
                                      static_cast<std::ptrdiff_t>(nFrom),
                                  Recording.m_vfSamples.begin() + static_cast<std::ptrdiff_t>(nTo));
    }

    std::vector<float> RecordFromNow(std::size_t nLength)
    {
        m_pRecorder->Restart();
        return Record(nLength);
    }

    static ::testing::AssertionResult Sounds(const std::vector<float>& vSamples, double dExpected,
                                             double dLimitCents)
    {
        if (vSamples.empty())
            return ::testing::AssertionFailure() << "nothing recorded";
        const double dCents = CentsBetween(MeasurePitch(vSamples, RATE), dExpected);
        if (!(std::fabs(dCents) < dLimitCents))
            return ::testing::AssertionFailure()
                   << "the pitch is " << dCents << " cents away from " << dExpected << " Hz";
        if (ToneLevel(vSamples, RATE, dExpected) < 0.02)
            return ::testing::AssertionFailure() << "too quiet";
        return ::testing::AssertionSuccess();
    }

    CScratchFolder m_Scratch;
    CJackServer m_Server{m_Scratch.m_Path.string()};
    CJackMidiClient m_Keyboard;
    std::unique_ptr<CJackRecorder> m_pRecorder;
};

TEST_F(ScaleWindowJackTest, EveryWayOfPlayingSoundsItsScale)
{
    // The piano: the note pressed while the device opens sounds once it plays.
    PressPianoKey(62);
    EXPECT_TRUE(StatusOnceOpened(""));
    ASSERT_TRUE(ListenToTheWindow()) << RecorderError();
    EXPECT_TRUE(Sounds(RecordFromNow(JACK_SAMPLE_RATE), Seven(62), 0.1)) << "piano key 62";
    ReleasePianoKey(62);

    // The computer keys: Z is the C of the second octave shown.
    m_pPanel->m_pKeyboard->setFocus();
    QTest::keyPress(m_pPanel->m_pKeyboard, Qt::Key_Z);
    EXPECT_TRUE(Sounds(RecordFromNow(JACK_SAMPLE_RATE), Seven(60), 0.1)) << "computer key Z";
    QTest::keyRelease(m_pPanel->m_pKeyboard, Qt::Key_Z);

    // A clicked row sounds for a moment: a shorter stretch, a wider limit.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return m_pPanel->m_pPlayer->Engine().Synth().ActiveVoices() == 0; }, 30000));
    m_pRecorder->Restart();
    ClickRow(64);
    EXPECT_TRUE(Sounds(Record(JACK_SAMPLE_RATE * 3 / 10, true), Seven(64), 0.25)) << "row 64";
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return m_pPanel->m_pPlayer->Engine().Synth().ActiveVoices() == 0; }, 30000))
        << "the clicked note ends by itself";

    // "Play scale" runs up and down and ends.
    QTest::mouseClick(m_pPanel->m_pPlayScale, Qt::LeftButton);
    EXPECT_TRUE(m_pPanel->m_pPlayer->IsPlayingScale());
    const std::vector<float> vRun = RecordFromNow(JACK_SAMPLE_RATE / 10);
    double dPower = 0.0;
    for (float fSample : vRun)
        dPower += static_cast<double>(fSample) * fSample;
    EXPECT_GT(vRun.empty() ? 0.0 : std::sqrt(dPower / static_cast<double>(vRun.size())), 0.01)
        << "the run sounds";
    EXPECT_TRUE(QTest::qWaitFor([&] { return !m_pPanel->m_pPlayer->IsPlayingScale(); }, 30000));

    // A MIDI keyboard: channel 2 plays seven steps, channel 1 equal temperament.
    std::string strError;
    ASSERT_TRUE(m_Keyboard.Open("quenbar-keys", strError)) << strError;
    ASSERT_TRUE(ChooseMidiInput(m_Keyboard.OutputPort())) << "the keyboard is not offered";
    ASSERT_TRUE(m_Keyboard.WaitUntilConnected()) << "the window does not listen to the keyboard";
    for (const auto& [nStatus, dExpected] :
         {std::pair{0x91, Seven(67)}, std::pair{0x90, Equal(67)}})
    {
        m_Keyboard.Send({static_cast<std::uint8_t>(nStatus), 67, 100});
        EXPECT_TRUE(Sounds(RecordFromNow(JACK_SAMPLE_RATE), dExpected, 0.1))
            << "MIDI status " << nStatus;
        m_Keyboard.Send({static_cast<std::uint8_t>(nStatus - 0x10), 67, 0});
        ASSERT_TRUE(m_Keyboard.WaitUntilSent());
    }
}

TEST_F(ScaleWindowJackTest, SwitchingOrClosingWhileTheDeviceOpensLeavesNoClientBehind)
{
    CClientWatch Watch;
    std::string strError;
    ASSERT_TRUE(Watch.Open(strError)) << strError;

    // Switched while the device opens (the window has not run since the key
    // went down): the key held after the switch sounds once the new output plays.
    PressPianoKey(60);
    ASSERT_TRUE(m_pPanel->m_pPlayer->IsOpeningAudio());
    m_pPanel->m_pPlayer->UseAudio(CScalePlayer::EAudio::Jack);
    ReleasePianoKey(60);
    PressPianoKey(62);
    EXPECT_TRUE(StatusOnceOpened(""));
    ASSERT_TRUE(ListenToTheWindow()) << RecorderError();
    EXPECT_TRUE(Sounds(RecordFromNow(JACK_SAMPLE_RATE), Seven(62), 0.1)) << "key 62 after a switch";
    ReleasePianoKey(62);
    EXPECT_EQ(Watch.Came("Quenbar"), 2);
    EXPECT_EQ(Watch.Went("Quenbar"), 1) << "the output let go of is closed";

    // Closed while the device opens: the client it opened goes by itself.
    m_pRecorder.reset();
    m_pDialog.reset();
    m_pDialog = AssembleEditor(m_Prompts);
    ASSERT_NO_FATAL_FAILURE(OpenScaleWindow());
    PressPianoKey(64);
    ASSERT_TRUE(m_pPanel->m_pPlayer->IsOpeningAudio());
    m_pDialog.reset();
    EXPECT_TRUE(QTest::qWaitFor([&] { return Watch.Went("Quenbar") == 3; }, 30000))
        << "came " << Watch.Came("Quenbar") << " times, went " << Watch.Went("Quenbar");
    EXPECT_EQ(Watch.Came("Quenbar"), 3);

    // A new window plays as the first did.
    m_pDialog = AssembleEditor(m_Prompts);
    ASSERT_NO_FATAL_FAILURE(OpenScaleWindow());
    PressPianoKey(62);
    EXPECT_TRUE(StatusOnceOpened(""));
    ASSERT_TRUE(ListenToTheWindow()) << RecorderError();
    EXPECT_TRUE(Sounds(RecordFromNow(JACK_SAMPLE_RATE), Seven(62), 0.1))
        << "key 62 in a new window";
    ReleasePianoKey(62);
}

TEST_F(ScaleWindowJackTest, ServerStoppingInEveryStateOnlyMutesTheWindowUntilItIsBack)
{
    std::string strError;
    ASSERT_TRUE(m_Keyboard.Open("quenbar-keys", strError)) << strError;
    const std::string strKeys = m_Keyboard.OutputPort();
    ASSERT_TRUE(ChooseMidiInput(strKeys));
    ASSERT_TRUE(m_Keyboard.WaitUntilConnected());
    PressPianoKey(60);
    m_Keyboard.Send({0x90, 64, 100});
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return m_pPanel->m_pPlayer->Engine().Synth().ActiveVoices() == 2; }, 30000));

    // Gone with a note of each kind sounding and a MIDI input chosen: the
    // window says both, and shows no port as chosen.
    m_Server.Stop();
    const QString strGone =
        "The MIDI port " + QString::fromStdString(strKeys) + " (JACK) went away.";
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return StatusLine() == QString(NO_AUDIO) + "  " + strGone; }, 30000))
        << "the window does not say the sound and the port went away: "
        << StatusLine().toStdString();
    EXPECT_EQ(m_pPanel->m_pMidiBox->currentText(), "None");
    EXPECT_FALSE(m_pPanel->m_pPlayer->MidiPort().has_value());
    ReleasePianoKey(60);
    // The choice changes while the server is gone.
    ASSERT_TRUE(ChooseMidiInput(""));
    EXPECT_EQ(StatusLine(), NO_AUDIO);
    EXPECT_FALSE(m_pPanel->m_pPlayer->MidiPort().has_value());
    m_pPanel->m_pMidiBox->RefreshPorts();
    EXPECT_EQ(m_pPanel->m_pMidiBox->findText(QString::fromStdString(strKeys + " (JACK)")), -1)
        << "a port of a server that is gone is offered";
    PressPianoKey(62);
    EXPECT_TRUE(StatusOnceOpened(NO_AUDIO));
    ReleasePianoKey(62);
    m_Keyboard.Close();

    // Back: everything plays again.
    ASSERT_TRUE(m_Server.Start()) << m_Server.Error();
    PressPianoKey(62);
    EXPECT_TRUE(StatusOnceOpened(""));
    ASSERT_TRUE(ListenToTheWindow()) << RecorderError();
    EXPECT_TRUE(Sounds(RecordFromNow(JACK_SAMPLE_RATE), Seven(62), 0.1))
        << "piano key 62 after the restart";
    ReleasePianoKey(62);
    ASSERT_TRUE(m_Keyboard.Open("quenbar-keys", strError)) << strError;
    ASSERT_TRUE(ChooseMidiInput(m_Keyboard.OutputPort()));
    ASSERT_TRUE(m_Keyboard.WaitUntilConnected());
    m_Keyboard.Send({0x91, 67, 100});
    EXPECT_TRUE(Sounds(RecordFromNow(JACK_SAMPLE_RATE), Seven(67), 0.1))
        << "MIDI after the restart";
    m_Keyboard.Send({0x81, 67, 0});
    ASSERT_TRUE(m_Keyboard.WaitUntilSent());

    // Gone again while a MIDI input is chosen and its keyboard is there; the
    // window closes while the server is gone.
    m_pRecorder.reset();
    m_Server.Stop();
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return StatusLine() == QString(NO_AUDIO) + "  " + strGone; }, 30000))
        << StatusLine().toStdString();
    m_pWindow->close();
    m_pDialog.reset();
}

TEST_F(ScaleWindowJackTest, MidiPortThatGoesAwayIsShownGoneAndOwnPortsAreNotSentTo)
{
    std::string strError;
    ASSERT_TRUE(m_Keyboard.Open("quenbar-keys", strError)) << strError;
    const std::string strKeys = m_Keyboard.OutputPort();
    ASSERT_TRUE(ChooseMidiInput(strKeys));
    ASSERT_TRUE(m_Keyboard.WaitUntilConnected());
    EXPECT_EQ(m_pPanel->m_pMidiBox->currentText().toStdString(), strKeys + " (JACK)");

    // The main window's "Send to MIDI port" offers the keyboard's input, not
    // the editor's own input, which the Scale window has open now.
    QMenu* pPortMenu = m_pDialog->m_pMidiMenu->m_pPortMenu;
    ASSERT_NE(pPortMenu, nullptr);
    emit pPortMenu->aboutToShow();
    QStringList lstOffered;
    for (const QAction* pAction : pPortMenu->actions())
        lstOffered << pAction->text();
    EXPECT_TRUE(lstOffered.contains(QString::fromStdString(m_Keyboard.InputPort() + " (JACK)")))
        << lstOffered.join(", ").toStdString();
    EXPECT_FALSE(lstOffered.contains(QStringLiteral("Quenbar MIDI:MIDI in (JACK)")))
        << lstOffered.join(", ").toStdString();

    // The keyboard goes away while the server runs.
    m_Keyboard.Close();
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return m_pPanel->m_pMidiBox->currentText() == "None"; }, 30000))
        << "the box still shows " << m_pPanel->m_pMidiBox->currentText().toStdString();
    EXPECT_EQ(StatusLine().toStdString(), "The MIDI port " + strKeys + " (JACK) went away.");
    EXPECT_FALSE(m_pPanel->m_pPlayer->MidiPort().has_value());
    m_pPanel->m_pMidiBox->RefreshPorts();
    EXPECT_EQ(m_pPanel->m_pMidiBox->findText(QString::fromStdString(strKeys + " (JACK)")), -1);

    // Back under the same name: it is offered again and plays.
    ASSERT_TRUE(m_Keyboard.Open("quenbar-keys", strError)) << strError;
    ASSERT_TRUE(ChooseMidiInput(strKeys));
    EXPECT_TRUE(StatusOnceOpened(""));
    ASSERT_TRUE(m_Keyboard.WaitUntilConnected());
    ASSERT_TRUE(ListenToTheWindow()) << RecorderError();
    m_Keyboard.Send({0x91, 67, 100});
    EXPECT_TRUE(Sounds(RecordFromNow(JACK_SAMPLE_RATE), Seven(67), 0.1));
}
} // namespace
} // namespace quenbar::test
