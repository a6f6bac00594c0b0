/*
 * Checks how CTuningPlan turns a scale list into tuning messages (m_lstSysex) and channel selects
 * (m_lstSelects), and which notes and refusals it reports. ForList plans every scale and gives
 * each channel to a scale by its assignment, while ForScale plans one scale with the program and
 * bank from CPlanOptions. Results are checked by decoding the messages with DecodeMessages, by raw
 * byte offsets, and by exact note and error strings. Options cover the message kinds bulk, bank,
 * notes and the two octave forms, along with the 128-program limit of a bank.
 */
#include <gtest/gtest.h>

#include "MtsTestHelpers.h"
#include "mts/CTuningPlan.h"
#include "mts/MtsDecoder.h"

namespace quenbar::mts::test
{
namespace
{
// Every test scale is built from this same array, so scales differ only in name, channel
// assignment and any frequency a test changes.
const std::array<double, 12> EQUAL{};

// Names the scales s1, s2, ... in order and gives each the channel string at its place; an empty
// string means no assignment.
std::list<CScaleDataset> MakeList(const std::vector<const char*>& vChannels)
{
    std::list<CScaleDataset> lstScales;
    int nNumber = 0;
    for (const char* pszChannels : vChannels)
        lstScales.push_back(
            MakeScale(OctaveScale(EQUAL), "s" + std::to_string(++nNumber), pszChannels));
    return lstScales;
}

// (channel, bank, program) of every select in the plan, in order.
std::vector<std::array<int, 3>> Selects(const CTuningPlan& Plan)
{
    const CDecodeResult Decoded = DecodeMessages(Plan.m_lstSelects);
    EXPECT_TRUE(Decoded.m_bOk) << Decoded.m_strError;
    std::vector<std::array<int, 3>> vSelects;
    // Stays -1 until a bank select is seen, so a program select without a bank before it shows as
    // bank -1.
    int nBank = -1;
    for (const CDecodedMessage& Message : Decoded.m_lstMessages)
    {
        if (Message.m_eKind == EDecodedKind::BANK_SELECT)
            nBank = Message.m_nValue;
        // A triple is taken at each program select, with the bank most recently seen.
        if (Message.m_eKind == EDecodedKind::PROGRAM_SELECT)
            vSelects.push_back({Message.m_nChannel, nBank, Message.m_nValue});
    }
    return vSelects;
}

TEST(CTuningPlanTest, ListSelectsEveryChannelByTheChannelRule)
{
    CPlanOptions Options;
    // Scale 3 has no assignment, so it takes every channel no other scale claims: 6 to 16.
    const CTuningPlan Plan = CTuningPlan::ForList(MakeList({"1-4", "5,17-20", ""}), Options);
    ASSERT_TRUE(Plan.m_bOk) << Plan.m_strError;
    // One dump per scale, so the scales get programs 0, 1 and 2 in list order.
    ASSERT_EQ(Plan.m_lstSysex.size(), 3u);
    const CDecodeResult Dumps = DecodeMessages(Plan.m_lstSysex);
    for (int i = 0; i < 3; ++i)
    {
        EXPECT_EQ(Dumps.m_lstMessages.at(static_cast<std::size_t>(i)).m_eKind,
                  EDecodedKind::BULK_DUMP);
        EXPECT_EQ(Dumps.m_lstMessages.at(static_cast<std::size_t>(i)).m_nProgram, i);
    }
    std::vector<std::array<int, 3>> vExpected;
    // Channels 1-4 select program 0, channel 5 program 1, and 6-16 program 2, all in bank 0;
    // channels 17-20 get no select.
    for (int nChannel = 1; nChannel <= 16; ++nChannel)
        vExpected.push_back({nChannel, 0, nChannel <= 4 ? 0 : nChannel == 5 ? 1 : 2});
    EXPECT_EQ(Selects(Plan), vExpected);
    // Every select is 5 controller changes: bank, program, then the null RPN.
    EXPECT_EQ(Plan.m_lstSelects.size(), 16u * 8);
    // Channels above 16 are reported but not refused.
    EXPECT_EQ(Plan.m_vstrNotes,
              std::vector<std::string>{"Scale 2 \"s2\" is assigned to channels above 16 (17-20), "
                                       "which one MIDI port does not reach."});
    // 3 tuning messages plus the 128 select messages.
    EXPECT_EQ(Plan.AllMessages().size(), 3u + 128u);
}

TEST(CTuningPlanTest, ChannelsWithoutAScaleAreReported)
{
    CPlanOptions Options;
    Options.m_eKind = EMessageKind::BANK;
    // With no unassigned scale, channels that no scale names get no select.
    const CTuningPlan Plan = CTuningPlan::ForList(MakeList({"2", "4-6,9,40"}), Options);
    ASSERT_TRUE(Plan.m_bOk) << Plan.m_strError;
    EXPECT_EQ(Selects(Plan), (std::vector<std::array<int, 3>>{
                                 {2, 0, 0}, {4, 0, 1}, {5, 0, 1}, {6, 0, 1}, {9, 0, 1}}));
    // The free channels are listed with runs shortened to ranges (7-8, 10-16), after the note
    // about channel 40.
    EXPECT_EQ(Plan.m_vstrNotes,
              (std::vector<std::string>{"Scale 2 \"s2\" is assigned to channels above 16 (40), "
                                        "which one MIDI port does not reach.",
                                        "No scale serves channel(s) 1, 3, 7-8, 10-16: they keep "
                                        "their own tuning."}));
}

TEST(CTuningPlanTest, ScalesBeyond128GoToTheNextBank)
{
    // 131 scales, all on channel 17 except scale 1 on channel 1 and scale 130 on channel 3, so
    // only those two get selects.
    std::vector<const char*> vChannels(131, "17");
    vChannels[129] = "3";
    vChannels[0] = "1";
    CPlanOptions Options;
    Options.m_eKind = EMessageKind::BANK;
    const CTuningPlan Plan = CTuningPlan::ForList(MakeList(vChannels), Options);
    ASSERT_TRUE(Plan.m_bOk) << Plan.m_strError;
    // One dump per scale: program 128 would not fit, so scale 129 starts bank 1 at program 0.
    ASSERT_EQ(Plan.m_lstSysex.size(), 131u);
    const CDecodeResult Dumps = DecodeMessages(Plan.m_lstSysex);
    ASSERT_TRUE(Dumps.m_bOk) << Dumps.m_strError;
    EXPECT_EQ(Dumps.m_lstMessages[127].m_nBank, 0);
    EXPECT_EQ(Dumps.m_lstMessages[127].m_nProgram, 127);
    // Index 129 is scale 130: 129 - 128 = 1 gives bank 1, program 1, and its select on channel 3
    // carries the same.
    EXPECT_EQ(Dumps.m_lstMessages[129].m_nBank, 1);
    EXPECT_EQ(Dumps.m_lstMessages[129].m_nProgram, 1);
    EXPECT_EQ(Selects(Plan), (std::vector<std::array<int, 3>>{{1, 0, 0}, {3, 1, 1}}));

    // The bulk dump has no bank: it refuses instead of overwriting program 0.
    Options.m_eKind = EMessageKind::BULK;
    const CTuningPlan Bulk = CTuningPlan::ForList(MakeList(vChannels), Options);
    EXPECT_FALSE(Bulk.m_bOk);
    EXPECT_EQ(Bulk.m_strError, "Scale 129 \"s129\" needs tuning bank 1, and the bulk tuning dump "
                               "reaches bank 0 only: use the key-based dump with bank.");
    // A refused plan holds no messages at all, not the part made before the refusal.
    EXPECT_TRUE(Bulk.AllMessages().empty());

    // Single-note changes keep the short form in bank 0, the bank form after it.
    Options.m_eKind = EMessageKind::NOTES;
    const CTuningPlan Notes = CTuningPlan::ForList(MakeList(vChannels), Options);
    ASSERT_TRUE(Notes.m_bOk) << Notes.m_strError;
    // Two single-note-change messages per scale.
    ASSERT_EQ(Notes.m_lstSysex.size(), 2u * 131);
    // Byte 4 is the tuning sub-ID: 0x02 for the short form, 0x07 for the form with bank, with the
    // bank itself at byte 5.
    EXPECT_EQ(Notes.m_lstSysex[0][4], 0x02);
    // Index 2*128 is the first message of scale 129, the first scale in bank 1.
    EXPECT_EQ(Notes.m_lstSysex[2 * 128][4], 0x07);
    EXPECT_EQ(Notes.m_lstSysex[2 * 128][5], 0x01);
}

TEST(CTuningPlanTest, OctaveFormsCarryTheRuleAsChannelBits)
{
    CPlanOptions Options;
    Options.m_eKind = EMessageKind::OCTAVE1;
    // Scale 3 wants channel 1, which scale 1 already has, and scale 4 is only on channel 20, so
    // just scales 1 and 2 are sent.
    const CTuningPlan Plan = CTuningPlan::ForList(MakeList({"1,8", "16", "1", "20"}), Options);
    ASSERT_TRUE(Plan.m_bOk) << Plan.m_strError;
    // The octave forms name their channels inside the message, so no selects are made.
    EXPECT_TRUE(Plan.m_lstSelects.empty());
    ASSERT_EQ(Plan.m_lstSysex.size(), 2u);
    // Bytes 5 to 7 are the channel bits: scale 1 on channels 1 and 8 sets one bit in each of the
    // last two bytes, and scale 2 on channel 16 sets a bit in the first.
    EXPECT_TRUE(
        SameBytes({Plan.m_lstSysex[0].begin() + 5, Plan.m_lstSysex[0].begin() + 8}, "00 01 01"));
    EXPECT_TRUE(
        SameBytes({Plan.m_lstSysex[1].begin() + 5, Plan.m_lstSysex[1].begin() + 8}, "02 00 00"));
    // Four notes; only the first, about scale 3, is checked word for word.
    ASSERT_EQ(Plan.m_vstrNotes.size(), 4u);
    EXPECT_EQ(Plan.m_vstrNotes[0],
              "Scale 3 \"s3\" tunes no channel from 1 to 16, so no octave tuning is sent for it.");

    auto Scales = MakeList({"1", ""});
    // Raises key 61 of the second scale by 1%, which OCTAVE2 refuses; only the start of the error,
    // naming the scale and key, is compared.
    Scales.back().m_vdFreq[61] *= 1.01;
    Options.m_eKind = EMessageKind::OCTAVE2;
    const CTuningPlan Refused = CTuningPlan::ForList(Scales, Options);
    EXPECT_FALSE(Refused.m_bOk);
    EXPECT_EQ(Refused.m_strError.substr(0, 27), "Scale 2 \"s2\": Key 61 lies 1");
}

TEST(CTuningPlanTest, OneScaleWithItsOwnProgramAndChannels)
{
    CPlanOptions Options;
    Options.m_eKind = EMessageKind::NOTES;
    Options.m_nProgram = 9;
    Options.m_nBank = 3;
    const auto lstScales = MakeList({"1", "2-3,30"});
    // Index 1 picks the second scale, on channels 2-3 and 30.
    const CTuningPlan Plan = CTuningPlan::ForScale(lstScales, 1, Options);
    ASSERT_TRUE(Plan.m_bOk) << Plan.m_strError;
    ASSERT_EQ(Plan.m_lstSysex.size(), 2u);
    // The bank form (sub-ID 07) with bank 3 and program 9 from the options, after the usual F0 7F
    // 7F 08 start.
    EXPECT_TRUE(SameBytes({Plan.m_lstSysex[0].begin(), Plan.m_lstSysex[0].begin() + 8},
                          "F0 7F 7F 08 07 03 09 7F"));
    // Both selects use the options' bank and program; channel 30 gets none and is the single note.
    EXPECT_EQ(Selects(Plan), (std::vector<std::array<int, 3>>{{2, 3, 9}, {3, 3, 9}}));
    EXPECT_EQ(Plan.m_vstrNotes.size(), 1u);

    // No assignment: every channel of the port.
    Options.m_eKind = EMessageKind::BULK;
    Options.m_nBank.reset();
    // The program is still 9 from above, which the dump's byte 5 shows.
    const CTuningPlan All = CTuningPlan::ForScale(MakeList({""}), 0, Options);
    ASSERT_TRUE(All.m_bOk) << All.m_strError;
    EXPECT_EQ(Selects(All).size(), 16u);
    EXPECT_EQ(All.m_lstSysex.at(0)[5], 9);

    // The first and last cases give an index past the end of the list; the octave case has only
    // channels above 16; the bank-2 case is refused by the bulk dump.
    const struct
    {
        std::list<CScaleDataset> lstScales;
        std::size_t nIndex;
        EMessageKind eKind;
        std::optional<int> nBank;
        const char* pszError;
    } Refusals[] = {
        {MakeList({"1"}), 1, EMessageKind::BULK, {}, "There is no scale 2; the list holds 1."},
        // The octave forms are sent to the channels themselves.
        {MakeList({"17-20"}),
         0,
         EMessageKind::OCTAVE1,
         {},
         "Scale 1 \"s1\" is assigned to no channel from 1 to 16."},
        {MakeList({"1"}), 0, EMessageKind::BULK, 2,
         "Scale 1 \"s1\" needs tuning bank 2, and the bulk tuning dump reaches bank 0 only: use "
         "the key-based dump with bank."},
        {{}, 0, EMessageKind::BULK, {}, "There is no scale 1; the list holds 0."},
    };
    for (const auto& Case : Refusals)
    {
        // A fresh CPlanOptions for each case, so nothing from the cases above carries over.
        CPlanOptions Refused;
        Refused.m_eKind = Case.eKind;
        Refused.m_nBank = Case.nBank;
        const CTuningPlan Result = CTuningPlan::ForScale(Case.lstScales, Case.nIndex, Refused);
        EXPECT_FALSE(Result.m_bOk) << Case.pszError;
        EXPECT_EQ(Result.m_strError, Case.pszError);
    }
    // ForList refuses an empty list with a message of its own.
    EXPECT_EQ(CTuningPlan::ForList({}, Options).m_strError, "The list holds no scale.");
}

// The tuning of one scale needs no channel: a scale on channels above 16 only
// gets it without selects, and a note says so.
::testing::AssertionResult TunesWithoutSelects(EMessageKind eKind, std::optional<int> nBank,
                                               int nProgram, EDecodedKind eDecoded)
{
    // Returns an AssertionResult so a failure says which check broke: refusal, selects made, no
    // decodable tuning, wrong program, or other notes.
    CPlanOptions Options;
    Options.m_eKind = eKind;
    Options.m_nBank = nBank;
    Options.m_nProgram = nProgram;
    // Scale 2 is the one planned; it sits only on channels 17-20.
    const CTuningPlan Plan = CTuningPlan::ForScale(MakeList({"1", "17-20"}), 1, Options);
    if (!Plan.m_bOk)
        return ::testing::AssertionFailure() << "refused: " << Plan.m_strError;
    if (!Plan.m_lstSelects.empty())
        return ::testing::AssertionFailure() << Plan.m_lstSelects.size() << " select messages";
    const CDecodeResult Decoded = DecodeMessages(Plan.m_lstSysex);
    if (!Decoded.m_bOk || Decoded.m_lstMessages.empty())
        return ::testing::AssertionFailure() << "no tuning: " << Decoded.m_strError;
    const CDecodedMessage& First = Decoded.m_lstMessages.front();
    // Only the first decoded message is checked for kind and program.
    if (First.m_eKind != eDecoded || First.m_nProgram != nProgram)
        return ::testing::AssertionFailure() << "program " << First.m_nProgram;
    const std::vector<std::string> vstrNotes = {
        "Scale 2 \"s2\" is assigned to channels above 16 (17-20), which one MIDI port does not "
        "reach.",
        "Scale 2 \"s2\" is assigned to no channel from 1 to 16, so no channel select goes with "
        "its tuning."};
    // The notes must be exactly these two, in this order; on a mismatch all notes made are listed.
    if (Plan.m_vstrNotes != vstrNotes)
    {
        ::testing::AssertionResult Failure = ::testing::AssertionFailure();
        for (const std::string& strNote : Plan.m_vstrNotes)
            Failure << "note: " << strNote << "\n";
        return Failure;
    }
    return ::testing::AssertionSuccess();
}

TEST(CTuningPlanTest, OneScaleOnChannelsAbove16AloneIsTunedWithoutSelects)
{
    // Programs 0 and 7 with the bulk dump, bank 3 program 9 with the bank form, and program 4 with
    // single-note changes.
    EXPECT_TRUE(TunesWithoutSelects(EMessageKind::BULK, std::nullopt, 0, EDecodedKind::BULK_DUMP));
    EXPECT_TRUE(TunesWithoutSelects(EMessageKind::BULK, std::nullopt, 7, EDecodedKind::BULK_DUMP));
    EXPECT_TRUE(TunesWithoutSelects(EMessageKind::BANK, 3, 9, EDecodedKind::BANK_DUMP));
    EXPECT_TRUE(
        TunesWithoutSelects(EMessageKind::NOTES, std::nullopt, 4, EDecodedKind::NOTE_CHANGE));
}

TEST(CTuningPlanTest, MessageKindNames)
{
    EXPECT_EQ(MessageKindFromName("bulk"), EMessageKind::BULK);
    EXPECT_EQ(MessageKindFromName("bank"), EMessageKind::BANK);
    EXPECT_EQ(MessageKindFromName("notes"), EMessageKind::NOTES);
    EXPECT_EQ(MessageKindFromName("octave1"), EMessageKind::OCTAVE1);
    EXPECT_EQ(MessageKindFromName("octave2"), EMessageKind::OCTAVE2);
    // Names are case-sensitive: "Bulk" is not found.
    EXPECT_EQ(MessageKindFromName("Bulk"), std::nullopt);
}

TEST(CTuningPlanTest, ClampedKeysAreCountedAndReported)
{
    // The unassigned scale serves all channels; keys 0 and 127 are pushed below and above the
    // range the note gives.
    auto lstScales = MakeList({""});
    lstScales.front().m_vdFreq[0] = 1.0;
    lstScales.front().m_vdFreq[127] = 20000.0;
    const CTuningPlan Plan = CTuningPlan::ForList(lstScales, CPlanOptions());
    ASSERT_TRUE(Plan.m_bOk);
    // Each key outside the range counts once, and one note per scale gives the count and the
    // range.
    EXPECT_EQ(Plan.m_nClamped, 2);
    EXPECT_EQ(Plan.m_vstrNotes,
              std::vector<std::string>{"Scale 1 \"s1\": 2 key(s) outside 8.1758 Hz to 13289.75 Hz, "
                                       "clamped to the nearest end."});
}
} // namespace
} // namespace quenbar::mts::test
