/*
 * Checks the bytes of each tuning-message builder against tables worked out by hand. The cases
 * cover bulk and bank dumps of equal temperament with their checksums, clamped keys, the 16-byte
 * name, single-note changes split over two messages, the 1- and 2-byte octave forms with their
 * channel bits, and the tuning-select controller sequence. Each builder returns a CMessageResult,
 * and the tests read its m_bOk, m_strError and m_lstMessages. Each refusal tested must carry an
 * error text and no messages.
 */
#include <cmath>

#include <gtest/gtest.h>

#include "MtsTestHelpers.h"
#include "mts/FrequencyData.h"
#include "mts/TuningMessages.h"

namespace quenbar::mts::test
{
namespace
{
// Twelve zero offsets, so OctaveScale(EQUAL) is plain 12-tone equal temperament.
const std::array<double, 12> EQUAL{};

// Copies nCount bytes starting at nFrom; nFrom + nCount must not pass the end of the message.
std::vector<std::uint8_t> Slice(const CMidiMessage& Message, std::size_t nFrom, std::size_t nCount)
{
    return {Message.begin() + static_cast<long>(nFrom),
            Message.begin() + static_cast<long>(nFrom + nCount)};
}

TEST(TuningMessagesTest, BulkDumpOfEqualTemperament)
{
    // The arguments are the frequencies, the name, the device and the program; bytes 2 and 5 of
    // the head carry 7F and 00.
    const CMessageResult Result = MakeBulkDump(OctaveScale(EQUAL), "12-TET", 0x7F, 0);
    ASSERT_TRUE(Result.m_bOk) << Result.m_strError;
    ASSERT_EQ(Result.m_lstMessages.size(), 1u);
    const CMidiMessage& Dump = Result.m_lstMessages[0];
    // 408 bytes are 6 of head, 16 of name, 128 keys of 3 bytes, a checksum and F7.
    ASSERT_EQ(Dump.size(), 408u);
    EXPECT_TRUE(SameBytes(Slice(Dump, 0, 6), "F0 7E 7F 08 01 00"));
    EXPECT_TRUE(SameBytes(Slice(Dump, 6, 16), "31 32 2D 54 45 54 20 20 20 20 20 20 20 20 20 20"));
    // In equal temperament every key is its own key number with a zero fraction: key 69 is 45 00
    // 00, because 0x45 = 69.
    EXPECT_TRUE(SameBytes(Slice(Dump, 22, 3), "00 00 00")) << "key 0";
    EXPECT_TRUE(SameBytes(Slice(Dump, 22 + 3 * 69, 3), "45 00 00")) << "key 69";
    EXPECT_TRUE(SameBytes(Slice(Dump, 22 + 3 * 127, 3), "7F 00 00")) << "key 127";
    // Worked by hand: 7E^7F^08^01^00 = 08; the keys 0..127 cancel out; the
    // name gives 31^32^2D^54^45^54 = 6B and the even number of spaces nothing.
    EXPECT_TRUE(SameBytes(Slice(Dump, 406, 2), "63 F7"));
    EXPECT_EQ(Result.m_nClamped, 0);
}

TEST(TuningMessagesTest, BankDumpCarriesBankAndProgram)
{
    const CMessageResult Result = MakeBankDump(OctaveScale(EQUAL), "12-TET", 0x10, 2, 5);
    ASSERT_TRUE(Result.m_bOk) << Result.m_strError;
    const CMidiMessage& Dump = Result.m_lstMessages.at(0);
    // One byte more than the bulk dump for the bank, so every later offset moves by one: key 69
    // starts at 23 + 3 * 69.
    ASSERT_EQ(Dump.size(), 409u);
    EXPECT_TRUE(SameBytes(Slice(Dump, 0, 7), "F0 7E 10 08 04 02 05"));
    EXPECT_TRUE(SameBytes(Slice(Dump, 23 + 3 * 69, 3), "45 00 00"));
    // 7E^10^08^04^02^05 = 65, then ^6B for the name.
    EXPECT_TRUE(SameBytes(Slice(Dump, 407, 2), "0E F7"));
}

TEST(TuningMessagesTest, DumpCountsClampedKeys)
{
    auto adFreq = OctaveScale(EQUAL);
    // 4 Hz and 0 Hz lie below what a key can carry and 30000 Hz above it. All three are clamped:
    // the low ones to 00 00 00, the high one to 7F 7F 7E.
    adFreq[0] = 4.0;
    adFreq[1] = 0.0;
    adFreq[127] = 30000.0;
    const CMessageResult Result = MakeBulkDump(adFreq, "wide", 0x7F, 3);
    ASSERT_TRUE(Result.m_bOk);
    EXPECT_EQ(Result.m_nClamped, 3);
    const CMidiMessage& Dump = Result.m_lstMessages.at(0);
    EXPECT_TRUE(SameBytes(Slice(Dump, 22, 6), "00 00 00 00 00 00"));
    EXPECT_TRUE(SameBytes(Slice(Dump, 22 + 3 * 127, 3), "7F 7F 7E"));
}

// NameBytes gives 16 bytes. Printable ASCII up to 7E stays, each other character becomes one 3F,
// and a short name is padded with 20. Past 16 characters the name is cut, so "Seventeen letters"
// loses its last s.
TEST(TuningMessagesTest, NameBytesArePrintableAndPadded)
{
    const struct
    {
        const char* pszName;
        const char* pszBytes;
    } Cases[] = {
        {"", "20 20 20 20 20 20 20 20 20 20 20 20 20 20 20 20"},
        {"A~b", "41 7E 62 20 20 20 20 20 20 20 20 20 20 20 20 20"},
        // One character, one byte: a UTF-8 letter is one '?', a tab is one.
        {"\xC3\x89mile\tx", "3F 6D 69 6C 65 3F 78 20 20 20 20 20 20 20 20 20"},
        // A name that is not UTF-8 throughout is Windows-1252, a character a
        // byte, also where a byte of 80..BF follows another above ASCII:
        // "R\xE9\x96Mi" is "Ré–Mi", "\x80\x9F cp1252" is "€Ÿ cp1252".
        {"R\xE9\x96Mi", "52 3F 3F 4D 69 20 20 20 20 20 20 20 20 20 20 20"},
        {"\x80\x9F cp1252", "3F 3F 20 63 70 31 32 35 32 20 20 20 20 20 20 20"},
        {"\xC3\x89mile\xE9", "3F 3F 6D 69 6C 65 3F 20 20 20 20 20 20 20 20 20"},
        // Sixteen characters are sixteen bytes, however many bytes they take.
        {"\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9"
         "\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9xy",
         "3F 3F 3F 3F 3F 3F 3F 3F 3F 3F 3F 3F 3F 3F 3F 78"},
        {"Seventeen letters", "53 65 76 65 6E 74 65 65 6E 20 6C 65 74 74 65 72"},
    };
    for (const auto& Case : Cases)
    {
        const auto Bytes = NameBytes(Case.pszName);
        EXPECT_TRUE(SameBytes({Bytes.begin(), Bytes.end()}, Case.pszBytes)) << Case.pszName;
    }
}

TEST(TuningMessagesTest, NoteChangesSplitAfter127Keys)
{
    auto adFreq = OctaveScale(EQUAL);
    // Key 69 is raised by 50 cents, so its entry 45 45 40 00 names key 69, semitone 69 and the
    // fraction 0x2000 = 8192 of 16384, half a semitone.
    adFreq[69] = 440.0 * std::exp2(50.0 / 1200.0);
    const struct
    {
        std::optional<int> nBank;
        bool bRealTime;
        const char* pszHead;
        const char* pszSecond;
    } Cases[] = {
        {std::nullopt, true, "F0 7F 7F 08 02 09 7F", "F0 7F 7F 08 02 09 01 7F 7F 00 00 F7"},
        {3, true, "F0 7F 7F 08 07 03 09 7F", "F0 7F 7F 08 07 03 09 01 7F 7F 00 00 F7"},
        {3, false, "F0 7E 7F 08 07 03 09 7F", "F0 7E 7F 08 07 03 09 01 7F 7F 00 00 F7"},
    };
    // The head ends with the key count, 7F = 127. The first message carries keys 0 to 126 at four
    // bytes each and then F7. The second carries count 01 and key 127 alone, as 7F 7F 00 00.
    for (const auto& Case : Cases)
    {
        const CMessageResult Result = MakeNoteChanges(adFreq, 0x7F, Case.nBank, 9, Case.bRealTime);
        ASSERT_TRUE(Result.m_bOk) << Result.m_strError;
        ASSERT_EQ(Result.m_lstMessages.size(), 2u);
        const CMidiMessage& First = Result.m_lstMessages[0];
        const std::size_t nHead = Hex(Case.pszHead).size();
        EXPECT_EQ(First.size(), nHead + 127 * 4 + 1);
        EXPECT_TRUE(SameBytes(Slice(First, 0, nHead), Case.pszHead));
        // Keys 0 and 1 of equal temperament, each as key number, semitone and a zero fraction.
        EXPECT_TRUE(SameBytes(Slice(First, nHead, 8), "00 00 00 00 01 01 00 00"));
        EXPECT_TRUE(SameBytes(Slice(First, nHead + 4 * 69, 4), "45 45 40 00"));
        EXPECT_EQ(First.back(), 0xF7);
        EXPECT_TRUE(SameBytes(Result.m_lstMessages[1], Case.pszSecond));
    }
    // Without a bank, only the real-time form is accepted; asking for it outside real time gives
    // this error.
    const CMessageResult Refused = MakeNoteChanges(adFreq, 0x7F, std::nullopt, 0, false);
    EXPECT_FALSE(Refused.m_bOk);
    EXPECT_EQ(Refused.m_strError,
              "Single-note tuning changes without a bank exist only in real time.");
}

TEST(TuningMessagesTest, NumbersOutsideSevenBitsAreRefused)
{
    const auto adFreq = OctaveScale(EQUAL);
    const struct
    {
        CMessageResult Result;
        const char* pszError;
    } Cases[] = {
        {MakeBulkDump(adFreq, "", 128, 0), "Device ID 128 is outside 0 to 127."},
        {MakeBulkDump(adFreq, "", 0, -1), "Tuning program -1 is outside 0 to 127."},
        {MakeBankDump(adFreq, "", 0, 128, 0), "Tuning bank 128 is outside 0 to 127."},
        {MakeNoteChanges(adFreq, 0, 200, 0), "Tuning bank 200 is outside 0 to 127."},
        {MakeOctaveTuning(adFreq, 1, 1, -3), "Device ID -3 is outside 0 to 127."},
        {MakeTuningSelect(17, 0, 0), "MIDI channel 17 is outside 1 to 16."},
        {MakeTuningSelect(0, 0, 0), "MIDI channel 0 is outside 1 to 16."},
        {MakeTuningSelect(1, 0, 128), "Tuning program 128 is outside 0 to 127."},
    };
    for (const auto& Case : Cases)
    {
        EXPECT_FALSE(Case.Result.m_bOk) << Case.pszError;
        EXPECT_EQ(Case.Result.m_strError, Case.pszError);
        EXPECT_TRUE(Case.Result.m_lstMessages.empty()) << Case.pszError;
    }
}

// Channels 1, 8 and 16: one bit in each of hh, gg and ff.
constexpr ChannelMask CHANNELS_1_8_16 = (1u << 0) | (1u << 7) | (1u << 15);

TEST(TuningMessagesTest, OctaveFormsWithChannelBits)
{
    // The 1-byte form writes 64 + cents, so 0 becomes 40, -24 becomes 28, 10 becomes 4A and -64
    // becomes 00. The three channel bytes 02 01 01 come before the values.
    const std::array<double, 12> Cents1{0, -24, -7, 10, -14, 3, -21, -3, -27, -10, 7, -64};
    const CMessageResult One = MakeOctaveTuning(OctaveScale(Cents1), 1, CHANNELS_1_8_16, 0x7F);
    ASSERT_TRUE(One.m_bOk) << One.m_strError;
    EXPECT_TRUE(SameBytes(One.m_lstMessages.at(0), "F0 7E 7F 08 08 02 01 01 "
                                                   "40 28 39 4A 32 43 2B 3D 25 36 47 00 F7"));

    // The 2-byte form writes 8192 + cents * 81.92 in two 7-bit bytes. For example 50 gives 12288 =
    // 60 00, 25 gives 10240 = 50 00, and 63 gives 13353 = 68 29. The last argument asks for the
    // real-time head F0 7F, and device 05 goes in byte 2.
    const std::array<double, 12> Cents2{0, 50, -50, 100, -100, 0.0122, -0.0122, 25, 0, 0, 0, 63};
    const CMessageResult Two =
        MakeOctaveTuning(OctaveScale(Cents2), 2, CHANNELS_1_8_16, 0x05, true);
    ASSERT_TRUE(Two.m_bOk) << Two.m_strError;
    // 40 00 is 0 cents, one step of the 14 bits is 100/8192 cents; +100 cents
    // is the top 7F 7F.
    EXPECT_TRUE(SameBytes(Two.m_lstMessages.at(0),
                          "F0 7F 05 08 09 02 01 01 40 00 60 00 20 00 7F 7F 00 00 40 01 3F 7F "
                          "50 00 40 00 40 00 40 00 68 29 F7"));

    const CMessageResult All = MakeOctaveTuning(OctaveScale(Cents1), 1, ALL_PORT_CHANNELS, 0x7F);
    // Bytes 5 to 7 carry the channel bits: the first byte holds channels 15 and 16 (03), the
    // second channels 8 to 14 and the third channels 1 to 7.
    EXPECT_TRUE(SameBytes(Slice(All.m_lstMessages.at(0), 5, 3), "03 7F 7F"));
    const CMessageResult Only16 = MakeOctaveTuning(OctaveScale(Cents1), 1, 1u << 15, 0x7F);
    EXPECT_TRUE(SameBytes(Slice(Only16.m_lstMessages.at(0), 5, 3), "02 00 00"));
}

TEST(TuningMessagesTest, OctaveFormsRefuseWhatDoesNotFit)
{
    // A drift of 0.02 cents breaks the octave between keys 58 and 70 in both forms, while a drift
    // of 0.005 cents is still accepted by the 2-byte form.
    auto adDrift = OctaveScale(EQUAL);
    adDrift[70] *= std::exp2(0.02 / 1200.0);
    auto adSmallDrift = OctaveScale(EQUAL);
    adSmallDrift[70] *= std::exp2(0.005 / 1200.0);
    auto adSilent = OctaveScale(EQUAL);
    adSilent[5] = 0.0;
    // 70 cents fits the 2-byte reach of ±100 but not the 1-byte reach of -64 to +63; -120 cents
    // fits neither.
    const std::array<double, 12> Wide{0, 0, 0, 70, 0, 0, 0, 0, 0, 0, 0, 0};
    const std::array<double, 12> Wider{0, 0, 0, 0, -120, 0, 0, 0, 0, 0, 0, 0};
    const struct
    {
        std::array<double, NOTE_COUNT> adFreq;
        int nBytes;
        const char* pszError; // "" when it fits
    } Cases[] = {
        {adDrift, 1,
         "Key 70 lies 1200.020 cents above key 58, not an octave: the 1-byte octave tuning "
         "needs a scale that repeats every 12 keys."},
        {adDrift, 2,
         "Key 70 lies 1200.020 cents above key 58, not an octave: the 2-byte octave tuning "
         "needs a scale that repeats every 12 keys."},
        {adSmallDrift, 2, ""},
        {adSilent, 2, "Key 5 has no usable frequency."},
        {OctaveScale(Wide), 1,
         "Key 3 lies 70.00 cents from 12-tone equal temperament: the 1-byte octave tuning "
         "reaches -64 to +63 cents."},
        {OctaveScale(Wide), 2, ""},
        {OctaveScale(Wider), 2,
         "Key 4 lies -120.00 cents from 12-tone equal temperament: the 2-byte octave tuning "
         "reaches -100 to +100 cents."},
    };
    for (const auto& Case : Cases)
    {
        const CMessageResult Result = MakeOctaveTuning(Case.adFreq, Case.nBytes, 1, 0x7F);
        EXPECT_EQ(Result.m_strError, Case.pszError);
        // An empty error text marks the cases that must succeed.
        EXPECT_EQ(Result.m_bOk, *Case.pszError == '\0') << Case.pszError;
    }
}

// The status byte is B0 plus the channel minus 1, so channel 16 gives BF and channel 10 gives B9.
// A bank, when given, is sent through parameter 0/4 before the program through 0/3, and 7F 7F
// closes the sequence. Without a bank the sequence has five messages instead of eight.
TEST(TuningMessagesTest, TuningSelectIsTheRegisteredParameterSequence)
{
    const struct
    {
        int nChannel;
        std::optional<int> nBank;
        int nProgram;
        const char* pszBytes;
    } Cases[] = {
        {1, 0, 5, "B0 65 00 B0 64 04 B0 06 00 B0 65 00 B0 64 03 B0 06 05 B0 65 7F B0 64 7F"},
        {16, 2, 127, "BF 65 00 BF 64 04 BF 06 02 BF 65 00 BF 64 03 BF 06 7F BF 65 7F BF 64 7F"},
        {10, std::nullopt, 3, "B9 65 00 B9 64 03 B9 06 03 B9 65 7F B9 64 7F"},
    };
    for (const auto& Case : Cases)
    {
        const CMessageResult Result = MakeTuningSelect(Case.nChannel, Case.nBank, Case.nProgram);
        ASSERT_TRUE(Result.m_bOk) << Result.m_strError;
        CMidiMessage All;
        for (const CMidiMessage& Message : Result.m_lstMessages)
        {
            // Each controller message is three bytes, so the joined bytes can be compared as one
            // text.
            EXPECT_EQ(Message.size(), 3u);
            All.insert(All.end(), Message.begin(), Message.end());
        }
        EXPECT_TRUE(SameBytes(All, Case.pszBytes)) << Case.nChannel;
    }
}
} // namespace
} // namespace quenbar::mts::test
