/*
 * Tests MtsDecoder against messages built by the TuningMessages makers. DecodeMessages classifies
 * each message and reads its device, bank, program, keys and cents. It names a malformed message
 * by its 1-based number. SplitMidiStream cuts a raw byte stream into messages, handling running
 * status and real-time bytes, and DecodeMidiStream does both steps. The tests cover every message
 * kind, keys marked as unchanged, malformed system-exclusive data and broken streams.
 */
#include <cmath>

#include <gtest/gtest.h>

#include "MtsTestHelpers.h"
#include "mts/MtsDecoder.h"
#include "mts/TuningMessages.h"

namespace quenbar::mts::test
{
namespace
{
TEST(MtsDecoderTest, DecodesEveryKindOfMessage)
{
    // Pitch class 1 is 10 cents sharp and the rest stay at 0.
    const std::array<double, 12> Cents{0, 10};
    const auto adFreq = OctaveScale(Cents);
    std::vector<CMidiMessage> lstMessages;
    // Read against Expected below: the bulk dump is device 0x11, program 4; the bank dump is
    // device 0x12, bank 5, program 6; the note changes come without and with bank 8; the octave
    // forms use channel masks 0x0101 and 0x8000; the select is on channel 12 for bank 10, program
    // 11.
    for (const CMessageResult& Result :
         {MakeBulkDump(adFreq, "b", 0x11, 4), MakeBankDump(adFreq, "k", 0x12, 5, 6),
          MakeNoteChanges(adFreq, 0x13, std::nullopt, 7),
          MakeNoteChanges(adFreq, 0x14, 8, 9, false), MakeOctaveTuning(adFreq, 1, 0x0101, 0x15),
          MakeOctaveTuning(adFreq, 2, 0x8000, 0x16, true), MakeTuningSelect(12, 10, 11)})
    {
        ASSERT_TRUE(Result.m_bOk) << Result.m_strError;
        lstMessages.insert(lstMessages.end(), Result.m_lstMessages.begin(),
                           Result.m_lstMessages.end());
    }
    lstMessages.push_back(Hex("F0 43 10 4C 00 F7")); // another maker's message
    const CDecodeResult Decoded = DecodeMessages(lstMessages);
    ASSERT_TRUE(Decoded.m_bOk) << Decoded.m_strError;
    const auto& M = Decoded.m_lstMessages;
    // That makes 17 entries: one per dump, two per note-change call because 128 keys split into
    // 127 + 1, one per octave form, eight select controllers and the foreign message.
    ASSERT_EQ(M.size(), 1u + 1 + 2 + 2 + 1 + 1 + 8 + 1);

    const struct
    {
        EDecodedKind eKind;
        int nDevice, nBank, nProgram;
        bool bRealTime;
        std::size_t nKeys;
    } Expected[] = {
        {EDecodedKind::BULK_DUMP, 0x11, -1, 4, false, 128},
        {EDecodedKind::BANK_DUMP, 0x12, 5, 6, false, 128},
        {EDecodedKind::NOTE_CHANGE, 0x13, -1, 7, true, 127},
        {EDecodedKind::NOTE_CHANGE, 0x13, -1, 7, true, 1},
        {EDecodedKind::NOTE_CHANGE, 0x14, 8, 9, false, 127},
        {EDecodedKind::NOTE_CHANGE, 0x14, 8, 9, false, 1},
        {EDecodedKind::OCTAVE_1, 0x15, -1, -1, false, 0},
        {EDecodedKind::OCTAVE_2, 0x16, -1, -1, true, 0},
    };
    for (std::size_t i = 0; i < std::size(Expected); ++i)
    {
        EXPECT_EQ(M[i].m_eKind, Expected[i].eKind) << i;
        EXPECT_EQ(M[i].m_nDevice, Expected[i].nDevice) << i;
        EXPECT_EQ(M[i].m_nBank, Expected[i].nBank) << i;
        EXPECT_EQ(M[i].m_nProgram, Expected[i].nProgram) << i;
        EXPECT_EQ(M[i].m_bRealTime, Expected[i].bRealTime) << i;
        EXPECT_EQ(M[i].m_lstKeys.size(), Expected[i].nKeys) << i;
    }
    EXPECT_EQ(M[0].m_strName, "b               ");
    // The second message of a split note change carries the one remaining key, 127.
    EXPECT_EQ(M[3].m_lstKeys.at(0).first, 127);
    // Key 61 is pitch class 1, so it decodes 10 cents above equal temperament within one step.
    EXPECT_NEAR(FreqToCents(M[0].m_lstKeys.at(61).second, AtSemitones(61)), 10.0, 0.0062);
    EXPECT_EQ(M[6].m_nChannels, 0x0101);
    // The first octave form gives exactly 10.0, while the second form is checked only to within
    // one 14-bit step.
    EXPECT_EQ(M[6].m_adCents[1], 10.0);
    EXPECT_EQ(M[7].m_nChannels, 0x8000);
    EXPECT_NEAR(M[7].m_adCents[1], 10.0, 0.0062);

    // Of the eight select controllers only the third and sixth are read as bank and program
    // select, and the eighth as the null parameter.
    const EDecodedKind Selects[] = {EDecodedKind::OTHER,       EDecodedKind::OTHER,
                                    EDecodedKind::BANK_SELECT, EDecodedKind::OTHER,
                                    EDecodedKind::OTHER,       EDecodedKind::PROGRAM_SELECT,
                                    EDecodedKind::OTHER,       EDecodedKind::NULL_RPN};
    for (std::size_t i = 0; i < 8; ++i)
    {
        EXPECT_EQ(M[8 + i].m_eKind, Selects[i]) << i;
        EXPECT_EQ(M[8 + i].m_nChannel, 12) << i;
    }
    // M[10] is the third select controller, holding bank 10, and M[13] is the sixth, holding
    // program 11.
    EXPECT_EQ(M[10].m_nValue, 10);
    EXPECT_EQ(M[13].m_nValue, 11);
    // The foreign maker's system-exclusive message is classified OTHER rather than rejected.
    EXPECT_EQ(M[16].m_eKind, EDecodedKind::OTHER);
}

TEST(MtsDecoderTest, KeysLeftAsTheyAreAreSkipped)
{
    // The message names two keys: 0x45 with 7F 7F 7F, the no-change pattern, and 0x46 with 45 40
    // 00.
    const CDecodeResult Decoded =
        DecodeMessages({Hex("F0 7F 7F 08 02 00 02 45 7F 7F 7F 46 45 40 00 F7")});
    ASSERT_TRUE(Decoded.m_bOk) << Decoded.m_strError;
    const auto& Keys = Decoded.m_lstMessages.at(0).m_lstKeys;
    ASSERT_EQ(Keys.size(), 1u);
    EXPECT_EQ(Keys[0].first, 0x46);
    // Key 0x46 decodes to 45 40 00, which is 50 cents above 440 Hz.
    EXPECT_NEAR(Keys[0].second, 440.0 * std::exp2(50.0 / 1200.0), 1e-9);
}

TEST(MtsDecoderTest, MalformedMessagesAreNamed)
{
    // Byte 406 of the 408-byte dump is the checksum, just before the final F7; flipping its low
    // bit gives the mismatch named below.
    CMidiMessage BadSum = MakeBulkDump(OctaveScale({}), "x", 0x7F, 0).m_lstMessages.at(0);
    BadSum[406] ^= 0x01;
    CMidiMessage Short = MakeBulkDump(OctaveScale({}), "x", 0x7F, 0).m_lstMessages.at(0);
    // Removing one byte leaves a 407-byte message where 408 are expected.
    Short.erase(Short.begin() + 30);
    const struct
    {
        CMidiMessage Message;
        const char* pszError;
    } Cases[] = {
        {BadSum, "Message 2: the checksum is 81, the bytes give 80."},
        {Short, "Message 2: a tuning dump of 407 bytes; it has 408."},
        {Hex("F0 7E 7F 08 02 00 01 45 00 F7"),
         "Message 2: a single-note tuning change announces 1 key(s) in 10 bytes."},
        {Hex("F0 7E 7F 08 07 00 F7"), "Message 2: a single-note tuning change is cut short."},
        {Hex("F0 7E 7F 08 08 00 00 01 40 F7"),
         "Message 2: a scale/octave tuning of 10 bytes; it has 21."},
        {Hex("F0 7E 7F 08 00 01"), "Message 2: a system-exclusive message does not end with F7."},
        {Hex("F0 7E 7F 88 00 01 F7"), "Message 2: byte 3 inside the message has its top bit set."},
    };
    for (const auto& Case : Cases)
    {
        // A valid controller message comes first, so each bad message is number 2, showing that
        // errors count messages from 1.
        const CDecodeResult Decoded = DecodeMessages({Hex("B0 07 64"), Case.Message});
        EXPECT_FALSE(Decoded.m_bOk) << Case.pszError;
        EXPECT_EQ(Decoded.m_strError, Case.pszError);
    }
}

TEST(MtsDecoderTest, StreamsSplitIntoMessages)
{
    std::vector<CMidiMessage> lstMessages;
    std::string strError;
    // The F8 inside the system-exclusive message is left out of it, FE stands alone, and the 08
    // after FE still uses running status C1.
    ASSERT_TRUE(SplitMidiStream(Hex("F0 7E 7F F8 08 00 01 F7 B2 65 00 64 03 06 05 C1 07 FE 08"),
                                lstMessages, strError))
        << strError;
    const std::vector<std::string> Expected{
        "F0 7E 7F 08 00 01 F7", "B2 65 00", "B2 64 03", "B2 06 05", "C1 07", "FE", "C1 08"};
    ASSERT_EQ(lstMessages.size(), Expected.size());
    for (std::size_t i = 0; i < Expected.size(); ++i)
        EXPECT_TRUE(SameBytes(lstMessages[i], Expected[i])) << i;

    // In the last case, B0 65 lacks its second data byte; the error is reported at offset 2, the
    // end of the stream.
    const struct
    {
        const char* pszBytes;
        const char* pszError;
    } Broken[] = {
        {"45 00", "Byte 0: a data byte without a status byte."},
        {"F0 7E 7F 08",
         "Byte 0: a system-exclusive message has no F7 before the next status byte."},
        {"F0 7E B0 65 00 F7",
         "Byte 0: a system-exclusive message has no F7 before the next status byte."},
        {"B0 65", "Byte 2: a message lacks its data bytes."},
    };
    for (const auto& Case : Broken)
    {
        EXPECT_FALSE(SplitMidiStream(Hex(Case.pszBytes), lstMessages, strError)) << Case.pszBytes;
        EXPECT_EQ(strError, Case.pszError);
    }
    // Running status splits the bytes into three controller messages on channel 0; the data entry
    // after the two parameter-number controllers is decoded as a bank select.
    const CDecodeResult Decoded = DecodeMidiStream(Hex("B0 65 00 64 04 06 01"));
    ASSERT_TRUE(Decoded.m_bOk);
    EXPECT_EQ(Decoded.m_lstMessages.at(2).m_eKind, EDecodedKind::BANK_SELECT);
}
} // namespace
} // namespace quenbar::mts::test
