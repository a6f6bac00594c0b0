// The editor sends a list of 300 scales to a JACK MIDI port of the test's
// own and the user presses Cancel after a moment: the window keeps answering
// during the send, the count it reports is the count that arrived, and the
// last message that arrived is whole.

#include <algorithm>
#include <chrono>
#include <regex>

#include <QAction>
#include <QElapsedTimer>
#include <QMenu>
#include <QProgressDialog>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "CEditorFixture.h"
#include "CJackMidiClient.h"
#include "CJackServerFixture.h"
#include "app/midimenu/CMidiTuningMenu.h"
#include "mts/MidiMessage.h"

namespace quenbar::test
{
namespace
{
constexpr int SCALES = 300;
constexpr int TICK_MS = 10;

// Splits received bytes into system-exclusive messages; a message cut short
// (no F7 before the next F0 or the end) counts as one too.
std::vector<std::vector<std::uint8_t>> SysexMessages(const std::vector<std::uint8_t>& Bytes)
{
    std::vector<std::vector<std::uint8_t>> vMessages;
    for (std::uint8_t nByte : Bytes)
    {
        if (nByte == mts::SYSEX_START || vMessages.empty())
            vMessages.emplace_back();
        vMessages.back().push_back(nByte);
    }
    return vMessages;
}

class EditorSendTest : public CEditorFixture
{
protected:
    void SetUp() override
    {
        CEditorFixture::SetUp();
        ASSERT_TRUE(m_Server.Start()) << m_Server.Error();
        std::string strError;
        ASSERT_TRUE(m_Monitor.Open("monitor", strError)) << strError;
    }
    void TearDown() override
    {
        m_Monitor.Close();
        m_pDialog.reset();
        m_Server.Stop();
        CEditorFixture::TearDown();
    }

    CScratchFolder m_Scratch;
    CJackServer m_Server{m_Scratch.m_Path.string()};
    CJackMidiClient m_Monitor;
};

TEST_F(EditorSendTest, CancelReportsWhatArrivedWhileTheWindowAnswers)
{
    std::list<CScaleDataset> lstScales;
    for (int i = 0; i < SCALES; ++i)
    {
        CScaleDataset Scale;
        Scale.m_strName = "Scale " + std::to_string(i + 1);
        lstScales.push_back(Scale);
    }
    SetDatasets(std::move(lstScales), 0);
    m_pDialog->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(m_pDialog.get()));

    // A window that answers runs its timers: the ticks keep coming.
    int nTicks = 0;
    qint64 nLongestGap = 0;
    QElapsedTimer Clock;
    qint64 nLastTick = 0;
    QTimer Ticker;
    Ticker.setInterval(TICK_MS);
    QObject::connect(&Ticker, &QTimer::timeout,
                     [&]
                     {
                         const qint64 nNow = Clock.elapsed();
                         nLongestGap = std::max(nLongestGap, nNow - nLastTick);
                         nLastTick = nNow;
                         ++nTicks;
                     });

    CMidiTuningMenu& Menu = *m_pDialog->m_pMidiMenu;
    midi::CMidiPortInfo Port;
    Port.m_eSystem = midi::EMidiSystem::JACK;
    Port.m_strName = m_Monitor.InputPort();
    Clock.start();
    Ticker.start();
    Menu.OnSendToPort(Port);
    ASSERT_TRUE(Menu.IsSending());
    // Five dumps out, then Cancel as the user presses it.
    ASSERT_TRUE(QTest::qWaitFor(
        [&]
        {
            return SysexMessages(m_Monitor.Received()).size() >= 5 && Menu.m_pProgress != nullptr &&
                   Menu.m_pProgress->isVisible();
        },
        60000))
        << m_Prompts.Warnings().join('|').toStdString();
    const int nTicksBeforeCancel = nTicks;
    auto* pCancel = Menu.m_pProgress->findChild<QPushButton*>();
    ASSERT_NE(pCancel, nullptr);
    pCancel->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !Menu.IsSending(); }, 60000));
    Ticker.stop();

    ASSERT_EQ(m_Prompts.Warnings().size(), 1);
    const std::string strReport = m_Prompts.Warnings()[0].toStdString();
    std::smatch Match;
    ASSERT_TRUE(std::regex_search(
        strReport, Match,
        std::regex(R"((\d+) of 300 scales and (\d+) of (\d+) messages went out\.$)")))
        << strReport;
    const std::size_t nScalesReported = std::stoul(Match[1]);
    const std::size_t nReported = std::stoul(Match[2]);
    EXPECT_EQ(nScalesReported, nReported) << "one dump a scale";
    EXPECT_LT(nReported, static_cast<std::size_t>(SCALES));

    // Whatever was sent has arrived once the JACK cycle after it has run.
    QTest::qWait(500);
    const std::vector<std::uint8_t> Bytes = m_Monitor.Received();
    const std::vector<std::vector<std::uint8_t>> vMessages = SysexMessages(Bytes);
    EXPECT_EQ(vMessages.size(), nReported);
    ASSERT_FALSE(Bytes.empty());
    EXPECT_EQ(Bytes.front(), mts::SYSEX_START);
    EXPECT_EQ(Bytes.back(), mts::SYSEX_END) << "the last message is whole";
    for (const auto& Message : vMessages)
        EXPECT_EQ(Message.back(), mts::SYSEX_END);

    EXPECT_GE(nTicksBeforeCancel, 10) << "the window ran its timer during the send";
    EXPECT_LT(nLongestGap, 1000) << "the window stood still for " << nLongestGap << " ms";
}
} // namespace
} // namespace quenbar::test
