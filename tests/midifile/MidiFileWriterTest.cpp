/*
 * Checks that the MIDI file writer turns a parsed CMidiFile back into bytes. Each round-trip case
 * is read with ReadMidiFile, written with WriteMidiFile and read again, and the second read must
 * match the first in format, division and every line that Events builds. Hand-built files check
 * where a track's end lands. Files the writer must refuse check the exact message and that the
 * caller's buffer comes back untouched.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "MidiFileBytes.h"
#include "midifile/MidiFileReader.h"
#include "midifile/MidiFileWriter.h"

namespace quenbar::midifile::test
{
namespace
{
// Writes the file, failing the test with the writer's message if WriteMidiFile refuses; the bytes
// are returned either way, so a refused write yields whatever the buffer held.
CBytes Written(const CMidiFile& File)
{
    CBytes Bytes;
    std::string strError;
    EXPECT_TRUE(WriteMidiFile(File, Bytes, strError)) << strError;
    return Bytes;
}

// Flattens a file into comparable text, one line per event as "tick kind metatype bytes", then an
// "end" line per track, so two reads compare equal only when ticks, kinds, meta types, payloads,
// end ticks and track boundaries all agree.
std::vector<std::string> Events(const CMidiFile& File)
{
    std::vector<std::string> vstrLines;
    for (const CMidiTrack& Track : File.m_lstTracks)
    {
        for (const CMidiEvent& Event : Track.m_lstEvents)
        {
            // Track.Bytes gives the event's payload; it is copied into a CBytes because ToHex
            // takes one.
            const auto Bytes = Track.Bytes(Event);
            vstrLines.push_back(std::to_string(Event.m_nTick) + " " +
                                std::to_string(static_cast<int>(Event.m_eKind)) + " " +
                                ToHex({Event.m_nMetaType}) + " " +
                                ToHex(CBytes(Bytes.begin(), Bytes.end())));
        }
        // The end tick gets its own line because the writer may move it (see the end-of-track
        // test), and a change there would otherwise go unseen.
        vstrLines.push_back("end " + std::to_string(Track.m_nEndTick));
    }
    return vstrLines;
}

class CRoundTrip
{
public:
    // Label shown in every failure message of the case.
    const char* m_pszWhat;
    CBytes m_In;
    /// The bytes written back; the same as m_In where empty.
    CBytes m_Out;
};

// Read, written back, read again: the same events at the same ticks, and the
// bytes the writer is meant to make (running status where the status repeats
// between channel messages, spelled out again after meta and system-exclusive
// events, every number in its shortest form).
TEST(MidiFileWriterTest, FilesReadAndWrittenBackKeepEveryEvent)
{
    // In the third case "80 00" is a two-byte delta of 0 and comes back as "00"; the repeated 90
    // status is dropped; and the bare "3C 40" after the meta event comes back with 90 spelled out.
    // The fourth case drops a chunk of one data byte that is not a track.
    const std::vector<CRoundTrip> vCases{
        {"format 0, running status, velocity 0, sysex and escape",
         Joined({Header(0, 1, 96), TrackChunk("00 FF 51 03 07 A1 20 00 C0 05 00 90 3C 64 60 3E 64 "
                                              "81 40 3C 00 00 F0 05 7E 7F 09 01 F7 00 F7 02 F3 01 "
                                              "83 60 80 3E 40 00 FF 2F 00")}),
         {}},
        {"format 1 in SMPTE frames",
         Joined({Header(1, 3, 0xE250),
                 TrackChunk("00 FF 51 03 0F 42 40 8F 00 FF 51 03 07 A1 20 "
                            "00 FF 2F 00"),
                 TrackChunk("00 FF 03 02 41 42 00 B0 07 64 0A 90 40 50 0A 40 00 00 FF 2F 00"),
                 TrackChunk("81 00 FF 2F 00")}),
         {}},
        {"status repeated and long numbers made short",
         Joined({Header(0, 1, 480), TrackChunk("80 00 90 3C 64 00 90 3C 00 00 FF 01 01 41 "
                                               "00 3C 40 00 FF 2F 00")}),
         Joined({Header(0, 1, 480), TrackChunk("00 90 3C 64 00 3C 00 00 FF 01 01 41 "
                                               "00 90 3C 40 00 FF 2F 00")})},
        {"an unknown chunk is left out",
         Joined({Header(1, 1, 480), Hex("58 59 5A 57 00 00 00 01 00"),
                 TrackChunk("00 E0 00 40 00 FF 2F 00")}),
         Joined({Header(1, 1, 480), TrackChunk("00 E0 00 40 00 FF 2F 00")})},
    };
    // Where m_Out is empty the input is already what the writer makes, so the bytes must come back
    // unchanged.
    for (const CRoundTrip& Case : vCases)
    {
        // ASSERT stops this case at once: writing a file that failed to read would only add noise.
        const CMidiFileRead First = ReadMidiFile(Case.m_In);
        ASSERT_TRUE(First.m_bOk) << Case.m_pszWhat << ": " << First.m_strError;
        const CBytes Bytes = Written(First.m_File);
        EXPECT_EQ(ToHex(Bytes), ToHex(Case.m_Out.empty() ? Case.m_In : Case.m_Out))
            << Case.m_pszWhat;
        // Reading the output again proves it is a valid file, not just the expected hex.
        const CMidiFileRead Second = ReadMidiFile(Bytes);
        ASSERT_TRUE(Second.m_bOk) << Case.m_pszWhat << ": " << Second.m_strError;
        EXPECT_EQ(Second.m_File.m_nFormat, First.m_File.m_nFormat) << Case.m_pszWhat;
        EXPECT_EQ(Second.m_File.m_nDivision, First.m_File.m_nDivision) << Case.m_pszWhat;
        // Events compares the whole event lists, so a dropped, doubled or moved event fails here
        // even if the hex check passed.
        EXPECT_EQ(Events(Second.m_File), Events(First.m_File)) << Case.m_pszWhat;
    }
}

// An end-of-track event among the events is written once, as the track's end.
TEST(MidiFileWriterTest, ATrackEndsNoEarlierThanItsLastEvent)
{
    // Division is left at its default, which the expected header shows as 480.
    CMidiFile File;
    File.m_nFormat = 0;
    File.m_lstTracks.resize(1);
    File.m_lstTracks[0].Add(EMidiEventKind::Channel, 200, CBytes{0xC3, 0x10});
    // An end-of-track meta event at tick 300 sits among the events, later than both the channel
    // event and m_nEndTick.
    File.m_lstTracks[0].Add(EMidiEventKind::Meta, 300, CBytes{}, 0x2F);
    // Set below the last event on purpose: the expected bytes put the end at tick 300, not 100.
    File.m_lstTracks[0].m_nEndTick = 100;
    // Traced: "81 48" is the delta 1*128+72 = 200 before C3 10, then "64" is the delta 100 to tick
    // 300, where the single FF 2F 00 is written.
    EXPECT_EQ(ToHex(Written(File)),
              ToHex(Joined({Header(0, 1, 480), TrackChunk("81 48 C3 10 64 FF 2F 00")})));
}

TEST(MidiFileWriterTest, WhatNoFileCanHoldIsRefused)
{
    // Builds a one-track file with a note-on and a note-off at the given ticks; format and
    // division stay at their defaults, shown by the last check as 1 and 480.
    const auto OneTrack = [](std::uint64_t nFirst, std::uint64_t nSecond)
    {
        CMidiFile File;
        File.m_lstTracks.resize(1);
        File.m_lstTracks[0].Add(EMidiEventKind::Channel, nFirst, CBytes{0x90, 0x3C, 0x40});
        File.m_lstTracks[0].Add(EMidiEventKind::Channel, nSecond, CBytes{0x80, 0x3C, 0x40});
        return File;
    };
    CMidiFile TwoInFormat0 = OneTrack(0, 1);
    TwoInFormat0.m_nFormat = 0;
    // A second copy of the track makes two tracks in a format 0 file.
    TwoInFormat0.m_lstTracks.push_back(TwoInFormat0.m_lstTracks[0]);
    CMidiFile Broken = OneTrack(0, 1);
    // A note-on of only two bytes, missing its velocity.
    Broken.m_lstTracks[0].Add(EMidiEventKind::Channel, 2, CBytes{0x90, 0x3C});
    CMidiFile Format2 = OneTrack(0, 1);
    Format2.m_nFormat = 2;

    // 0x10000000 is one past the largest delta a four-byte variable-length number can hold. A
    // default CMidiFile has no tracks, and the message shows its default format is 1.
    const std::vector<std::pair<CMidiFile, std::string>> vCases{
        {OneTrack(10, 9), "Track 1: an event at tick 9 comes after one at tick 10."},
        {OneTrack(0, 0x10000000),
         "Track 1: the 268435456 ticks before tick 268435456 are more than one delta time holds."},
        {TwoInFormat0, "A file of format 0 cannot hold 2 track(s)."},
        {CMidiFile(), "A file of format 1 cannot hold 0 track(s)."},
        {Format2, "Only formats 0 and 1 are written."},
        {Broken, "Track 1: a channel message of 2 bytes is not whole."},
    };
    for (const auto& [File, strError] : vCases)
    {
        // The buffer is preset so the last check can prove a refused write leaves it as it was,
        // not cleared or half-filled.
        CBytes Bytes{1, 2, 3};
        std::string strMessage;
        EXPECT_FALSE(WriteMidiFile(File, Bytes, strMessage));
        EXPECT_EQ(strMessage, strError);
        EXPECT_EQ(Bytes, (CBytes{1, 2, 3})) << strError;
    }
    // The longest gap a delta time holds is written.
    EXPECT_EQ(ToHex(Written(OneTrack(0, 0x0FFFFFFF))),
              ToHex(Joined({Header(1, 1, 480),
                            TrackChunk("00 90 3C 40 FF FF FF 7F 80 3C 40 00 FF 2F 00")})));
}
} // namespace
} // namespace quenbar::midifile::test
