// Playing from the scale window without a sound server: the window only says
// "No audio output" and the editor goes on. The window heard through a JACK
// server is tested end to end in tests/e2e_jack.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>

#include <unistd.h>

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include "CEditorFixture.h"
#include "app/midimenu/CMidiPortBox.h"
#include "app/scalewindow/CNoteTableView.h"
#include "app/scalewindow/CPianoKeyboard.h"
#include "app/scalewindow/CScalePlayPanel.h"
#include "app/scalewindow/CScaleWindow.h"
#include "audio/CAudioOutput.h"

namespace quenbar::test
{
namespace
{
constexpr const char* NO_AUDIO = "No audio output";

class ScaleWindowSoundTest : public CEditorFixture
{
protected:
    void SetUp() override
    {
        CEditorFixture::SetUp();
        // A JACK server name that nothing serves, and none started for it.
        const std::string strServer = "quenbar-none-" + std::to_string(::getpid());
        ::setenv("JACK_DEFAULT_SERVER", strServer.c_str(), 1);
        ::setenv("JACK_NO_START_SERVER", "1", 1);
        // Channel 1 plays equal temperament, channel 2 seven equal steps,
        // which is also the scale the window shows.
        SetScales({"Equal", "Seven"}, 1);
        AlterScale(0,
                   [](CScaleDataset& Dataset) { ASSERT_TRUE(Dataset.SetChannelAssignment("1")); });
        AlterScale(1,
                   [](CScaleDataset& Dataset)
                   {
                       ASSERT_TRUE(Dataset.SetChannelAssignment("2"));
                       for (int nNote = 0; nNote < 128; ++nNote)
                           Dataset.m_vdFreq[static_cast<std::size_t>(nNote)] =
                               440.0 * std::exp2((nNote - 69) / 7.0);
                   });
        List()->SetCurSel(1);
        m_pDialog->show();
        m_pDialog->OnShowScale();
        m_pWindow = m_pDialog->ScaleWindow();
        ASSERT_NE(m_pWindow, nullptr);
        m_pPanel = m_pWindow->findChild<CScalePlayPanel*>();
        ASSERT_NE(m_pPanel, nullptr) << "the scale window has its playing part";
        m_pPanel->m_pPlayer->UseAudio(CScalePlayer::EAudio::Jack);
    }

    void PressPianoKey(int nNote)
    {
        QTest::mousePress(m_pPanel->m_pKeyboard, Qt::LeftButton, Qt::NoModifier,
                          m_pPanel->m_pKeyboard->KeyRect(nNote).center());
    }
    void ReleasePianoKey(int nNote)
    {
        QTest::mouseRelease(m_pPanel->m_pKeyboard, Qt::LeftButton, Qt::NoModifier,
                            m_pPanel->m_pKeyboard->KeyRect(nNote).center());
    }

    /// Clicks the row of a key in the window's note table.
    void ClickRow(int nKey)
    {
        CNoteTableView* pTable = m_pWindow->m_pTable;
        const QModelIndex Row = pTable->model()->index(nKey, 0);
        pTable->scrollTo(Row);
        QTest::mouseClick(pTable->viewport(), Qt::LeftButton, Qt::NoModifier,
                          pTable->visualRect(Row).center());
    }

    QString StatusLine() const { return m_pPanel->m_pStatus->text(); }

    CScaleWindow* m_pWindow = nullptr;
    CScalePlayPanel* m_pPanel = nullptr;
};

TEST_F(ScaleWindowSoundTest, WithoutAudioTheStatusSaysSoAndTheEditorGoesOn)
{
    EXPECT_EQ(m_pPanel->m_pMidiBox->currentText(), "None");
    EXPECT_FALSE(m_pPanel->m_pMidiBox->ChosenPort().has_value());
    EXPECT_EQ(StatusLine(), "") << "nothing is opened before something is played";

    PressPianoKey(60);
    EXPECT_EQ(StatusLine(), NO_AUDIO);
    ReleasePianoKey(60);
    QTest::mouseClick(m_pPanel->m_pPlayScale, Qt::LeftButton);
    EXPECT_FALSE(m_pPanel->m_pPlayer->IsPlayingScale());
    ClickRow(64);
    EXPECT_EQ(StatusLine(), NO_AUDIO);
    EXPECT_TRUE(m_Prompts.Warnings().isEmpty()) << "no message box for a missing device";

    // The editor still works, and the list can change under the window.
    SetScales({"A", "B", "C"}, 2);
    m_pDialog->OnShowScale();
    EXPECT_EQ(m_pWindow->Dataset()->m_strName, "C");
    PressPianoKey(62);
    ReleasePianoKey(62);
    EXPECT_EQ(StatusLine(), NO_AUDIO);
}

} // namespace
} // namespace quenbar::test
