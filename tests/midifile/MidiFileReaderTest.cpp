/*
 * Checks ReadMidiFile against hand-built Standard MIDI Files. Described turns a track into one
 * line per event (tick, kind, bytes) plus its end tick, so each test compares a whole track at
 * once. Good files cover delta times, running status, meta, sysex and escape events, SMPTE
 * divisions, unknown chunks and MergedTrack's ordering. Bad files must be refused with their exact
 * message and no tracks, and every cut of a good file with a message starting "Byte ".
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "MidiFileBytes.h"
#include "midifile/MidiFileReader.h"

namespace quenbar::midifile::test
{
namespace
{
// "TICK KIND BYTES" for every event of a track, KIND one of channel, meta-TT,
// sysex, escape; then "end TICK".
std::vector<std::string> Described(const CMidiTrack& Track)
{
    std::vector<std::string> vstrLines;
    for (const CMidiEvent& Event : Track.m_lstEvents)
    {
        std::string strKind;
        switch (Event.m_eKind)
        {
        case EMidiEventKind::Channel:
            strKind = "channel";
            break;
        case EMidiEventKind::Meta:
            // ToHex of a one-byte vector gives the type as two digits, so type 0x03 reads
            // "meta-03".
            strKind = "meta-" + ToHex({Event.m_nMetaType});
            break;
        case EMidiEventKind::Sysex:
            strKind = "sysex";
            break;
        case EMidiEventKind::Escape:
            strKind = "escape";
            break;
        }
        // As the expectations show, Bytes gives a channel event with its status even when the file
        // used running status, a meta event only its data, and sysex and escape events the bytes
        // after their length.
        const auto Bytes = Track.Bytes(Event);
        vstrLines.push_back(std::to_string(Event.m_nTick) + " " + strKind + " " +
                            ToHex(CBytes(Bytes.begin(), Bytes.end())));
    }
    // The end-of-track event shows up in no event line; its tick appears only as m_nEndTick here.
    vstrLines.push_back("end " + std::to_string(Track.m_nEndTick));
    return vstrLines;
}

TEST(MidiFileReaderTest, OneTrackWithRunningStatusMetaAndSysex)
{
    // The deltas work out as follows. 60 is 96 ticks, and 81 40 is 1 * 128 + 64 = 192, giving 288.
    // Then 83 60 is 3 * 128 + 96 = 480, giving 768, and FF FF FF 7F is 0x0FFFFFFF. "3E 64" and "3C
    // 00" have no status byte and reuse 90 by running status.
    const CBytes Bytes = Joined({Header(0, 1, 96), TrackChunk("00 FF 51 03 07 A1 20 "
                                                              "00 C0 05 "
                                                              "00 90 3C 64 "
                                                              "60 3E 64 "
                                                              "81 40 3C 00 "
                                                              "00 F0 05 7E 7F 09 01 F7 "
                                                              "00 F7 02 F3 01 "
                                                              "83 60 80 3E 40 "
                                                              "FF FF FF 7F FF 2F 00")});
    const CMidiFileRead Read = ReadMidiFile(Bytes);
    ASSERT_TRUE(Read.m_bOk) << Read.m_strError;
    EXPECT_EQ(Read.m_File.m_nFormat, 0);
    EXPECT_EQ(Read.m_File.m_nDivision, 96);
    // With the top bit of the division clear, TicksPerQuarter is the division itself.
    EXPECT_EQ(Read.m_File.TicksPerQuarter(), 96);
    ASSERT_EQ(Read.m_File.m_lstTracks.size(), 1u);
    // The last delta is the largest four bytes hold.
    EXPECT_EQ(Described(Read.m_File.m_lstTracks[0]),
              (std::vector<std::string>{"0 meta-51 07 A1 20", "0 channel C0 05",
                                        "0 channel 90 3C 64", "96 channel 90 3E 64",
                                        "288 channel 90 3C 00", "288 sysex 7E 7F 09 01 F7",
                                        "288 escape F3 01", "768 channel 80 3E 40",
                                        "end " + std::to_string(768 + 0x0FFFFFFF)}));
}

TEST(MidiFileReaderTest, TracksOfFormatOneInSmpteFramesAroundAnUnknownChunk)
{
    // 25 frames a second, 40 ticks a frame; a chunk "XYZW" of 3 bytes is skipped.
    const CBytes Bytes =
        Joined({Header(1, 2, 0xE728), TrackChunk("00 FF 03 04 53 6F 6E 67 00 FF 2F 00"),
                Hex("58 59 5A 57 00 00 00 03 01 02 03"),
                TrackChunk("0A B1 07 64 05 91 40 50 64 40 00 00 FF 2F 00")});
    const CMidiFileRead Read = ReadMidiFile(Bytes);
    ASSERT_TRUE(Read.m_bOk) << Read.m_strError;
    EXPECT_EQ(Read.m_File.m_nFormat, 1);
    EXPECT_EQ(Read.m_File.m_nDivision, 0xE728);
    // A division in SMPTE frames has no quarter note, and TicksPerQuarter gives 0.
    EXPECT_EQ(Read.m_File.TicksPerQuarter(), 0);
    ASSERT_EQ(Read.m_File.m_lstTracks.size(), 2u);
    EXPECT_EQ(Described(Read.m_File.m_lstTracks[0]),
              (std::vector<std::string>{"0 meta-03 53 6F 6E 67", "end 0"}));
    // Delta 0A is tick 10, 05 brings it to 15, and 64 adds 100 to reach 115. "40 00" reuses status
    // 91.
    EXPECT_EQ(Described(Read.m_File.m_lstTracks[1]),
              (std::vector<std::string>{"10 channel B1 07 64", "15 channel 91 40 50",
                                        "115 channel 91 40 00", "end 115"}));

    // MergedTrack lays both tracks' events into one track by tick. Its end is 115, the later of
    // the two tracks' ends.
    const CMidiTrack Merged = MergedTrack(Read.m_File);
    EXPECT_EQ(Described(Merged),
              (std::vector<std::string>{"0 meta-03 53 6F 6E 67", "10 channel B1 07 64",
                                        "15 channel 91 40 50", "115 channel 91 40 00", "end 115"}));
}

// Meta and system-exclusive events cancel running status by the letter of the
// format; writers that keep it are common, and their files are read.
TEST(MidiFileReaderTest, RunningStatusGoesOnAfterAMetaEvent)
{
    const CBytes Bytes =
        Joined({Header(0, 1, 480), TrackChunk("00 E2 00 40 00 FF 01 01 41 10 7F 7F 00 FF 2F 00")});
    // After the text meta FF 01 01 41 and a delta of 10 (16 ticks), "7F 7F" has no status byte and
    // is read as E2 7F 7F, continuing the pitch bend's status.
    const CMidiFileRead Read = ReadMidiFile(Bytes);
    ASSERT_TRUE(Read.m_bOk) << Read.m_strError;
    EXPECT_EQ(Described(Read.m_File.m_lstTracks[0]),
              (std::vector<std::string>{"0 channel E2 00 40", "0 meta-01 41", "16 channel E2 7F 7F",
                                        "end 16"}));
}

TEST(MidiFileReaderTest, MergedTracksKeepTheTrackOrderAtEqualTicks)
{
    CMidiFile File;
    // Three tracks filled through Add rather than read from bytes, so only the merge is tested.
    File.m_lstTracks.resize(3);
    const auto Note = [](CMidiTrack& Track, std::uint64_t nTick, std::uint8_t nKey) {
        Track.Add(EMidiEventKind::Channel, nTick, CBytes{0x90, nKey, 0x40});
    };
    Note(File.m_lstTracks[0], 0, 1);
    Note(File.m_lstTracks[0], 20, 2);
    Note(File.m_lstTracks[1], 10, 3);
    Note(File.m_lstTracks[1], 20, 4);
    Note(File.m_lstTracks[2], 0, 5);
    Note(File.m_lstTracks[2], 20, 6);
    File.m_lstTracks[2].m_nEndTick = 500;
    // At tick 0 the events of tracks 0 and 2, and at tick 20 those of tracks 0, 1 and 2, come in
    // track order. The merged end is 500, the end tick set on track 2.
    EXPECT_EQ(Described(MergedTrack(File)),
              (std::vector<std::string>{"0 channel 90 01 40", "0 channel 90 05 40",
                                        "10 channel 90 03 40", "20 channel 90 02 40",
                                        "20 channel 90 04 40", "20 channel 90 06 40", "end 500"}));
}

// One input that must be refused: a label for failure messages, its bytes and the exact error
// expected.
class CBadFile
{
public:
    const char* m_pszWhat;
    CBytes m_Bytes;
    std::string m_strError;
};

// Track events start at byte 22: 14 bytes of header, 8 of the track chunk's.
TEST(MidiFileReaderTest, EveryBadFileIsRefusedAtItsByte)
{
    // The 14-byte header alone, format 0, one track, 480 ticks per quarter; several cases append
    // chunks to it.
    const CBytes Ok = Header(0, 1, 480);
    // Offsets count from the file's start. In "chunk shorter than its events" the chunk announces
    // 3 bytes, 00 90 3C at 22 to 24, so the second data byte would lie at 25, past its end. In
    // "huge sysex" the length FF FF FF 7F at 24 is 268435455, while only 7E F7 remain. In "a track
    // missing" the one track ends at 26, where the second should begin.
    const std::vector<CBadFile> vCases{
        {"empty", {}, "Byte 0: the file ends inside the header chunk."},
        {"another kind", Hex("52 49 46 46 00 00 00 06 00 00 00 01 01 E0"),
         "Byte 0: no Standard MIDI File: it does not start with \"MThd\"."},
        {"cut in the id", Hex("4D 54"), "Byte 2: the file ends inside the header chunk."},
        {"cut in the length", Hex("4D 54 68 64 00 00"),
         "Byte 4: the file ends inside the header chunk."},
        {"short header", Hex("4D 54 68 64 00 00 00 05 00 00 00 01 01"),
         "Byte 4: the header chunk holds 5 bytes; it needs 6."},
        {"header cut short", Hex("4D 54 68 64 00 00 00 06 00 00"),
         "Byte 4: the header chunk announces 6 bytes, the file holds 2 after it."},
        {"format 2", Joined({Header(2, 1, 480), TrackChunk("00 FF 2F 00")}),
         "Byte 8: format 2 (independent patterns) is not read; formats 0 and 1 are."},
        {"format 7", Joined({Header(7, 1, 480), TrackChunk("00 FF 2F 00")}),
         "Byte 8: format 7 is unknown; formats 0 and 1 are read."},
        {"no track", Header(1, 0, 480), "Byte 10: the header announces no track."},
        {"format 0 of two tracks",
         Joined({Header(0, 2, 480), TrackChunk("00 FF 2F 00"), TrackChunk("00 FF 2F 00")}),
         "Byte 10: a file of format 0 holds one track, the header announces 2."},
        {"division 0", Joined({Header(0, 1, 0), TrackChunk("00 FF 2F 00")}),
         "Byte 12: a division of 0 ticks per quarter note."},
        {"23 frames", Joined({Header(0, 1, 0xE928), TrackChunk("00 FF 2F 00")}),
         "Byte 12: a division in SMPTE frames of 23 a second; 24, 25, 29 or 30 are known."},
        {"0 ticks a frame", Joined({Header(0, 1, 0xE200), TrackChunk("00 FF 2F 00")}),
         "Byte 13: a division of 0 ticks a frame."},
        {"no track chunk", Ok,
         "Byte 14: the file ends after 0 of the 1 tracks the header announces."},
        {"a track missing", Joined({Header(1, 2, 480), TrackChunk("00 FF 2F 00")}),
         "Byte 26: the file ends after 1 of the 2 tracks the header announces."},
        {"a track too many", Joined({Ok, TrackChunk("00 FF 2F 00"), TrackChunk("00 FF 2F 00")}),
         "Byte 26: a track chunk beyond the 1 the header announces."},
        {"bytes after the last chunk", Joined({Ok, TrackChunk("00 FF 2F 00"), Hex("00 00 00")}),
         "Byte 26: the file ends inside a chunk header."},
        {"chunk longer than the file", Joined({Ok, Hex("4D 54 72 6B 00 00 01 00 00 FF 2F 00")}),
         "Byte 18: the chunk announces 256 bytes, the file holds 4 after its header."},
        {"unknown chunk longer than the file",
         Joined({Ok, TrackChunk("00 FF 2F 00"), Hex("58 59 5A 57 FF FF FF FF 00")}),
         "Byte 30: the chunk announces 4294967295 bytes, the file holds 1 after its header."},
        {"chunk shorter than its events",
         Joined({Ok, Hex("4D 54 72 6B 00 00 00 03 00 90 3C 64 "
                         "00 FF 2F 00")}),
         "Byte 25: the track chunk ends inside a channel message."},
        {"time of five bytes", Joined({Ok, TrackChunk("80 80 80 80 00 FF 2F 00")}),
         "Byte 22: a variable-length number runs over four bytes."},
        {"time cut short", Joined({Ok, TrackChunk("00 90 3C 64 81")}),
         "Byte 27: the track chunk ends inside a variable-length number."},
        {"time without event", Joined({Ok, TrackChunk("00 90 3C 64 00")}),
         "Byte 27: the track chunk ends after an event time, without its event."},
        {"data without status", Joined({Ok, TrackChunk("00 3C 64 00 FF 2F 00")}),
         "Byte 23: data byte 0x3C where an event starts, with no running status before it."},
        {"status for data", Joined({Ok, TrackChunk("00 90 3C 90 00 FF 2F 00")}),
         "Byte 25: status byte 0x90 inside a channel message, where a data byte belongs."},
        {"channel message cut short", Joined({Ok, TrackChunk("00 C0")}),
         "Byte 24: the track chunk ends inside a channel message."},
        {"system common status", Joined({Ok, TrackChunk("00 F2 00 00 00 FF 2F 00")}),
         "Byte 23: status byte 0xF2 is no event of a MIDI file track."},
        {"real-time status", Joined({Ok, TrackChunk("00 F8 00 FF 2F 00")}),
         "Byte 23: status byte 0xF8 is no event of a MIDI file track."},
        {"meta cut after FF", Joined({Ok, TrackChunk("00 FF")}),
         "Byte 24: the track chunk ends inside a meta event."},
        {"meta type 0x80", Joined({Ok, TrackChunk("00 FF 80 00 00 FF 2F 00")}),
         "Byte 24: meta event type 0x80; types stay below 0x80."},
        {"meta longer than its chunk", Joined({Ok, TrackChunk("00 FF 01 10 41")}),
         "Byte 25: a meta event announces 16 bytes, its track chunk holds 1 more."},
        {"meta length cut short", Joined({Ok, TrackChunk("00 FF 01 81")}),
         "Byte 26: the track chunk ends inside a variable-length number."},
        {"huge sysex", Joined({Ok, TrackChunk("00 F0 FF FF FF 7F 7E F7")}),
         "Byte 24: a system-exclusive event announces 268435455 bytes, its track chunk holds 2 "
         "more."},
        {"escape longer than its chunk", Joined({Ok, TrackChunk("00 F7 05 7E F7")}),
         "Byte 24: a system-exclusive event announces 5 bytes, its track chunk holds 2 more."},
        {"no end of track", Joined({Ok, TrackChunk("00 90 3C 64")}),
         "Byte 26: the track chunk ends without an end-of-track event."},
        {"events after the end", Joined({Ok, TrackChunk("00 FF 2F 00 00 90 3C 64")}),
         "Byte 26: 4 byte(s) follow the end-of-track event inside the track chunk."},
    };
    for (const CBadFile& Case : vCases)
    {
        const CMidiFileRead Read = ReadMidiFile(Case.m_Bytes);
        EXPECT_FALSE(Read.m_bOk) << Case.m_pszWhat;
        // The whole message is compared, byte offset included.
        EXPECT_EQ(Read.m_strError, Case.m_strError) << Case.m_pszWhat;
        // A refused file returns no tracks, not even those read before the failure.
        EXPECT_TRUE(Read.m_File.m_lstTracks.empty()) << Case.m_pszWhat;
    }
}

// Every prefix of a good file is refused, never read past its end.
TEST(MidiFileReaderTest, EveryCutOfAGoodFileIsRefused)
{
    // Two tracks holding tempo, sysex, running status and end events, so the cuts land inside
    // every kind of field.
    const CBytes Bytes = Joined({Header(1, 2, 96), TrackChunk("00 FF 51 03 07 A1 20 00 FF 2F 00"),
                                 TrackChunk("00 F0 03 7E 01 F7 00 90 3C 64 60 3C 00 00 FF 2F 00")});
    // The uncut file must read, so each failure below comes from the cut alone.
    ASSERT_TRUE(ReadMidiFile(Bytes).m_bOk);
    // nCut runs from 0, the empty file, up to one byte short of the whole.
    for (std::size_t nCut = 0; nCut < Bytes.size(); ++nCut)
    {
        const CBytes Cut(Bytes.begin(), Bytes.begin() + static_cast<std::ptrdiff_t>(nCut));
        const CMidiFileRead Read = ReadMidiFile(Cut);
        EXPECT_FALSE(Read.m_bOk) << nCut;
        // rfind from position 0 only matches the prefix, so this checks that every refusal names a
        // byte offset.
        EXPECT_EQ(Read.m_strError.rfind("Byte ", 0), 0u) << Read.m_strError;
    }
}

TEST(MidiFileReaderTest, AFileBeyondTheLimitIsRefusedUnread)
{
    CBytes Bytes = Joined({Header(0, 1, 480), TrackChunk("00 FF 2F 00")});
    // Pads the valid 26-byte file with zero bytes up to one byte past MAX_MIDI_FILE_BYTES.
    Bytes.resize(MAX_MIDI_FILE_BYTES + 1);
    // The expected error is the size limit's, not one about the zero bytes after the track chunk,
    // so the length is refused before those bytes are parsed.
    EXPECT_EQ(ReadMidiFile(Bytes).m_strError,
              "Byte 16777216: the file goes on beyond 16 MB, more than a MIDI file is read to.");
}
} // namespace
} // namespace quenbar::midifile::test
