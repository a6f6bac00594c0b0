// The editor tunes FluidSynth on the test's own JACK server as a musician
// would: "Send to MIDI port" as single-note changes, an edit, then "Send
// changes live" and another edited degree. After the send and again at the
// end every key of channel 1's tuning, as the synthesizer's own shell lists
// it, stands where the list has it, and keys played on channel 1 sound there
// (each compared with the same key played before any tuning, so that the
// sample's own detune drops out).

#include <cmath>
#include <cstdio>

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QMenu>
#include <QTest>

#include "CEditorFixture.h"
#include "CFluidSynthRig.h"
#include "CJackMidiClient.h"
#include "CJackServerFixture.h"
#include "app/assembly/EditorAssembly.h"
#include "app/midimenu/CMidiTuningMenu.h"
#include "app/scalewindow/CChangeScaleDialog.h"
#include "app/scalewindow/CDegreeEditor.h"
#include "app/scalewindow/CLiveTuningSender.h"
#include "app/scalewindow/CScaleWindow.h"
#include "makescale/CScaleRecipe.h"
#include "makescale/CScaleShape.h"
#include "mts/FrequencyData.h"

namespace quenbar::test
{
namespace
{
// FluidSynth renders pitch to about one cent.
constexpr double TOLERANCE_CENTS = 2.0;
// Its shell lists cents with two decimals; the messages carry 0.0061 cent.
constexpr double LISTED_CENTS = 0.011;

class EditorFluidSynthTest : public CEditorFixture
{
protected:
    void SetUp() override
    {
        CEditorFixture::SetUp();
        ASSERT_TRUE(m_Server.Start()) << m_Server.Error();
        std::string strError;
        ASSERT_TRUE(m_Client.Open("player", strError)) << strError;
    }
    void TearDown() override
    {
        m_Rig.Stop();
        m_Client.Close();
        m_pDialog.reset();
        m_Server.Stop();
        CEditorFixture::TearDown();
    }

    // The entry of the port submenu whose text starts with strText.
    static QAction* Entry(const QMenu* pMenu, const QString& strText)
    {
        for (QAction* pAction : pMenu->actions())
        {
            if (pAction->text().startsWith(strText))
                return pAction;
        }
        return nullptr;
    }

    // The keys of tuning program 0 (which channel 1 plays) that FluidSynth's
    // own list does not hold where the list's first scale has them now.
    int KeysOffTheList(const char* pszWhen)
    {
        const std::array<double, NOTE_COUNT> adList = mts::KeyFrequencies(Scale(0));
        const std::vector<double> vdHeld = m_Rig.DumpTuning(0, 0);
        EXPECT_EQ(vdHeld.size(), static_cast<std::size_t>(NOTE_COUNT))
            << "no tuning 0 0 listed " << pszWhen;
        if (vdHeld.size() != static_cast<std::size_t>(NOTE_COUNT))
            return NOTE_COUNT;
        int nOff = 0;
        for (int nKey = 0; nKey < NOTE_COUNT; ++nKey)
        {
            const std::size_t k = static_cast<std::size_t>(nKey);
            const double dWanted = FreqToCents(adList[k], NOTE0_FREQ);
            if (std::abs(vdHeld[k] - dWanted) > LISTED_CENTS)
                ++nOff;
            EXPECT_NEAR(vdHeld[k], dWanted, LISTED_CENTS) << "key " << nKey << " " << pszWhen;
        }
        return nOff;
    }

    CScratchFolder m_Scratch;
    CJackServer m_Server{m_Scratch.m_Path.string()};
    CJackMidiClient m_Client;
    CFluidSynthRig m_Rig{m_Client};
};

TEST_F(EditorFluidSynthTest, SingleNoteChangesThenALiveEditLeaveEveryKeyAtTheListsTuning)
{
    // Twelve just degrees on channel 1 (scale 1, tuning program 0), 12-equal
    // on every other channel.
    CScaleRecipe Recipe;
    Recipe.m_eGenerator = EGenerator::INTERVALS;
    Recipe.m_strIntervals = "16/15 9/8 6/5 5/4 4/3 45/32 3/2 8/5 5/3 9/5 15/8 2/1";
    CScaleDataset Just = Recipe.Make().m_Dataset;
    ASSERT_TRUE(Just.SetChannelAssignment("1"));
    SetDatasets({Just, CScaleDataset()}, 0);
    m_pDialog->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(m_pDialog.get()));

    const std::string strSynthIn = m_Rig.Start(m_Scratch.Path("fluidsynth.log"));
    ASSERT_FALSE(strSynthIn.empty());
    // Key 64 plays degree 4, which the edit moves; 65 and 69 it leaves.
    // Each untuned first.
    ASSERT_EQ(CScaleShape::FromDataset(Scale(0)).DegreeOfKey(64), 4);
    const int anKeys[] = {64, 65, 69};
    double adPlain[3] = {};
    for (int i = 0; i < 3; ++i)
        adPlain[i] = m_Rig.RecordNote(1, anKeys[i], "plain " + std::to_string(anKeys[i]));

