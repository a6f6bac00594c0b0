// quenbar-tool retune LIST SONG.mid -o OUT.mid: the real binary on the
// fixtures in tests/data/midifile, its exit status, messages and output.

#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "../tools/ToolRunner.h"
#include "FileBytes.h"
#include "MidiFileBytes.h"
#include "midifile/MidiFileReader.h"

namespace quenbar::midifile::test
{
namespace
{
using tool::test::CScratchDir;
using tool::test::CToolRun;
using tool::test::DataPath;
using tool::test::ReadBytes;
using tool::test::RunTool;

// Reads a written file from disk and parses it, failing the test if it does not parse; on failure
// the returned file is whatever the reader left in m_File.
CMidiFile ReadBack(const std::string& strPath)
{
    const std::string strBytes = ReadBytes(strPath);
    const CMidiFileRead Read = ReadMidiFile(CBytes(strBytes.begin(), strBytes.end()));
    // EXPECT rather than ASSERT, since ASSERT cannot be used in a function that returns a value.
    EXPECT_TRUE(Read.m_bOk) << strPath << ": " << Read.m_strError;
    return Read.m_File;
}

TEST(ToolRetuneFileTest, ASongIsRetunedForEachMethod)
{
    CScratchDir Scratch;
    // Each method writes its own output file into the same scratch folder, which the final count
    // relies on.
    for (const char* pszMethod : {"mpe", "bend", "mts"})
    {
        const std::string strOut = Scratch.Path(std::string(pszMethod) + ".mid");
        const CToolRun Run =
            RunTool({"retune", DataPath("midifile/nineteen-equal.tun"),
                     DataPath("midifile/song.mid"), "-o", strOut, "--method", pszMethod});
        EXPECT_EQ(Run.m_nExit, 0) << pszMethod << ": " << Run.m_strErr;
        EXPECT_EQ(Run.m_strErr, "") << pszMethod;
        // rfind with position 0 only matches at the start, so this checks that stdout begins with
        // the path and the count of 7 retuned notes; the method's name after "by " is not checked.
        EXPECT_EQ(Run.m_strOut.rfind(strOut + ": 7 note(s) retuned by ", 0), 0u) << Run.m_strOut;
        const CMidiFile File = ReadBack(strOut);
        EXPECT_EQ(File.m_nFormat, 0) << pszMethod;
        EXPECT_EQ(File.m_nDivision, 96) << pszMethod;
        ASSERT_EQ(File.m_lstTracks.size(), 1u) << pszMethod;
        // The song's format, division, single track and end tick must survive retuning whatever
        // method is used.
        EXPECT_EQ(File.m_lstTracks[0].m_nEndTick, 576u) << pszMethod;
    }
    // Nothing but the outputs is left in the folder.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(Scratch.m_Path),
                            std::filesystem::directory_iterator()),
              3);
}

// A key the method cannot reach is reported, not bent wrong: key 127 of 5
// equal steps to the octave from middle C lies far above MIDI key 127.
TEST(ToolRetuneFileTest, NotesOutOfReachAreReported)
{
    // The list and the song are both made here, so the test needs no fixture.
    CScratchDir Scratch;
    const std::string strList = Scratch.Path("five.tun");
    // Runs the tool's own "new equal 5" command to make the tuning list of five equal steps.
    ASSERT_EQ(RunTool({"new", "equal", "5", "-o", strList}).m_nExit, 0);
    const std::string strSong = Scratch.Path("high.mid");
    // Two note-ons at tick 0, keys 0x3C (60) and 0x7F (127), the second by running status, then
    // their note-offs 0x60 = 96 ticks later.
    const CBytes Song = Joined(
        {Header(0, 1, 96), TrackChunk("00 90 3C 64 00 7F 64 60 80 3C 40 00 7F 40 00 FF 2F 00")});
    ASSERT_TRUE(quenbar::test::WriteFileBytes(strSong, std::string(Song.begin(), Song.end())));
    const std::string strOut = Scratch.Path("out.mid");
    const CToolRun Run = RunTool({"retune", strList, strSong, "-o", strOut, "--method", "bend"});
    EXPECT_EQ(Run.m_nExit, 0) << Run.m_strErr;
    // Exit 0 with only a note: the unreachable note is dropped, and the run still succeeds.
    EXPECT_EQ(Run.m_strErr, "note: 1 note(s) out of reach of the method were left out (the "
                            "last: channel 1, key 127)\n");
    const CMidiFile File = ReadBack(strOut);
    int nNoteOns = 0;
    // Counts channel events whose status has high nibble 0x90; the bool adds as 0 or 1. Only the
    // note-on for key 60 may remain.
    for (const CMidiEvent& Event : File.m_lstTracks.at(0).m_lstEvents)
        nNoteOns += Event.m_eKind == EMidiEventKind::Channel &&
                    (File.m_lstTracks[0].Bytes(Event)[0] & 0xF0) == 0x90;
    EXPECT_EQ(nNoteOns, 1);
}

