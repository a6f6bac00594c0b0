// "Send changes live" with single-note changes chosen: first every key of
// every scale with the channel selects, then after an edit real-time
// single-note tuning changes of just the changed keys reach a MIDI port of a
// JACK server of the test's own, on the tuning program of the edited scale.
// With bulk dumps chosen instead, an edit goes out as a dump of that program.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <set>
#include <vector>

#include <QCheckBox>
#include <QLabel>
#include <QTest>

#include "CEditorFixture.h"
#include "CJackMidiClient.h"
#include "CJackServerFixture.h"
#include "app/assembly/EditorAssembly.h"
#include "app/midichoices/MidiMessageKinds.h"
#include "app/scalewindow/CChangeScaleDialog.h"
#include "app/scalewindow/CDegreeEditor.h"
#include "app/scalewindow/CLiveTuningSender.h"
#include "app/scalewindow/CScaleWindow.h"
#include "makescale/CScaleRecipe.h"
#include "makescale/CScaleShape.h"
#include "midi/CMidiOutput.h"
#include "mts/FrequencyData.h"
#include "mts/MtsDecoder.h"

namespace quenbar::test
{
namespace
{
class ChangeScaleLiveTest : public CEditorFixture
{
protected:
    void SetUp() override
    {
        CEditorFixture::SetUp();
        ASSERT_TRUE(m_Server.Start()) << m_Server.Error();
        std::string strError;
        ASSERT_TRUE(m_Receiver.Open("receiver", strError)) << strError;
    }
    void TearDown() override
    {
        m_Receiver.Close();
        m_pDialog.reset();
        m_Server.Stop();
        CEditorFixture::TearDown();
    }