    // The musician opens "Send to MIDI port", picks single-note changes,
    // opens it again and picks FluidSynth's port.
    CMidiTuningMenu& Menu = *m_pDialog->m_pMidiMenu;
    midi::CMidiPortInfo SynthPort;
    SynthPort.m_eSystem = midi::EMidiSystem::JACK;
    SynthPort.m_strName = strSynthIn;
    Menu.FillPorts({SynthPort});
    QAction* pNotes = Entry(Menu.m_pPortMenu, QStringLiteral("As &single-note changes"));
    ASSERT_NE(pNotes, nullptr);
    pNotes->trigger();
    Menu.FillPorts({SynthPort});
    QAction* pPort = Entry(Menu.m_pPortMenu, QString::fromStdString(strSynthIn));
    ASSERT_NE(pPort, nullptr);
    pPort->trigger();
    ASSERT_TRUE(QTest::qWaitFor([&Menu] { return !Menu.IsSending(); }, 60000));
    ASSERT_EQ(m_Prompts.CallsOf(EPrompt::Information).size(), 1u)
        << m_Prompts.Warnings().join('|').toStdString();
    EXPECT_TRUE(m_Prompts.CallsOf(EPrompt::Information)[0].m_strText.startsWith(
        QStringLiteral("2 scales, ")))
        << m_Prompts.CallsOf(EPrompt::Information)[0].m_strText.toStdString();
    EXPECT_TRUE(m_Prompts.CallsOf(EPrompt::Information)[0].m_strText.endsWith(
        QStringLiteral(" as single-note changes.")));
    // The send alone tunes the synthesizer.
    EXPECT_EQ(KeysOffTheList("after the send"), 0);

    // An edit while nothing goes live: degree 7 (the fifth) a meantone fifth.
    // The synthesizer hears it only when "Send changes live" is ticked, which
    // sends every key first.
    m_pDialog->OnShowScale();
    auto* pChange = FindScaleWindow(*m_pDialog)->findChild<CChangeScaleDialog*>();
    ASSERT_NE(pChange, nullptr);
    ASSERT_TRUE(pChange->m_pDegrees->SetDegree(7, QStringLiteral("696.578")));

    // "Send changes live" to FluidSynth's port, then degree 4 (the major
    // third) 20 cents flatter.
    pChange->Open();
    pChange->m_pSendLive->setChecked(true);
    const int nSynth =
        pChange->m_pLivePort->findText(QString::fromStdString(strSynthIn), Qt::MatchStartsWith);
    ASSERT_GE(nSynth, 0);
    pChange->m_pLivePort->setCurrentIndex(nSynth);
    emit pChange->m_pLivePort->activated(nSynth);
    ASSERT_NE(pChange->LiveSender(), nullptr) << pChange->m_pLiveStatus->text().toStdString();
    // Every key went once more, and the label says so when they are out.
    EXPECT_TRUE(QTest::qWaitFor(
        [pChange, &strSynthIn]
        {
            return pChange->m_pLiveStatus->text().contains(
                QString::fromStdString(strSynthIn) +
                QStringLiteral(" (JACK) as single-note changes."));
        },
        60000))
        << pChange->m_pLiveStatus->text().toStdString();
    EXPECT_TRUE(pChange->m_pLiveStatus->text().startsWith(QStringLiteral("2 scales, ")));
    ASSERT_TRUE(pChange->m_pDegrees->SetDegree(4, QStringLiteral("366.314")));
    pChange->LiveSender()->WaitUntilSent();
    QTest::qWait(200);

    // The synthesizer's own list of program 0, which channel 1 plays.
    EXPECT_EQ(KeysOffTheList("after the live edit"), 0);
    const std::array<double, NOTE_COUNT> adList = mts::KeyFrequencies(Scale(0));

    // And channel 1 sounds them.
    for (int i = 0; i < 3; ++i)
    {
        const std::size_t k = static_cast<std::size_t>(anKeys[i]);
        const double dTuned = m_Rig.RecordNote(1, anKeys[i], "tuned " + std::to_string(k));
        const double dWanted = FreqToCents(adList[k], NOTE0_FREQ) - 100.0 * anKeys[i];
        const double dHeard = FreqToCents(dTuned, adPlain[i]);
        std::printf("channel 1, key %d: %.3f Hz untuned, %.3f Hz tuned: %+.3f cents, list %+.3f\n",
                    anKeys[i], adPlain[i], dTuned, dHeard, dWanted);
        EXPECT_NEAR(dHeard, dWanted, TOLERANCE_CENTS) << "key " << anKeys[i];
    }
}
} // namespace
} // namespace quenbar::test
