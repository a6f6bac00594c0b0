// Sending the list to a MIDI port on a thread of its own: the progress box,
// Cancel, the window answering meanwhile, closing the window during a send,
// and reports of many notes in a box that fits the screen. The port here is
// the test's own recorder; tests/jack sends to a real JACK port.

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>

#include <QAbstractButton>
#include <QAction>
#include <QMenu>
#include <QMessageBox>
#include <QProgressDialog>
#include <QPushButton>
#include <QTest>

#include "CBoxAnswerer.h"
#include "CEditorFixture.h"
#include "app/common/CQtUserPrompts.h"
#include "app/midimenu/CMidiTuningMenu.h"
#include "mts/CTuningPlan.h"

namespace quenbar::test
{
namespace
{
/// The height of the screen the report must fit, as the musician's.
constexpr int SCREEN_HEIGHT = 1000;

// Receives the messages on the sending thread.
struct CRecordingPort
{
    std::vector<mts::CMidiMessage> Received()
    {
        const std::lock_guard<std::mutex> Lock(m_Mutex);
        return m_vReceived;
    }
    CMidiTuningMenu::OpenPortFn OpenFn()
    {
        return [this](const midi::CMidiPortInfo&, std::string&) -> mts::CTuningSender::SendOneFn
        {
            return [this](const mts::CMidiMessage& Message, std::string&)
            {
                const std::lock_guard<std::mutex> Lock(m_Mutex);
                m_vReceived.push_back(Message);
                return true;
            };
        };
    }

    std::mutex m_Mutex;
    std::vector<mts::CMidiMessage> m_vReceived;
};

class MidiSendTest : public CEditorFixture
{
protected:
    // nCount scales; with bOutOfRange every one has a key above the range of
    // the tuning messages, which makes a note each.
    void SetManyScales(int nCount, bool bOutOfRange)
    {
        std::list<CScaleDataset> lstScales;
        for (int i = 0; i < nCount; ++i)
        {
            CScaleDataset Scale;
            Scale.m_strName = "Scale " + std::to_string(i + 1);
            if (bOutOfRange)
                Scale.m_vdFreq[127] = 15000.0;
            lstScales.push_back(Scale);
        }
        SetDatasets(std::move(lstScales), 0);
    }
    CMidiTuningMenu& Menu() { return *m_pDialog->m_pMidiMenu; }
    void StartSend()
    {
        Menu().m_fnOpenPort = m_Port.OpenFn();
        midi::CMidiPortInfo Port;
        Port.m_strName = "recorder:in";
        Menu().OnSendToPort(Port);
    }
    bool WaitUntilEnded()
    {
        return QTest::qWaitFor([this] { return !Menu().IsSending(); }, 60000);
    }
    // Sends 300 scales that each make a note, unpaced; the one report of it.
    ::testing::AssertionResult SendManyNotes(CPromptCall& Report)
    {
        SetManyScales(300, true);
        Menu().m_Pacing = mts::CSendPacing::Unpaced();
        StartSend();
        if (!WaitUntilEnded())
            return ::testing::AssertionFailure() << "the send did not end";
        const std::vector<CPromptCall> vWarnings = m_Prompts.CallsOf(EPrompt::Warning);
        if (vWarnings.size() != 1)
            return ::testing::AssertionFailure() << vWarnings.size() << " warnings, expected 1";
        Report = vWarnings[0];
        return ::testing::AssertionSuccess();
    }

    CRecordingPort m_Port;
};

TEST_F(MidiSendTest, ProgressShowsWhileTheWindowAnswersAndCancelSaysWhatWentOut)
{
    SetManyScales(300, false);
    m_pDialog->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(m_pDialog.get()));
    StartSend();
    // The call returned at once, the send goes on behind the progress box.
    EXPECT_TRUE(Menu().IsSending());
    EXPECT_FALSE(Menu().m_pPortMenu->menuAction()->isEnabled());
    ASSERT_NE(Menu().m_pProgress, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([this] { return Menu().m_pProgress->isVisible(); }, 10000));
    ASSERT_TRUE(QTest::qWaitFor([this] { return m_Port.Received().size() >= 3; }, 10000));
    EXPECT_TRUE(Menu().m_pProgress->labelText().startsWith(QStringLiteral("Sending scale ")))
        << Menu().m_pProgress->labelText().toStdString();
    EXPECT_TRUE(Menu().m_pProgress->labelText().endsWith(QStringLiteral(" of 300…")));

    // The list takes keys during the send.
    m_pDialog->activateWindow();
    List()->setFocus();
    PressKey(Qt::Key_Down);
    PressKey(Qt::Key_Down);
    EXPECT_EQ(Selected(), 2);