    CScratchFolder m_Scratch;
    CJackServer m_Server{m_Scratch.m_Path.string()};
    CJackMidiClient m_Receiver;
};

TEST_F(ChangeScaleLiveTest, AnEditedDegreeSendsJustItsKeysOnTheScalesProgram)
{
    // Scale 1 of the list, program 1, plays channel 2.
    CScaleRecipe Recipe;
    Recipe.m_eGenerator = EGenerator::INTERVALS;
    Recipe.m_strIntervals = "9/8 5/4 4/3 3/2 5/3 15/8 2/1";
    CScaleDataset Just = Recipe.Make().m_Dataset;
    ASSERT_TRUE(Just.SetChannelAssignment("2"));
    CScaleDataset Equal;
    ASSERT_TRUE(Equal.SetChannelAssignment("1"));
    SetDatasets({Equal, Just}, 1);
    m_pDialog->show();
    m_pDialog->OnShowScale();
    auto* pChange = FindScaleWindow(*m_pDialog)->findChild<CChangeScaleDialog*>();
    ASSERT_NE(pChange, nullptr);

    midi::CMidiOutput Probe("probe");
    std::optional<midi::CMidiPortInfo> optPort;
    for (const midi::CMidiPortInfo& Port : Probe.ListPorts())
    {
        if (Port.m_eSystem == midi::EMidiSystem::JACK && Port.m_strName == m_Receiver.InputPort())
            optPort = Port;
    }
    ASSERT_TRUE(optPort.has_value()) << "the receiver's port is not listed";
    ChooseMessageKind(mts::EMessageKind::NOTES);
    ASSERT_TRUE(pChange->SendLiveTo(*optPort));
    ASSERT_NE(pChange->LiveSender(), nullptr);

    // Every key of both scales first, each on its program, and the selects.
    ASSERT_TRUE(QTest::qWaitFor(
        [pChange] { return pChange->m_pLiveStatus->text().startsWith(QStringLiteral("2 scales")); },
        20000))
        << pChange->m_pLiveStatus->text().toStdString();
    pChange->LiveSender()->WaitUntilSent();
    const std::size_t nWhole = m_Receiver.Received().size();
    const mts::CDecodeResult Whole = mts::DecodeMidiStream(m_Receiver.Received());
    ASSERT_TRUE(Whole.m_bOk) << Whole.m_strError;
    std::set<std::pair<int, int>> setKeys;
    std::set<std::pair<int, int>> setSelects;
    for (const mts::CDecodedMessage& Message : Whole.m_lstMessages)
    {
        if (Message.m_eKind == mts::EDecodedKind::PROGRAM_SELECT)
            setSelects.insert({Message.m_nChannel, Message.m_nValue});
        for (const auto& [nKey, dFreq] : Message.m_lstKeys)
        {
            setKeys.insert({Message.m_nProgram, nKey});
            // Keys beyond the reach of the messages arrive at its ends.
            const double dWant = mts::DecodeFrequency(mts::EncodeFrequency(
                mts::KeyFrequencies(Scale(Message.m_nProgram))[static_cast<std::size_t>(nKey)]));
            EXPECT_NEAR(1200.0 * std::log2(dFreq / dWant), 0.0, 0.01)
                << "program " << Message.m_nProgram << ", key " << nKey;
        }
    }
    EXPECT_EQ(setKeys.size(), 2u * NOTE_COUNT);
    EXPECT_EQ(setSelects, (std::set<std::pair<int, int>>{{1, 0}, {2, 1}}));

    const auto adBefore = mts::KeyFrequencies(Scale(1));
    ASSERT_TRUE(pChange->m_pDegrees->SetDegree(4, QStringLiteral("680.0")));
    // The keys of degree 4 whose bytes change: those far down or up stay at
    // the ends of what the messages carry.
    std::set<int> setWanted;
    const CScaleShape Shape = CScaleShape::FromDataset(Scale(1));
    const auto adAfter = mts::KeyFrequencies(Scale(1));
    for (int nKey = 0; nKey < NOTE_COUNT; ++nKey)
    {
        const auto k = static_cast<std::size_t>(nKey);
        if (Shape.DegreeOfKey(nKey) == 4 &&
            !(mts::EncodeFrequency(adBefore[k]) == mts::EncodeFrequency(adAfter[k])))
            setWanted.insert(nKey);
    }
    ASSERT_GE(setWanted.size(), 10u);
    // Each key takes four bytes; the head and end eight more.
    const std::size_t nBytes = nWhole + setWanted.size() * 4 + 8;
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_Receiver.Received().size() >= nBytes; }, 20000))
        << m_Receiver.Received().size() << " bytes received";

    const std::vector<std::uint8_t> All = m_Receiver.Received();
    const mts::CDecodeResult Decoded =
        mts::DecodeMidiStream(std::vector<std::uint8_t>(All.begin() + nWhole, All.end()));
    std::set<int> setSent;
    for (const mts::CDecodedMessage& Message : Decoded.m_lstMessages)
    {
        ASSERT_EQ(Message.m_eKind, mts::EDecodedKind::NOTE_CHANGE);
        EXPECT_TRUE(Message.m_bRealTime);
        EXPECT_EQ(Message.m_nProgram, 1);
        for (const auto& [nKey, dFreq] : Message.m_lstKeys)
        {
            setSent.insert(nKey);
            EXPECT_NEAR(1200.0 *
                            std::log2(dFreq / Scale(1).m_vdFreq[static_cast<std::size_t>(nKey)]),
                        0.0, 0.01)
                << "key " << nKey;
        }
    }
    EXPECT_EQ(setSent, setWanted);

    // Bulk dumps chosen and "Send changes live" ticked again: the next edit
    // goes out in that kind too, as one dump of the edited scale's program.
    pChange->StopLive();
    ChooseMessageKind(mts::EMessageKind::BULK);
    ASSERT_TRUE(pChange->SendLiveTo(*optPort));
    ASSERT_TRUE(QTest::qWaitFor(
        [pChange] { return pChange->m_pLiveStatus->text().startsWith(QStringLiteral("2 scales")); },
        20000))
        << pChange->m_pLiveStatus->text().toStdString();
    pChange->LiveSender()->WaitUntilSent();
    QTest::qWait(100);
    const std::size_t nBeforeEdit = m_Receiver.Received().size();
    ASSERT_TRUE(pChange->m_pDegrees->SetDegree(2, QStringLiteral("390.0")));
    pChange->LiveSender()->WaitUntilSent();
    const auto fnEdit = [&]
    {
        const std::vector<std::uint8_t> Bytes = m_Receiver.Received();
        return mts::DecodeMidiStream(std::vector<std::uint8_t>(
            Bytes.begin() + static_cast<std::ptrdiff_t>(nBeforeEdit), Bytes.end()));
    };
    ASSERT_TRUE(QTest::qWaitFor([&] { return !fnEdit().m_lstMessages.empty(); }, 20000));
    QTest::qWait(100);
    const mts::CDecodeResult Edit = fnEdit();
    ASSERT_TRUE(Edit.m_bOk) << Edit.m_strError;
    ASSERT_EQ(Edit.m_lstMessages.size(), 1u);
    EXPECT_EQ(Edit.m_lstMessages[0].m_eKind, mts::EDecodedKind::BULK_DUMP);
    EXPECT_EQ(Edit.m_lstMessages[0].m_nProgram, 1);
    EXPECT_EQ(Edit.m_lstMessages[0].m_lstKeys.size(), static_cast<std::size_t>(NOTE_COUNT));
}
} // namespace
} // namespace quenbar::test
