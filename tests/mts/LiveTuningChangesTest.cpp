// Live tuning: after one scale of the list changed, single-note changes of
// just its changed keys on its own program, or the changed scale in the kind
// of message the list was sent in, read back through the decoder.

#include <cmath>
#include <list>
#include <string>

#include <gtest/gtest.h>

#include "mts/FrequencyData.h"
#include "mts/LiveTuningChanges.h"
#include "mts/MtsDecoder.h"

namespace quenbar::mts
{
namespace
{
// Builds an otherwise default scale with a name and a channel string; a string that
// SetChannelAssignment rejects fails the calling test through EXPECT_TRUE.
CScaleDataset Named(const std::string& strName, const std::string& strChannels)
{
    CScaleDataset Scale;
    Scale.m_strName = strName;
    EXPECT_TRUE(Scale.SetChannelAssignment(strChannels));
    return Scale;
}

// In these tests the list order sets each scale's program: A, on channel 1, is program 0 and B, on
// channels 2 and 3, is program 1.
std::list<CScaleDataset> ThreeScales()
{
    return {Named("A", "1"), Named("B", "2-3"), Named("C", "4")};
}

// The decoded messages are real-time note changes of nProgram naming
// exactly the keys given, at the list's new frequencies within 0.01 cent.
::testing::AssertionResult ChangesAre(const std::vector<CMidiMessage>& vMessages,
                                      const CScaleDataset& Scale, int nProgram, int nBank,
                                      const std::vector<int>& vnKeys)
{
    const CDecodeResult Decoded = DecodeMessages(vMessages);
    std::vector<int> vnFound;
    for (const CDecodedMessage& Message : Decoded.m_lstMessages)
    {
        // Every decoded message must be a real-time note change of the given program and bank; the
        // decoder reports -1 as the bank of a note change sent without one.
        if (Message.m_eKind != EDecodedKind::NOTE_CHANGE || !Message.m_bRealTime ||
            Message.m_nProgram != nProgram || Message.m_nBank != nBank)
            return ::testing::AssertionFailure()
                   << "a message is no real-time note change of program " << nProgram << ", bank "
                   << nBank;
        for (const auto& [nKey, dFreq] : Message.m_lstKeys)
        {
            // The wanted frequency comes from KeyFrequencies of the changed scale, so its keyboard
            // map applies, and the deviation is measured in cents.
            const double dWant = KeyFrequencies(Scale)[static_cast<std::size_t>(nKey)];
            if (std::abs(1200.0 * std::log2(dFreq / dWant)) > 0.01)
                return ::testing::AssertionFailure() << "key " << nKey << " at " << dFreq;
            vnFound.push_back(nKey);
        }
    }
    // Keys must match in order as well as in count, so a key sent twice or out of order fails.
    if (vnFound != vnKeys)
        return ::testing::AssertionFailure()
               << vnFound.size() << " keys instead of " << vnKeys.size();
    return ::testing::AssertionSuccess();
}

TEST(LiveTuningChangesTest, OneChangedKeyIsSentAloneOnItsScalesProgram)
{
    std::list<CScaleDataset> lstScales = ThreeScales();
    // ListFrequencies takes the snapshot that MakeLiveChanges compares against, so it must be
    // taken before the edits.
    const ListKeyFrequencies vBefore = ListFrequencies(lstScales);
    CScaleDataset& B = *std::next(lstScales.begin());
    B.m_vdFreq[64] *= std::exp2(-14.0 / 1200);
    // Only key 64 goes out, on B's program 1 and with no bank.
    EXPECT_TRUE(ChangesAre(MakeLiveChanges(vBefore, lstScales), B, 1, -1, {64}));
}

TEST(LiveTuningChangesTest, EveryChangedKeyOfAWholeChangeIsSentInMessagesOf127)
{
    std::list<CScaleDataset> lstScales = ThreeScales();
    const ListKeyFrequencies vBefore = ListFrequencies(lstScales);
    CScaleDataset& A = lstScales.front();
    // Raising all 128 frequencies by one percent changes every key of A.
    for (double& dFreq : A.m_vdFreq)
        dFreq *= 1.01;
    std::vector<int> vnAll;
    for (int nKey = 0; nKey < NOTE_COUNT; ++nKey)
        vnAll.push_back(nKey);
    const std::vector<CMidiMessage> vMessages = MakeLiveChanges(vBefore, lstScales);
    // The 128 changed keys need two messages, since one carries at most 127 keys.
    EXPECT_EQ(vMessages.size(), 2u);
    EXPECT_TRUE(ChangesAre(vMessages, A, 0, -1, vnAll));
}

TEST(LiveTuningChangesTest, NothingForUnchangedUnservedOrResizedLists)
{
    std::list<CScaleDataset> lstScales = ThreeScales();
    const ListKeyFrequencies vBefore = ListFrequencies(lstScales);
    EXPECT_TRUE(MakeLiveChanges(vBefore, lstScales).empty()) << "nothing changed";

    // A scale that no channel 1..16 plays is selected nowhere.
    ASSERT_TRUE(lstScales.back().SetChannelAssignment("17"));
    // The snapshot is taken after the move to channel 17, so the frequency edit is the only
    // difference.
    const ListKeyFrequencies vFar = ListFrequencies(lstScales);
    lstScales.back().m_vdFreq[60] *= 1.01;
    EXPECT_TRUE(MakeLiveChanges(vFar, lstScales).empty()) << "a scale for channel 17";

    lstScales.push_back(Named("D", "5"));
    // Compared with the three-scale snapshot, a four-scale list gives no messages.
    EXPECT_TRUE(MakeLiveChanges(vBefore, lstScales).empty()) << "a list that grew";
}

TEST(LiveTuningChangesTest, ScalesPastTheFirstBankUseTheBankForm)
{
    std::list<CScaleDataset> lstScales;
    // Only the last scale, index 129, plays a channel within 1..16; the others are assigned
    // channel 100.
    for (int i = 0; i < 130; ++i)
        lstScales.push_back(Named("S" + std::to_string(i), i == 129 ? "1" : "100"));
    const ListKeyFrequencies vBefore = ListFrequencies(lstScales);
    lstScales.back().m_vdFreq[69] = 432.0;
    // Index 129 lies past the 128 programs of bank 0, so the change goes out as bank 1, program 1
    // (129 = 128 + 1).
    EXPECT_TRUE(ChangesAre(MakeLiveChanges(vBefore, lstScales), lstScales.back(), 1, 1, {69}));
}
// A list sent in another kind of message hears its changes in that kind: the
// changed scale (B, program 1, channels 2-3) whole, and nothing of the others.
TEST(LiveTuningChangesTest, AChangedScaleIsSentWholeInTheKindTheListWasSentIn)
{
    struct CCase
    {
        EMessageKind m_eKind;
        EDecodedKind m_eDecoded;
        int m_nBank;
        bool m_bRealTime;
    };
    // Bulk dumps carry no bank, so the decoder reports -1, while the bank dump names bank 0; the
    // octave forms come back real-time and the dumps do not.
    const CCase aCases[] = {
        {EMessageKind::BULK, EDecodedKind::BULK_DUMP, -1, false},
        {EMessageKind::BANK, EDecodedKind::BANK_DUMP, 0, false},
        {EMessageKind::OCTAVE1, EDecodedKind::OCTAVE_1, -1, true},
        {EMessageKind::OCTAVE2, EDecodedKind::OCTAVE_2, -1, true},
    };
    for (const CCase& Case : aCases)
    {
        SCOPED_TRACE(static_cast<int>(Case.m_eKind));
        std::list<CScaleDataset> lstScales = ThreeScales();
        const ListKeyFrequencies vBefore = ListFrequencies(lstScales);
        // Every D 14 cents flatter: a change the octave forms carry too.
        CScaleDataset& B = *std::next(lstScales.begin());
        // Keys 2, 14, 26, ... are every D, so the pattern still repeats by the octave.
        for (int nKey = 2; nKey < NOTE_COUNT; nKey += 12)
            B.m_vdFreq[static_cast<std::size_t>(nKey)] *= std::exp2(-14.0 / 1200);

        const CMessageResult Result = MakeLiveChangesAs(Case.m_eKind, vBefore, lstScales);
        ASSERT_TRUE(Result.m_bOk) << Result.m_strError;
        const CDecodeResult Decoded = DecodeMessages(Result.m_lstMessages);
        ASSERT_TRUE(Decoded.m_bOk) << Decoded.m_strError;
        // A single message comes back: scale B alone, sent whole.
        ASSERT_EQ(Decoded.m_lstMessages.size(), 1u);
        const CDecodedMessage& Message = Decoded.m_lstMessages[0];
        EXPECT_EQ(Message.m_eKind, Case.m_eDecoded);
        EXPECT_EQ(Message.m_bRealTime, Case.m_bRealTime);
        if (Case.m_eKind == EMessageKind::OCTAVE1 || Case.m_eKind == EMessageKind::OCTAVE2)
        {
            // Bits 1 and 2 are set, one each for channels 2 and 3, counting channel 1 as bit 0.
            EXPECT_EQ(Message.m_nChannels, 0b110) << "the channels B plays";
            // Pitch class 2 shows the -14 cents and pitch class 3 stays at 0, within a one-cent
            // tolerance.
            EXPECT_NEAR(Message.m_adCents[2], -14.0, 1.0);
            EXPECT_NEAR(Message.m_adCents[3], 0.0, 1.0);
            continue;
        }
        EXPECT_EQ(Message.m_nProgram, 1);
        EXPECT_EQ(Message.m_nBank, Case.m_nBank);
        // The dump forms carry all 128 keys, each compared with B's own table within 0.01 cent.
        ASSERT_EQ(Message.m_lstKeys.size(), static_cast<std::size_t>(NOTE_COUNT)) << "every key";
        for (const auto& [nKey, dFreq] : Message.m_lstKeys)
            EXPECT_NEAR(1200.0 * std::log2(dFreq / B.m_vdFreq[static_cast<std::size_t>(nKey)]), 0.0,
                        0.01)
                << "key " << nKey;
    }
}

TEST(LiveTuningChangesTest, AChangeTheOctaveFormCannotCarryIsRefusedByName)
{
    std::list<CScaleDataset> lstScales = ThreeScales();
    const ListKeyFrequencies vBefore = ListFrequencies(lstScales);
    // One E alone: the keys no longer repeat by the octave.
    lstScales.back().m_vdFreq[64] *= std::exp2(-14.0 / 1200);
    // A lone E changed in C breaks the octave repetition that OCTAVE2 needs, so the call fails and
    // returns no messages.
    const CMessageResult Result = MakeLiveChangesAs(EMessageKind::OCTAVE2, vBefore, lstScales);
    EXPECT_FALSE(Result.m_bOk);
    EXPECT_TRUE(Result.m_lstMessages.empty());
    // rfind from position 0 is a prefix test: the error must start with the 1-based scale number
    // and its quoted name.
    EXPECT_EQ(Result.m_strError.rfind("Scale 3 \"C\": ", 0), 0u) << Result.m_strError;
    // Single-note changes can carry the same edit.
    EXPECT_TRUE(MakeLiveChangesAs(EMessageKind::NOTES, vBefore, lstScales).m_bOk);
}
} // namespace
} // namespace quenbar::mts
