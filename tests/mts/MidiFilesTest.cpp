/*
 * Tests writing and reading tuning messages as files. SysexFileBytes concatenates the
 * system-exclusive messages alone. MidiFileBytes wraps messages in a one-track Standard MIDI File
 * with zero delta times. ReadMidiFileBytes parses such bytes back into events, times and header
 * values, or into a named error. A whole plan is written, read back and decoded to check that path
 * end to end. SaveBytesToFile and LoadBytesFromFile are exercised in a temporary folder, including
 * failure on a missing folder and on a directory.
 */
#include <filesystem>
#include <fstream>

#include <unistd.h>

#include <gtest/gtest.h>

#include "MtsTestHelpers.h"
#include "mts/CTuningPlan.h"
#include "mts/MidiFiles.h"
#include "mts/MtsDecoder.h"
#include "tests/support/CTempFolder.h"

namespace quenbar::mts::test
{
namespace
{
TEST(MidiFilesTest, SysexFileHoldsOnlySystemExclusive)
{
    // The controller message B0 65 00 is dropped; only the two F0 ... F7 messages are
    // concatenated.
    const std::vector<CMidiMessage> lstMessages{Hex("F0 7E 7F 08 00 01 F7"), Hex("B0 65 00"),
                                                Hex("F0 7E 7F 08 03 02 01 F7")};
    EXPECT_TRUE(
        SameBytes(SysexFileBytes(lstMessages), "F0 7E 7F 08 00 01 F7 F0 7E 7F 08 03 02 01 F7"));
}

TEST(MidiFilesTest, MidiFileOfHandWorkedEvents)
{
    const std::vector<CMidiMessage> lstMessages{Hex("F0 7E 7F 08 00 01 F7"), Hex("B3 65 00")};
    // Track: 00 F0 06 <6 bytes>, 00 B3 65 00, 00 FF 2F 00 = 9 + 4 + 4 = 17 bytes.
    EXPECT_TRUE(SameBytes(MidiFileBytes(lstMessages),
                          "4D 54 68 64 00 00 00 06 00 00 00 01 01 E0 "
                          "4D 54 72 6B 00 00 00 11 "
                          "00 F0 06 7E 7F 08 00 01 F7 00 B3 65 00 00 FF 2F 00"));
    // With no messages the track holds only the end-of-track event, 4 bytes.
    EXPECT_TRUE(SameBytes(MidiFileBytes({}), "4D 54 68 64 00 00 00 06 00 00 00 01 01 E0 "
                                             "4D 54 72 6B 00 00 00 04 00 FF 2F 00"));
}

// A dump of 408 bytes has 407 after F0: a two-byte length 83 17.
TEST(MidiFilesTest, WholeListReadsBackFromItsMidiFile)
{
    std::list<CScaleDataset> lstScales;
    // Scale "one" plays channels 1 and 2 and "two" plays channel 3, three channels in all for the
    // select controllers counted below.
    lstScales.push_back(MakeScale(OctaveScale({}), "one", "1-2"));
    lstScales.push_back(MakeScale(OctaveScale({0, 10, 20}), "two", "3"));
    const CTuningPlan Plan = CTuningPlan::ForList(lstScales, CPlanOptions());
    ASSERT_TRUE(Plan.m_bOk) << Plan.m_strError;
    const CByteBuffer Bytes = MidiFileBytes(Plan.AllMessages());
    // Offset 22 is the 14 header bytes plus the 8 track-header bytes. There follow the delta 00,
    // F0, and 407 = 3 × 128 + 23 written as two bytes, the first with its top bit set.
    EXPECT_TRUE(SameBytes({Bytes.begin() + 22, Bytes.begin() + 26}, "00 F0 83 17"));

    const CMidiFileContents Contents = ReadMidiFileBytes(Bytes);
    ASSERT_TRUE(Contents.m_bOk) << Contents.m_strError;
    EXPECT_EQ(Contents.m_nFormat, 0);
    EXPECT_EQ(Contents.m_nTracks, 1);
    EXPECT_EQ(Contents.m_nDivision, 480);
    // The track length excludes those first 22 bytes.
    EXPECT_EQ(Contents.m_nTrackLength, Bytes.size() - 22);
    // Two dumps of 1 + 1 + 2 + 407 bytes, 3 channels x 8 controller changes of 4
    // bytes, and the end of the track.
    EXPECT_EQ(Contents.m_nTrackLength, 2u * 411 + 3 * 8 * 4 + 4);
    EXPECT_TRUE(Contents.m_bEndOfTrack);
    EXPECT_EQ(Contents.m_lstEvents, Plan.AllMessages());
    // Every event of a plan's file sits at time 0.
    EXPECT_EQ(Contents.m_vnTimes, std::vector<std::uint64_t>(Contents.m_lstEvents.size(), 0));

    const CDecodeResult Decoded = DecodeMessages(Contents.m_lstEvents);
    ASSERT_TRUE(Decoded.m_bOk) << Decoded.m_strError;
    // The name comes back padded with spaces to 16 characters.
    EXPECT_EQ(Decoded.m_lstMessages.at(1).m_strName, "two             ");
}

TEST(MidiFilesTest, ReaderTakesRunningStatusAndOtherChunks)
{
    // The header's two extra bytes and the unknown chunk are skipped. In the first track, delta 81
    // 00 is 128 ticks and 64 03 reuses running status B0. The text meta event FF 01 is not listed.
    // The second track's F0 03 7E 01 F7 comes back with its F0 in front.
    const CMidiFileContents Contents = ReadMidiFileBytes(
        Hex("4D 54 68 64 00 00 00 08 00 01 00 02 00 60 AA BB " // longer header
            "58 59 5A 5A 00 00 00 02 12 34 "                   // unknown chunk
            "4D 54 72 6B 00 00 00 11 00 B0 65 00 81 00 64 03 00 FF 01 01 41 00 FF 2F 00 "
            "4D 54 72 6B 00 00 00 0D 05 F0 03 7E 01 F7 00 C2 07 00 FF 2F 00"));
    ASSERT_TRUE(Contents.m_bOk) << Contents.m_strError;
    EXPECT_EQ(Contents.m_nFormat, 1);
    EXPECT_EQ(Contents.m_nDivision, 0x60);
    // Here m_nTrackLength gives the first track's 17 bytes.
    EXPECT_EQ(Contents.m_nTrackLength, 17u);
    ASSERT_EQ(Contents.m_lstEvents.size(), 4u);
    EXPECT_TRUE(SameBytes(Contents.m_lstEvents[1], "B0 64 03"));
    EXPECT_EQ(Contents.m_vnTimes[1], 128u);
    EXPECT_TRUE(SameBytes(Contents.m_lstEvents[2], "F0 7E 01 F7"));
    EXPECT_TRUE(SameBytes(Contents.m_lstEvents[3], "C2 07"));
}

TEST(MidiFilesTest, DamagedFilesGiveMessages)
{
    // A valid header announcing one track; the track cases append to it, so their errors place the
    // track chunk at byte 14.
    const char* pszHead = "4D 54 68 64 00 00 00 06 00 00 00 01 01 E0 ";
    const struct
    {
        std::string strBytes;
        const char* pszError;
    } Cases[] = {
        {"", "No Standard MIDI File: the header chunk is missing or cut short."},
        {"52 49 46 46 00 00 00 06 00 00 00 01 01 E0",
         "No Standard MIDI File: the header chunk is missing or cut short."},
        {"4D 54 68 64 00 00 00 06 00 00",
         "No Standard MIDI File: the header chunk is missing or cut short."},
        {std::string(pszHead) + "4D 54 72 6B 00 00 01 00 00 FF 2F 00",
         "A chunk at byte 14 runs past the end of the file."},
        {std::string(pszHead) + "4D 54 72 6B 00 00 00 03 00 F0 05",
         "Track at byte 14: a system-exclusive event runs past the track."},
        {std::string(pszHead) + "4D 54 72 6B 00 00 00 04 FF FF FF FF",
         "Track at byte 14: an event time runs past the track or beyond four bytes."},
        {std::string(pszHead) + "4D 54 72 6B 00 00 00 03 00 40 00",
         "Track at byte 14: a data byte stands where an event should start."},
        {std::string(pszHead) + "4D 54 72 6B 00 00 00 03 00 90 40",
         "Track at byte 14: a channel message lacks its data bytes."},
        {std::string(pszHead) + "4D 54 72 6B 00 00 00 02 00 FF",
         "Track at byte 14: a meta event runs past the track."},
        {std::string(pszHead) + "4D 54 72 6B 00 00 00 02 00 F2",
         "Track at byte 14: status byte 242 does not belong in a file track."},
        {pszHead, "The header announces 1 track(s), the file holds 0."},
    };
    for (const auto& Case : Cases)
    {
        const CMidiFileContents Contents = ReadMidiFileBytes(Hex(Case.strBytes));
        EXPECT_FALSE(Contents.m_bOk) << Case.strBytes;
        EXPECT_EQ(Contents.m_strError, Case.pszError) << Case.strBytes;
    }
    // A track without its end event reads, but says so.
    const CMidiFileContents Open =
        ReadMidiFileBytes(Hex(std::string(pszHead) + "4D 54 72 6B 00 00 00 04 00 B0 07 64"));
    ASSERT_TRUE(Open.m_bOk) << Open.m_strError;
    EXPECT_FALSE(Open.m_bEndOfTrack);
}

TEST(MidiFilesTest, SaveAndLoadBytes)
{
    const quenbar::test::CTempFolder Temp("quenbar-mts-files");
    const std::filesystem::path& Dir = Temp.Path();
    const std::string strPath = (Dir / "out.syx").string();
    // The 0D 0A bytes make any line-end translation on writing or reading show up in the
    // comparison.
    const CByteBuffer Bytes = Hex("F0 7E 7F 08 00 01 F7 00 0D 0A");
    std::string strError;
    ASSERT_TRUE(SaveBytesToFile(strPath, Bytes, strError)) << strError;
    CByteBuffer Back;
    ASSERT_TRUE(LoadBytesFromFile(strPath, Back, strError)) << strError;
    EXPECT_EQ(Back, Bytes) << "bytes are written as they are, line ends included";
    // Exactly one entry in the folder after saving means no temporary file is left beside the
    // output.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(Dir),
                            std::filesystem::directory_iterator()),
              1)
        << "no temporary file remains";

    // A path inside a missing subfolder cannot be opened for writing.
    EXPECT_FALSE(SaveBytesToFile((Dir / "no" / "such.syx").string(), Bytes, strError));
    EXPECT_EQ(strError, "Error opening the file.");
    // Loading a directory fails with the same message as a file that cannot be opened.
    EXPECT_FALSE(LoadBytesFromFile(Dir.string(), Back, strError));
    EXPECT_EQ(strError, "Error opening the file.");
}
} // namespace
} // namespace quenbar::mts::test
