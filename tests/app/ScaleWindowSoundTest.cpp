// Playing from the scale window without a sound server: the window only says
// "No audio output" and the editor goes on. The window heard through a JACK
// server is tested end to end in tests/e2e_jack.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include <unistd.h>

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include "CScaleWindowFixture.h"
#include "app/midichoices/CMidiPortBox.h"
#include "app/scaleviews/CScalePlayer.h"
#include "app/scalewindow/CScalePlayPanel.h"
#include "app/scalewindow/CScaleWindow.h"

namespace quenbar::test
{
namespace
{
constexpr const char* NO_AUDIO = "No audio output";

class ScaleWindowSoundTest : public CScaleWindowFixture
{
protected:
    void SetUp() override
    {
        CScaleWindowFixture::SetUp();
        // A JACK server name that nothing serves, and none started for it.
        const std::string strServer = "quenbar-none-" + std::to_string(::getpid());
        ::setenv("JACK_DEFAULT_SERVER", strServer.c_str(), 1);
        ::setenv("JACK_NO_START_SERVER", "1", 1);
        ASSERT_NO_FATAL_FAILURE(OpenScaleWindow());
    }
};

TEST_F(ScaleWindowSoundTest, WithoutAudioTheStatusSaysSoAndTheEditorGoesOn)
{
    EXPECT_EQ(m_pPanel->m_pMidiBox->currentText(), "None");
    EXPECT_FALSE(m_pPanel->m_pMidiBox->ChosenPort().has_value());
    EXPECT_EQ(StatusLine(), "") << "nothing is opened before something is played";

    PressPianoKey(60);
    EXPECT_TRUE(StatusOnceOpened(NO_AUDIO));
    ReleasePianoKey(60);
    QTest::mouseClick(m_pPanel->m_pPlayScale, Qt::LeftButton);
    EXPECT_TRUE(StatusOnceOpened(NO_AUDIO));
    EXPECT_FALSE(m_pPanel->m_pPlayer->IsPlayingScale()) << "the run ends with the failed opening";
    ClickRow(64);
    EXPECT_TRUE(StatusOnceOpened(NO_AUDIO));
    EXPECT_FALSE(m_pPanel->m_pPlayer->IsAudioRunning());
    EXPECT_TRUE(m_Prompts.Warnings().isEmpty()) << "no message box for a missing device";

    // The editor still works, and the list can change under the window.
    SetScales({"A", "B", "C"}, 2);
    m_pDialog->OnShowScale();
    EXPECT_EQ(m_pWindow->Dataset()->m_strName, "C");
    PressPianoKey(62);
    ReleasePianoKey(62);
    EXPECT_TRUE(StatusOnceOpened(NO_AUDIO));
}

TEST_F(ScaleWindowSoundTest, SwitchingOrClosingWhileTheDeviceOpensIsSafe)
{
    // Each key opens the device anew; the window goes while it is opening.
    PressPianoKey(60);
    ReleasePianoKey(60);
    m_pPanel->m_pPlayer->UseAudio(CScalePlayer::EAudio::Jack);
    PressPianoKey(62);
    m_pWindow->close();
    m_pDialog.reset();
    m_pWindow = nullptr;
    m_pPanel = nullptr;
    EXPECT_TRUE(m_Prompts.Warnings().isEmpty());
    // The threads left behind end by themselves; the program waits for them
    // at its end.
    EXPECT_TRUE(CScalePlayer::WaitForOpenings(30000));
}

} // namespace
} // namespace quenbar::test