// One tool run that must fail with the given exit status and message, writing nothing.
class CBadRun
{
public:
    const char* m_pszWhat;
    // Arguments after "retune", which the loop adds in front.
    std::vector<std::string> m_vstrArgs;
    int m_nExit;
    /// The message after the path of the file it is about.
    std::string m_strError;
};

// Nothing is written when the song or the output fails, and an output that
// was there before stays as it was.
TEST(ToolRetuneFileTest, ABadSongOrOutputWritesNothing)
{
    // The folder starts empty, and every failing case must leave it empty.
    CScratchDir Scratch;
    const std::string strList = DataPath("midifile/just-two-channels.msf");
    const std::string strSong = DataPath("midifile/song.mid");
    const std::string strOut = Scratch.Path("out.mid");
    // Its folder "no" is never made, so opening this output fails.
    const std::string strMissingFolder = Scratch.Path("no/out.mid");
    // The "no MIDI file" case passes the tuning list as the song, so the reader meets a file
    // without the MIDI header.
    const std::vector<CBadRun> vCases{
        {"cut short",
         {strList, DataPath("midifile/cut-short.mid"), "-o", strOut},
         1,
         DataPath("midifile/cut-short.mid") +
             ": Byte 137: the chunk announces 27 bytes, the file holds 18 after its header."},
        {"track length short",
         {strList, DataPath("midifile/track-length-short.mid"), "-o", strOut},
         1,
         DataPath("midifile/track-length-short.mid") +
             ": Byte 28: the track chunk ends inside a channel message."},
        {"no MIDI file",
         {strList, strList, "-o", strOut},
         1,
         strList + ": Byte 0: no Standard MIDI File: it does not start with \"MThd\"."},
        {"no song",
         {strList, Scratch.Path("none.mid"), "-o", strOut},
         1,
         Scratch.Path("none.mid") + ": Error opening the file."},
        {"no folder for the output",
         {strList, strSong, "-o", strMissingFolder},
         1,
         strMissingFolder + ": Error opening the file."},
    };
    for (const CBadRun& Case : vCases)
    {
        std::vector<std::string> vstrArgs{"retune"};
        vstrArgs.insert(vstrArgs.end(), Case.m_vstrArgs.begin(), Case.m_vstrArgs.end());
        const CToolRun Run = RunTool(vstrArgs);
        EXPECT_EQ(Run.m_nExit, Case.m_nExit) << Case.m_pszWhat;
        // The whole of stderr is the one message and a newline, so any extra output also fails the
        // case.
        EXPECT_EQ(Run.m_strErr, Case.m_strError + "\n") << Case.m_pszWhat;
        EXPECT_EQ(Run.m_strOut, "") << Case.m_pszWhat;
        // Checked after every case, so a leftover or partly written output from any failure is
        // caught at once.
        EXPECT_TRUE(std::filesystem::is_empty(Scratch.m_Path)) << Case.m_pszWhat;
    }

    // An output file that exists before the run, to check that a failing run does not overwrite or
    // truncate it.
    ASSERT_TRUE(quenbar::test::WriteFileBytes(strOut, "before"));
    const CToolRun Run =
        RunTool({"retune", strList, DataPath("midifile/cut-short.mid"), "-o", strOut});
    EXPECT_EQ(Run.m_nExit, 1);
    // Content unchanged, and the count of one entry shows no stray file was left next to it.
    EXPECT_EQ(ReadBytes(strOut), "before");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(Scratch.m_Path),
                            std::filesystem::directory_iterator()),
              1);
}

TEST(ToolRetuneFileTest, AnIncompleteFileCommandIsAUsageError)
{
    CScratchDir Scratch;
    const std::string strList = DataPath("midifile/nineteen-equal.tun");
    const std::string strSong = DataPath("midifile/song.mid");
    // Cases: no "-o" output; no song; the "--in" option with a file command; and a channel range
    // whose start lies above its end.
    const std::vector<std::vector<std::string>> vCases{
        {"retune", strList, strSong},
        {"retune", strList, "-o", Scratch.Path("out.mid")},
        {"retune", strList, strSong, "-o", Scratch.Path("out.mid"), "--in", "1"},
        {"retune", strList, strSong, "-o", Scratch.Path("out.mid"), "--method", "bend",
         "--channels", "9-3"},
    };
    for (const std::vector<std::string>& vstrArgs : vCases)
    {
        const CToolRun Run = RunTool(vstrArgs);
        // The last argument labels the case in failure messages.
        EXPECT_EQ(Run.m_nExit, 2) << vstrArgs.back();
        // Exit 2 and the "quenbar-tool: " prefix set usage errors apart from the exit 1 of a bad
        // file.
        EXPECT_EQ(Run.m_strErr.rfind("quenbar-tool: ", 0), 0u) << Run.m_strErr;
        EXPECT_TRUE(std::filesystem::is_empty(Scratch.m_Path)) << vstrArgs.back();
    }
}
} // namespace
} // namespace quenbar::midifile::test
