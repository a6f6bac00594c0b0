#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "MidiFileBytes.h"
#include "midifile/MidiFileReader.h"
#include "retune/CRetuneEngine.h"
#include "retune/MidiFileRetuning.h"

namespace quenbar::midifile::test
{
namespace
{
using retune::CRetuneSettings;
using retune::ERetuneMethod;

// 19 equal steps to the octave with key 60 at 261.6255653 Hz on channel 1.
CChannelTables NineteenOnChannel1()
{
    CChannelTables Tables;
    for (int nKey = 0; nKey < SYNTH_NOTE_COUNT; ++nKey)
        Tables.m_vTables[1][static_cast<std::size_t>(nKey)] =
            261.6255653 * std::exp2((nKey - 60) / 19.0);
    return Tables;
}

// "TICK BYTES", system-exclusive events with their F0, meta events as "FF TYPE DATA".
std::vector<std::string> Lines(const CMidiTrack& Track)
{
    std::vector<std::string> vstrLines;
    for (const CMidiEvent& Event : Track.m_lstEvents)
    {
        const auto Bytes = Track.Bytes(Event);
        CBytes Shown(Bytes.begin(), Bytes.end());
        if (Event.m_eKind == EMidiEventKind::Sysex)
            Shown.insert(Shown.begin(), 0xF0);
        else if (Event.m_eKind == EMidiEventKind::Meta)
            Shown.insert(Shown.begin(), {0xFF, Event.m_nMetaType});
        vstrLines.push_back(std::to_string(Event.m_nTick) + " " + ToHex(Shown));
    }
    return vstrLines;
}

// What the retuner itself writes to start and to stop when no note sounds.
class CEngineLines : public retune::IMidiSink
{
public:
    void Write(const std::uint8_t* pBytes, std::size_t nSize) override
    {
        m_vstrLines.push_back(std::to_string(m_nTick) + " " +
                              ToHex(CBytes(pBytes, pBytes + nSize)));
    }
    std::uint64_t m_nTick = 0;
    std::vector<std::string> m_vstrLines;
};

std::vector<std::string> StartLines(const CRetuneSettings& Settings)
{
    retune::CRetuneEngine Engine(Settings);
    CEngineLines Sink;
    Engine.Start(Sink);
    return Sink.m_vstrLines;
}

std::vector<std::string> StopLines(const CRetuneSettings& Settings, std::uint64_t nTick)
{
    retune::CRetuneEngine Engine(Settings);
    CEngineLines Sink;
    Engine.Start(Sink);
    Sink.m_vstrLines.clear();
    Sink.m_nTick = nTick;
    Engine.Stop(Sink);
    return Sink.m_vstrLines;
}

// Two tracks: names, tempo, a reset of the synthesizer and a tempo change in
// the first; in the second, on channel 1, key 62 from tick 0 to 480 (its end a
// note-on of velocity 0 in running status), then key 60 to tick 960.
CMidiFile Song()
{
    const CMidiFileRead Read = ReadMidiFile(
        Joined({Header(1, 2, 480),
                TrackChunk("00 FF 03 04 53 6F 6E 67 00 FF 51 03 07 A1 20 "
                           "00 F0 05 7E 7F 09 01 F7 83 60 FF 51 03 0F 42 40 00 FF 2F 00"),
                TrackChunk("00 90 3E 64 83 60 3E 00 00 3C 50 83 60 80 3C 40 00 FF 2F 00")}));
    EXPECT_TRUE(Read.m_bOk) << Read.m_strError;
    return Read.m_File;
}

class CSongCase
{
public:
    const char* m_pszMethod;
    CRetuneSettings m_Settings;
    /// The notes as they come out, from tick 0 to the end of the song.
    std::vector<std::string> m_vstrNotes;
};

CRetuneSettings Method(ERetuneMethod eMethod)
{
    CRetuneSettings Settings;
    Settings.m_eMethod = eMethod;
    return Settings;
}

// 19-equal key 62 is 126.316 cents above key 60: key 61 bent +26.316 cents,
// 8192 + 45 = 8237 (2D 40) at +-48 semitones, 8192 + 1078 = 9270 (36 48) at
// +-2, or key 61 retuned by 0.26316 * 16384 = 4312 (21 58) steps. Key 60 is
// 12-equal key 60 itself. The second note takes the channel released longest
// ago, not the one just freed.
TEST(MidiFileRetuningTest, ASongOfTwoTracksPlaysInTheListsTuning)
{
    const std::vector<CSongCase> vCases{
        {"mpe",
         Method(ERetuneMethod::Mpe),
         {"0 E1 2D 40", "0 91 3D 64", "480 FF 51 0F 42 40", "480 81 3D 40", "480 E2 00 40",
          "480 92 3C 50", "960 82 3C 40"}},
        {"bend",
         Method(ERetuneMethod::ChannelBend),
         {"0 E0 36 48", "0 90 3D 64", "480 FF 51 0F 42 40", "480 80 3D 40", "480 E1 00 40",
          "480 91 3C 50", "960 81 3C 40"}},
        {"mts",
         Method(ERetuneMethod::MtsJustInTime),
         {"0 F0 7F 7F 08 02 00 01 3D 3D 21 58 F7", "0 90 3D 64", "480 FF 51 0F 42 40",
          "480 80 3D 40", "480 F0 7F 7F 08 02 00 01 3C 3C 00 00 F7", "480 90 3C 50",
          "960 80 3C 40"}},
    };
    for (const CSongCase& Case : vCases)
    {
        const retune::CMidiFileRetuning Retuned =
            retune::RetuneMidiFile(Song(), Case.m_Settings, NineteenOnChannel1());
        EXPECT_EQ(Retuned.m_File.m_nFormat, 0) << Case.m_pszMethod;
        EXPECT_EQ(Retuned.m_File.m_nDivision, 480) << Case.m_pszMethod;
        ASSERT_EQ(Retuned.m_File.m_lstTracks.size(), 1u) << Case.m_pszMethod;
        EXPECT_EQ(Retuned.m_nNotes, 2u) << Case.m_pszMethod;
        EXPECT_EQ(Retuned.m_nOutOfReach, 0u) << Case.m_pszMethod;

        // The song's events at tick 0 before its first note, then the set-up.
        std::vector<std::string> vstrExpected{"0 FF 03 53 6F 6E 67", "0 FF 51 07 A1 20",
                                              "0 F0 7E 7F 09 01 F7"};
        const std::vector<std::string> vstrStart = StartLines(Case.m_Settings);
        vstrExpected.insert(vstrExpected.end(), vstrStart.begin(), vstrStart.end());
        vstrExpected.insert(vstrExpected.end(), Case.m_vstrNotes.begin(), Case.m_vstrNotes.end());
        const std::vector<std::string> vstrStop = StopLines(Case.m_Settings, 960);
        vstrExpected.insert(vstrExpected.end(), vstrStop.begin(), vstrStop.end());
        EXPECT_EQ(Lines(Retuned.m_File.m_lstTracks[0]), vstrExpected) << Case.m_pszMethod;
        EXPECT_EQ(Retuned.m_File.m_lstTracks[0].m_nEndTick, 960u) << Case.m_pszMethod;
    }
    // The set-up is there at all: an MPE zone of 15 members.
    EXPECT_EQ(StartLines(Method(ERetuneMethod::Mpe)).at(2), "0 B0 06 0F");
}

// A note still held when the song ends is ended there, its bend centred.
TEST(MidiFileRetuningTest, NotesHeldAtTheEndAreEndedAtTheEndOfTheSong)
{
    const CMidiFileRead Read = ReadMidiFile(Joined(
        {Header(0, 1, 96), TrackChunk("10 B0 07 50 10 90 3E 64 20 A0 3E 30 83 00 FF 2F 00")}));
    ASSERT_TRUE(Read.m_bOk) << Read.m_strError;
    const CRetuneSettings Settings = Method(ERetuneMethod::ChannelBend);
    const retune::CMidiFileRetuning Retuned =
        retune::RetuneMidiFile(Read.m_File, Settings, NineteenOnChannel1());
    const std::vector<std::string> vstrLines = Lines(Retuned.m_File.m_lstTracks[0]);
    const std::size_t nStart = StartLines(Settings).size();
    ASSERT_GE(vstrLines.size(), nStart + 5);
    // The volume goes on (to every channel the notes may take or to its own),
    // the note starts at 32, its pressure at 64, and it ends at 448.
    EXPECT_EQ(std::count(vstrLines.begin(), vstrLines.end(), "32 90 3D 64"), 1);
    EXPECT_EQ(std::count(vstrLines.begin(), vstrLines.end(), "64 A0 3D 30"), 1);
    EXPECT_EQ(std::count(vstrLines.begin(), vstrLines.end(), "448 80 3D 40"), 1);
    EXPECT_NE(std::find_if(vstrLines.begin(), vstrLines.end(),
                           [](const std::string& strLine)
                           { return strLine.find("16 B0 07 50") == 0; }),
              vstrLines.end());
    EXPECT_EQ(vstrLines.back(), StopLines(Settings, 448).back());
    EXPECT_EQ(Retuned.m_File.m_lstTracks[0].m_nEndTick, 448u);
}

TEST(MidiFileRetuningTest, AKeyTheListLeavesSilentSendsNothing)
{
    CChannelTables Tables = NineteenOnChannel1();
    Tables.m_vTables[1][62] = std::nan("");
    const retune::CMidiFileRetuning Retuned =
        retune::RetuneMidiFile(Song(), Method(ERetuneMethod::Mpe), Tables);
    EXPECT_EQ(Retuned.m_nNotes, 1u);
    for (const std::string& strLine : Lines(Retuned.m_File.m_lstTracks[0]))
        EXPECT_EQ(strLine.find(" 3D "), std::string::npos) << strLine;
}
} // namespace
} // namespace quenbar::midifile::test