    auto* pCancel = Menu().m_pProgress->findChild<QPushButton*>();
    ASSERT_NE(pCancel, nullptr);
    pCancel->click();
    ASSERT_TRUE(WaitUntilEnded());
    EXPECT_EQ(Menu().m_pProgress, nullptr);
    EXPECT_TRUE(Menu().m_pPortMenu->menuAction()->isEnabled());
    const std::size_t nReceived = m_Port.Received().size();
    EXPECT_LT(nReceived, 300u);
    // Beyond 128 scales the dumps carry their bank.
    mts::CPlanOptions Options;
    Options.m_eKind = mts::EMessageKind::BANK;
    const std::size_t nMessages = mts::CTuningPlan::ForList(Scales(), Options).AllMessages().size();
    ASSERT_EQ(m_Prompts.Warnings().size(), 1);
    // One dump a scale: as many scales as messages went out.
    EXPECT_EQ(m_Prompts.Warnings()[0],
              QStringLiteral("Sending the MIDI tuning was stopped. %1 of 300 scales and %1 of %2 "
                             "messages went out.")
                  .arg(nReceived)
                  .arg(nMessages));
}

TEST_F(MidiSendTest, TheListSentIsTheListWhenSendingBegan)
{
    SetManyScales(4, false);
    Menu().m_Pacing = mts::CSendPacing::Unpaced();
    const std::vector<mts::CMidiMessage> vExpected =
        mts::CTuningPlan::ForList(Scales(), {}).AllMessages();
    StartSend();
    SetManyScales(9, false);
    ASSERT_TRUE(WaitUntilEnded());
    EXPECT_EQ(m_Port.Received(), vExpected);
    EXPECT_TRUE(m_Prompts.Warnings().isEmpty()) << m_Prompts.Warnings().join('|').toStdString();
}

TEST_F(MidiSendTest, ClosingTheWindowStopsTheSendFirst)
{
    SetManyScales(50, false);
    m_pDialog->show();
    StartSend();
    ASSERT_TRUE(QTest::qWaitFor([this] { return !m_Port.Received().empty(); }, 10000));
    m_pDialog->close();
    EXPECT_FALSE(Menu().IsSending());
    const std::size_t nReceived = m_Port.Received().size();
    EXPECT_LT(nReceived, 50u);
    QTest::qWait(300);
    EXPECT_EQ(m_Port.Received().size(), nReceived) << "nothing is sent after the window closed";
    EXPECT_TRUE(m_Prompts.Warnings().isEmpty());
}

// A port layer that never returns (a JACK server whose lock a killed client
// left behind): closing the window cancels the send, waits a moment and
// leaves the thread behind; the window is gone while the send still hangs.
TEST_F(MidiSendTest, ClosingTheWindowLeavesASendThatHangsBehind)
{
    struct CHangingPort
    {
        std::mutex m_Mutex;
        std::condition_variable m_Changed;
        bool m_bInside = false;
        bool m_bReleased = false;
        bool m_bReturned = false;
    };
    auto pHang = std::make_shared<CHangingPort>();
    SetManyScales(3, false);
    m_pDialog->show();
    Menu().m_fnOpenPort = [pHang](const midi::CMidiPortInfo&, std::string&)
    {
        return [pHang](const mts::CMidiMessage&, std::string&)
        {
            std::unique_lock<std::mutex> Lock(pHang->m_Mutex);
            pHang->m_bInside = true;
            pHang->m_Changed.notify_all();
            // Let go after a long while, so that a close that waits for the
            // send fails the test instead of hanging it.
            pHang->m_Changed.wait_for(Lock, std::chrono::seconds(30),
                                      [&] { return pHang->m_bReleased; });
            pHang->m_bReturned = true;
            pHang->m_Changed.notify_all();
            return true;
        };
    };
    midi::CMidiPortInfo Port;
    Port.m_strName = "hangs:in";
    Menu().OnSendToPort(Port);
    {
        std::unique_lock<std::mutex> Lock(pHang->m_Mutex);
        ASSERT_TRUE(pHang->m_Changed.wait_for(Lock, std::chrono::seconds(30),
                                              [&] { return pHang->m_bInside; }));
    }

    m_pDialog->close();
    m_pDialog.reset();
    {
        const std::lock_guard<std::mutex> Lock(pHang->m_Mutex);
        EXPECT_FALSE(pHang->m_bReturned) << "the window waited for the send to return";
        pHang->m_bReleased = true;
    }
    pHang->m_Changed.notify_all();
    // The thread left behind ends by itself, with nothing of the window.
    std::unique_lock<std::mutex> Lock(pHang->m_Mutex);
    EXPECT_TRUE(pHang->m_Changed.wait_for(Lock, std::chrono::seconds(30),
                                          [&] { return pHang->m_bReturned; }));
    Lock.unlock();
    QTest::qWait(50);
    EXPECT_TRUE(m_Prompts.m_vCalls.empty());
}

TEST_F(MidiSendTest, ManyNotesWaitBehindShowDetails)
{
    CPromptCall Report;
    ASSERT_TRUE(SendManyNotes(Report));
    const QString strFirstNote =
        QStringLiteral("Scale 1 \"Scale 1\": 1 key(s) outside 8.1758 Hz to 13289.75 Hz, "
                       "clamped to the nearest end.\r\n… and 299 more, listed under "
                       "\"Show Details…\".");
    // Beyond 128 scales the dumps carry their bank.
    mts::CPlanOptions Options;
    Options.m_eKind = mts::EMessageKind::BANK;
    const std::size_t nMessages = mts::CTuningPlan::ForList(Scales(), Options).AllMessages().size();
    EXPECT_EQ(Report.m_strText,
              QStringLiteral("300 scales, %1 messages sent to recorder:in (JACK) as tuning "
                             "dumps with bank, with these notes:\r\n\r\n")
                      .arg(nMessages) +
                  strFirstNote);
    EXPECT_EQ(Report.m_strDetails.count(QStringLiteral("clamped")), 300);
    EXPECT_TRUE(Report.m_strDetails.contains(QStringLiteral("Scale 300 \"Scale 300\"")));

    // The export of the same list reports the same notes the same way.
    m_Prompts.Answer(EAnswer::Yes);
    m_Prompts.AnswerFile(PathOf(QStringLiteral("all.syx")));
    Menu().OnExportMidiTuning();
    ASSERT_EQ(m_Prompts.CallsOf(EPrompt::Warning).size(), 2u);
    EXPECT_EQ(m_Prompts.CallsOf(EPrompt::Warning)[1].m_strText,
              QStringLiteral("The MIDI tuning is out, with these notes:\r\n\r\n") + strFirstNote);
    EXPECT_EQ(m_Prompts.CallsOf(EPrompt::Warning)[1].m_strDetails, Report.m_strDetails);
}

// The real box for a report of 300 notes, its details shown or not; the same
// notes in its text alone would reach far below the screen.
TEST_F(MidiSendTest, TheReportOfManyNotesFitsTheScreen)
{
    CPromptCall Report;
    ASSERT_TRUE(SendManyNotes(Report));

    int nClosedHeight = 0;
    int nOpenHeight = 0;
    int nTextOnlyHeight = 0;
    CBoxAnswerer Answerer;
    Answerer.Then(
        [&](QWidget* pBox)
        {
            nClosedHeight = pBox->frameGeometry().height();
            auto* pMessageBox = qobject_cast<QMessageBox*>(pBox);
            for (QAbstractButton* pButton : pMessageBox->buttons())
            {
                if (pMessageBox->buttonRole(pButton) == QMessageBox::ActionRole)
                    pButton->click();
            }
            pBox->adjustSize();
            nOpenHeight = pBox->frameGeometry().height();
            CBoxAnswerer::Later(pBox, [pMessageBox] { pMessageBox->accept(); });
        });
    Answerer.Then(
        [&](QWidget* pBox)
        {
            nTextOnlyHeight = pBox->frameGeometry().height();
            CBoxAnswerer::Later(pBox, [pBox] { qobject_cast<QMessageBox*>(pBox)->accept(); });
        });
    CQtUserPrompts Real;
    Real.ShowWarningDetails(m_pDialog.get(), Report.m_strText, Report.m_strDetails);
    Real.ShowWarning(m_pDialog.get(), Report.m_strText + Report.m_strDetails);
    EXPECT_EQ(Answerer.Answered(), 2);
    EXPECT_EQ(Answerer.Unexpected(), 0) << Answerer.UnexpectedBoxes().join('|').toStdString();
    EXPECT_GT(nClosedHeight, 0);
    EXPECT_LT(nClosedHeight, SCREEN_HEIGHT);
    EXPECT_GT(nOpenHeight, nClosedHeight) << "the details opened";
    EXPECT_LT(nOpenHeight, SCREEN_HEIGHT);
    EXPECT_GT(nTextOnlyHeight, SCREEN_HEIGHT);
}
} // namespace
} // namespace quenbar::test
