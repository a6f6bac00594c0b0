// The MIDI entries of the main window's context menu, with scripted boxes.
// Live sending is tested with a real JACK server in tests/e2e_jack.

#include <QAction>
#include <QActionGroup>
#include <QMenu>
#include <QTest>

#include "CEditorFixture.h"
#include "app/midimenu/CMidiTuningMenu.h"
#include "mts/CTuningPlan.h"
#include "mts/MidiFiles.h"

namespace quenbar::test
{
namespace
{
using MidiTuningMenuTest = CEditorFixture;

// The exact question the export asks when the list holds more than one scale; the tests below
// compare it with the first YesNoCancel prompt, where Yes exports the whole list and No only the
// selected scale.
const QString EXPORT_LIST_QUESTION =
    QStringLiteral("Export every scale of the list with the channel selects?\r\n\r\n"
                   "No exports only the selected scale.");

// Copies each char of a file's contents into a byte vector, so the file can be compared with
// SysexFileBytes or parsed by ReadMidiFileBytes; chars above 127 wrap to the same unsigned byte.
std::vector<std::uint8_t> Bytes(const std::string& strBytes)
{
    return {strBytes.begin(), strBytes.end()};
}

// Separators carry no text worth checking, so only the other entries are kept, including the menu
// actions of submenus that QMenu::addMenu puts into actions().
QStringList ActionTexts(const QMenu* pMenu)
{
    QStringList lstTexts;
    for (const QAction* pAction : pMenu->actions())
    {
        if (!pAction->isSeparator())
            lstTexts << pAction->text();
    }
    return lstTexts;
}

// Checks both entries in the context menu, then that the port entry is the port submenu's own menu
// action and not a separate copy.
TEST_F(MidiTuningMenuTest, ContextMenuOffersBothEntries)
{
    ASSERT_NE(m_pDialog->m_pSystemMenu, nullptr);
    const QStringList lstTexts = ActionTexts(m_pDialog->m_pSystemMenu);
    EXPECT_TRUE(lstTexts.contains(QStringLiteral("Send to &MIDI port")))
        << lstTexts.join('|').toStdString();
    EXPECT_TRUE(lstTexts.contains(QStringLiteral("E&xport MIDI tuning…")))
        << lstTexts.join('|').toStdString();
    ASSERT_NE(m_pDialog->m_pMidiMenu, nullptr);
    EXPECT_EQ(m_pDialog->m_pMidiMenu->m_pPortMenu->menuAction()->text(),
              QStringLiteral("Send to &MIDI port"));
}

// The entries of the port submenu after the kinds of message.
QList<QAction*> PortActions(const QMenu* pMenu)
{
    // Port entries are told apart from the message kinds by not being checkable; the "No MIDI
    // output ports" placeholder is not checkable either, so it counts as the one entry of an empty
    // port list.
    QList<QAction*> lstPorts;
    for (QAction* pAction : pMenu->actions())
    {
        if (!pAction->isSeparator() && !pAction->isCheckable())
            lstPorts << pAction;
    }
    return lstPorts;
}

TEST_F(MidiTuningMenuTest, PortSubmenuListsThePortsOrSaysThereAreNone)
{
    CMidiTuningMenu& Menu = *m_pDialog->m_pMidiMenu;
    // An empty port list still gives one entry, disabled, so the submenu is never empty and
    // nothing can be sent from it.
    Menu.FillPorts({});
    ASSERT_EQ(PortActions(Menu.m_pPortMenu).size(), 1);
    EXPECT_EQ(PortActions(Menu.m_pPortMenu)[0]->text(), QStringLiteral("No MIDI output ports"));
    EXPECT_FALSE(PortActions(Menu.m_pPortMenu)[0]->isEnabled());

    // m_eSystem is left at its default here, which the expected text shows as JACK; only the
    // second port is set to ALSA.
    midi::CMidiPortInfo Synth;
    Synth.m_strName = "synth:midi_in";
    midi::CMidiPortInfo Hardware;
    Hardware.m_eSystem = midi::EMidiSystem::ALSA;
    Hardware.m_strName = "USB MIDI 1";
    Menu.FillPorts({Synth, Hardware});
    QStringList lstPorts;
    for (const QAction* pAction : PortActions(Menu.m_pPortMenu))
        lstPorts << pAction->text();
    EXPECT_EQ(lstPorts, (QStringList{QStringLiteral("synth:midi_in (JACK)"),
                                     QStringLiteral("USB MIDI 1 (ALSA)")}));
    // Opening the submenu again and again keeps one group of message kinds.
    EXPECT_EQ(Menu.m_pPortMenu->findChildren<QActionGroup*>().size(), 1);
}

// The kind of message is chosen beside the ports, one at a time, and kept:
// the next time the submenu opens, the next send and the export use it.
TEST_F(MidiTuningMenuTest, TheKindChosenBesideThePortsIsKeptForSendAndExport)
{
    SetScales({"A", "B"}, 0);
    // Scale B goes to channel 2, so the list holds two scales on different channels and the export
    // asks whether to write the list.
    AlterScale(1, [](CScaleDataset& Dataset) { Dataset.SetChannelAssignment("2"); });
    CMidiTuningMenu& Menu = *m_pDialog->m_pMidiMenu;
    midi::CMidiPortInfo Synth;
    Synth.m_strName = "synth:midi_in";
    // The kinds are read anew on each call because FillPorts rebuilds the submenu and the old
    // action pointers cannot be kept.
    const auto Kinds = [&Menu]
    {
        QList<QAction*> lstKinds;
        for (QAction* pAction : Menu.m_pPortMenu->actions())
        {
            if (pAction->isCheckable())
                lstKinds << pAction;
        }
        return lstKinds;
    };
    Menu.FillPorts({Synth});
    QStringList lstTexts;
    for (const QAction* pAction : Kinds())
        lstTexts << pAction->text();
    EXPECT_EQ(lstTexts, (QStringList{QStringLiteral("As &bulk tuning dumps"),
                                     QStringLiteral("As tuning dumps with ban&k"),
                                     QStringLiteral("As &single-note changes"),
                                     QStringLiteral("As &octave tuning, 1 byte"),
                                     QStringLiteral("As octave tuning, &2 bytes")}));
    ASSERT_TRUE(Kinds()[0]->isChecked()) << "bulk dumps until another kind is chosen";

    // Choosing the third kind and refilling the submenu must leave that kind checked alone,
    // proving the choice lives outside the rebuilt actions.
    Kinds()[2]->trigger();
    Menu.FillPorts({Synth});
    for (int i = 0; i < Kinds().size(); ++i)
        EXPECT_EQ(Kinds()[i]->isChecked(), i == 2) << i;

    // The expected plan uses NOTES, the kind at index 2, so file and port must both follow the
    // kind chosen in the submenu.
    mts::CPlanOptions Notes;
    Notes.m_eKind = mts::EMessageKind::NOTES;
    const mts::CTuningPlan Plan = mts::CTuningPlan::ForList(Scales(), Notes);
    m_Prompts.Answer(EAnswer::Yes);
    m_Prompts.AnswerFile(PathOf(QStringLiteral("notes.syx")));
    Menu.OnExportMidiTuning();
    EXPECT_EQ(Bytes(ReadFileBytes(PathOf(QStringLiteral("notes.syx")))),
              mts::SysexFileBytes(Plan.m_lstSysex));

    std::vector<mts::CMidiMessage> vReceived;
    // Records on the sending thread into a local vector; the test reads it only after IsSending
    // turns false, so the two threads never touch it at once.
    Menu.m_fnOpenPort = [&vReceived](const midi::CMidiPortInfo&, std::string&)
    {
        return [&vReceived](const mts::CMidiMessage& Message, std::string&)
        {
            vReceived.push_back(Message);
            return true;
        };
    };
    // Unpaced sends go out without delays between messages, so the wait below ends quickly.
    Menu.m_Pacing = mts::CSendPacing::Unpaced();
    Menu.OnSendToPort(Synth);
    ASSERT_TRUE(QTest::qWaitFor([&Menu] { return !Menu.IsSending(); }, 30000));
    EXPECT_EQ(vReceived, Plan.AllMessages());
    // The end of the send is said where the user looks.
    const std::vector<CPromptCall> vDone = m_Prompts.CallsOf(EPrompt::Information);
    ASSERT_EQ(vDone.size(), 1u);
    EXPECT_EQ(vDone[0].m_strText,
              QStringLiteral("2 scales, %1 messages sent to synth:midi_in (JACK) as single-note "
                             "changes.")
                  .arg(Plan.AllMessages().size()));
    EXPECT_TRUE(m_Prompts.Warnings().isEmpty()) << m_Prompts.Warnings().join('|').toStdString();

    // A kind the list cannot go in says why, and sends nothing.
    Kinds()[4]->trigger();
    // Key 64 of scale A is raised by 1 percent, so the list no longer fits the octave kind chosen
    // above.
    AlterScale(0, [](CScaleDataset& Dataset) { Dataset.m_vdFreq[64] *= 1.01; });
    vReceived.clear();
    Menu.OnSendToPort(Synth);
    // The refusal comes before any thread starts: right after the call nothing is sending and
    // nothing was received.
    EXPECT_FALSE(Menu.IsSending());
    EXPECT_TRUE(vReceived.empty());
    ASSERT_EQ(m_Prompts.Warnings().size(), 1);
    EXPECT_TRUE(m_Prompts.Warnings()[0].startsWith(
        QStringLiteral("The MIDI tuning could not be sent:\r\n\r\nScale 1 \"A\": ")))
        << m_Prompts.Warnings()[0].toStdString();
}

TEST_F(MidiTuningMenuTest, ExportsTheListOrTheSelectedScale)
{
    // Scale B, at index 1, is selected; scale C goes to channels 2-3.
    SetScales({"A", "B", "C"}, 1);
    AlterScale(2, [](CScaleDataset& Dataset) { Dataset.SetChannelAssignment("2-3"); });
    const auto& lstScales = Scales();

    const QString strSyx = PathOf(QStringLiteral("list.syx"));
    m_Prompts.Answer(EAnswer::Yes);
    m_Prompts.AnswerFile(strSyx);
    m_pDialog->m_pMidiMenu->OnExportMidiTuning();
    EXPECT_EQ(m_Prompts.CallsOf(EPrompt::YesNoCancel).at(0).m_strText, EXPORT_LIST_QUESTION);
    const mts::CTuningPlan List = mts::CTuningPlan::ForList(lstScales, mts::CPlanOptions());
    EXPECT_EQ(Bytes(ReadFileBytes(strSyx)), mts::SysexFileBytes(List.m_lstSysex));
    // One dump a scale: three scales give three sysex messages.
    EXPECT_EQ(List.m_lstSysex.size(), 3u);

    const QString strMid = PathOf(QStringLiteral("one.mid"));
    // No exports only the selected scale, here as a MIDI file whose parsed events must equal that
    // scale's messages alone.
    m_Prompts.Answer(EAnswer::No);
    m_Prompts.AnswerFile(strMid);
    m_pDialog->m_pMidiMenu->OnExportMidiTuning();
    const mts::CMidiFileContents Contents = mts::ReadMidiFileBytes(Bytes(ReadFileBytes(strMid)));
    ASSERT_TRUE(Contents.m_bOk) << Contents.m_strError;
    EXPECT_EQ(Contents.m_lstEvents,
              mts::CTuningPlan::ForScale(lstScales, 1, mts::CPlanOptions()).AllMessages());
    EXPECT_TRUE(m_Prompts.Warnings().isEmpty()) << m_Prompts.Warnings().join('|').toStdString();

    // Cancelled at the question or at the file box: nothing is written.
    m_Prompts.Answer(EAnswer::Cancel);
    m_pDialog->m_pMidiMenu->OnExportMidiTuning();
    m_Prompts.Answer(EAnswer::Yes);
    m_Prompts.CancelFile();
    m_pDialog->m_pMidiMenu->OnExportMidiTuning();
    // Three file boxes in all: list.syx, one.mid and the one cancelled; the Cancel at the question
    // never reaches a file box.
    EXPECT_EQ(m_Prompts.CallsOf(EPrompt::FileName).size(), 3u);
}

TEST_F(MidiTuningMenuTest, FailuresAndNotesAreShown)
{
    SetScales({"A"}, 0);
    // Channel 30 lies beyond one port's 16 channels and gives a note, while channels 2-16 get no
    // scale.
    AlterScale(0, [](CScaleDataset& Dataset) { Dataset.SetChannelAssignment("1,30"); });
    // One scale: no question, the list it is.
    m_Prompts.AnswerFile(PathOf(QStringLiteral("no/such/folder/x.syx")));
    m_pDialog->m_pMidiMenu->OnExportMidiTuning();
    m_Prompts.AnswerFile(PathOf(QStringLiteral("far.syx")));
    m_pDialog->m_pMidiMenu->OnExportMidiTuning();
    EXPECT_EQ(m_Prompts.Warnings(),
              (QStringList{QStringLiteral("The MIDI tuning could not be written:\r\n\r\n"
                                          "Error opening the file."),
                           QStringLiteral("The MIDI tuning is out, with these notes:\r\n\r\n"
                                          "Scale 1 \"A\" is assigned to channels above 16 (30), "
                                          "which one MIDI port does not reach.\r\n"
                                          "No scale serves channel(s) 2-16: they keep their own "
                                          "tuning.\r\n")}));
    // Notes do not stop the export: the file is written.
    EXPECT_FALSE(ReadFileBytes(PathOf(QStringLiteral("far.syx"))).empty());

    // An empty list has nothing to export and asks nothing.
    SetScales({}, -1);
    m_pDialog->m_pMidiMenu->OnExportMidiTuning();
    // The count stays at 2, so the empty list opened no file box.
    EXPECT_EQ(m_Prompts.CallsOf(EPrompt::FileName).size(), 2u);
}

TEST_F(MidiTuningMenuTest, SendingToAPortThatIsGoneSaysSo)
{
    SetScales({"A"}, 0);
    midi::CMidiPortInfo Gone;
    // A client name no JACK server is expected to have, so opening the port fails.
    Gone.m_strName = "quenbar-no-such-client:in";
    m_pDialog->m_pMidiMenu->OnSendToPort(Gone);
    // The port is opened on the sending thread; the report comes after.
    ASSERT_TRUE(QTest::qWaitFor([this] { return !m_Prompts.Warnings().isEmpty(); }, 30000));
    EXPECT_FALSE(m_pDialog->m_pMidiMenu->IsSending());
    ASSERT_EQ(m_Prompts.Warnings().size(), 1);
    // The total uses default options, as the send does, so that the "0 of N" in the report can be
    // matched.
    const QString strAll = QString::number(
        mts::CTuningPlan::ForList(Scales(), mts::CPlanOptions()).AllMessages().size());
    EXPECT_TRUE(m_Prompts.Warnings()[0].endsWith(
        QStringLiteral("\r\n\r\n0 of 1 scales and 0 of %1 messages went out.").arg(strAll)))
        << m_Prompts.Warnings()[0].toStdString();
    EXPECT_TRUE(m_Prompts.Warnings()[0].startsWith(
        QStringLiteral("The MIDI tuning could not be sent:\r\n\r\n")))
        << m_Prompts.Warnings()[0].toStdString();
}
} // namespace
} // namespace quenbar::test
