// "quenbar-tool mts" without a MIDI system: the files it writes, its notes,
// its refusals. Live sending is tested against a real JACK server in tests/e2e_jack.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include <unistd.h>

#include "ToolRunner.h"
#include "mts/CTuningPlan.h"
#include "mts/MidiFiles.h"
#include "mts/MtsDecoder.h"
#include "scala/ScalaImport.h"
#include "tunfile/CScaleCollection.h"

namespace quenbar::tool::test
{
namespace
{
// Returns the file's bytes as a vector, the type the MTS encoders and decoder use.
std::vector<std::uint8_t> FileBytes(const std::string& strPath)
{
    const std::string strBytes = ReadBytes(strPath);
    return {strBytes.begin(), strBytes.end()};
}

// The scales of tools/two.msf and scala/meantone.scl, read by the core.
std::list<CScaleDataset> TwoAndMeantone()
{
    CScaleCollection Collection;
    EXPECT_EQ(Collection.ReadFromFile(DataPath("tools/two.msf")), 2);
    CScaleDataset Meantone;
    EXPECT_EQ(ImportScalaFile(DataPath("scala/meantone.scl"), Meantone), 1);
    // Meantone comes after two.msf's two scales, the order the tests give the files in, so it is
    // scale 3.
    Collection.m_lstDatasets.push_back(Meantone);
    return Collection.m_lstDatasets;
}

TEST(ToolMtsTest, ListGoesToSysexAndMidiFile)
{
    const CScratchDir Dir;
    // Built in this process with default options, this plan is the expected result: the tool's
    // .syx must equal its sysex bytes and its .mid its messages.
    const mts::CTuningPlan Plan = mts::CTuningPlan::ForList(TwoAndMeantone(), mts::CPlanOptions());
    ASSERT_TRUE(Plan.m_bOk) << Plan.m_strError;

    const std::string strSyx = Dir.Path("all.syx");
    const CToolRun Syx =
        RunTool({"mts", DataPath("tools/two.msf"), DataPath("scala/meantone.scl"), "-o", strSyx});
    ASSERT_EQ(Syx.m_nExit, 0) << Syx.m_strErr;
    // One dump per scale: 1224 bytes is 3 messages of 408.
    EXPECT_EQ(Syx.m_strOut, strSyx + ": 3 message(s), 1224 bytes written\n");
    // "Two" puts middle C at 256 Hz, so key 0 lies below 8.1758 Hz.
    EXPECT_EQ(Syx.m_strErr, "note: Scale 2 \"Two\": 1 key(s) outside 8.1758 Hz to 13289.75 Hz, "
                            "clamped to the nearest end.\n");
    EXPECT_EQ(FileBytes(strSyx), mts::SysexFileBytes(Plan.m_lstSysex));

    // Upper-case extensions count too.
    const std::string strMid = Dir.Path("all.MID");
    const CToolRun Mid =
        RunTool({"mts", DataPath("tools/two.msf"), DataPath("scala/meantone.scl"), "-o", strMid});
    ASSERT_EQ(Mid.m_nExit, 0) << Mid.m_strErr;
    // The MIDI file reports 131 messages where the .syx reports 3, because it takes all of
    // Plan.AllMessages(). Its byte count is whatever MidiFileBytes makes of them.
    EXPECT_EQ(Mid.m_strOut, strMid + ": 131 message(s), " +
                                std::to_string(mts::MidiFileBytes(Plan.AllMessages()).size()) +
                                " bytes written\n");
    // The file is read back and compared event for event rather than byte for byte.
    const mts::CMidiFileContents Contents = mts::ReadMidiFileBytes(FileBytes(strMid));
    ASSERT_TRUE(Contents.m_bOk) << Contents.m_strError;
    EXPECT_EQ(Contents.m_lstEvents, Plan.AllMessages());
}

TEST(ToolMtsTest, OneScaleWithItsNumbers)
{
    const CScratchDir Dir;
    const std::string strSyx = Dir.Path("one.syx");
    // --index 3 counts across both inputs and so picks meantone. --message bank asks for a bank
    // dump carrying the given device, bank and program numbers.
    const CToolRun Run = RunTool({"mts", DataPath("tools/two.msf"), DataPath("scala/meantone.scl"),
                                  "--index", "3", "--message", "bank", "--program", "5", "--bank",
                                  "2", "--device", "16", "-o", strSyx});
    ASSERT_EQ(Run.m_nExit, 0) << Run.m_strErr;
    const mts::CDecodeResult Decoded = mts::DecodeMidiStream(FileBytes(strSyx));
    ASSERT_TRUE(Decoded.m_bOk) << Decoded.m_strError;
    // Only the chosen scale is written.
    ASSERT_EQ(Decoded.m_lstMessages.size(), 1u);
    const mts::CDecodedMessage& Dump = Decoded.m_lstMessages[0];
    EXPECT_EQ(Dump.m_eKind, mts::EDecodedKind::BANK_DUMP);
    EXPECT_EQ(Dump.m_nDevice, 16);
    EXPECT_EQ(Dump.m_nBank, 2);
    EXPECT_EQ(Dump.m_nProgram, 5);
    // The name is cut to 16 characters, the length of an MTS tuning name.
    EXPECT_EQ(Dump.m_strName, "1/4-comma meanto");
}

TEST(ToolMtsTest, NotesAndRefusalsOfThePlan)
{
    const CScratchDir Dir;
    const std::string strList = Dir.Path("far.msf");
    // convert puts scale 1 on channels 1 and 17 to 20 and scale 2 on channel 2, leaving channels 3
    // to 16 without a scale.
    ASSERT_EQ(RunTool({"convert", DataPath("tools/two.msf"), "-o", strList, "--channels",
                       "1=1,17-20", "--channels", "2=2"})
                  .m_nExit,
              0);
    const CToolRun Far = RunTool({"mts", strList, "-o", Dir.Path("far.syx")});
    EXPECT_EQ(Far.m_nExit, 0) << Far.m_strErr;
    // Notes do not fail the run. They come in scale order, followed by the unserved channels.
    EXPECT_EQ(Far.m_strErr, "note: Scale 1 \"One\" is assigned to channels above 16 (17-20), "
                            "which one MIDI port does not reach.\n"
                            "note: Scale 2 \"Two\": 1 key(s) outside 8.1758 Hz to 13289.75 Hz, "
                            "clamped to the nearest end.\n"
                            "note: No scale serves channel(s) 3-16: they keep their own tuning.\n");

    // --message octave1 needs a scale that repeats every 12 keys, which just major, repeating
    // every 7, does not. The run fails with exit 1, the message names key 12, and no file is
    // written.
    const CToolRun Octave = RunTool({"mts", DataPath("scala/just-major.scl"), "--message",
                                     "octave1", "-o", Dir.Path("octave.syx")});
    EXPECT_EQ(Octave.m_nExit, 1);
    EXPECT_EQ(Octave.m_strErr.rfind("Scale 1 \"Just major scale\": Key 12 lies ", 0), 0u)
        << Octave.m_strErr;
    EXPECT_NE(Octave.m_strErr.find("needs a scale that repeats every 12 keys."), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(Dir.Path("octave.syx")));
}

// The messages of a .syx or .mid file.
mts::CDecodeResult DecodeFile(const std::string& strPath)
{
    // Only a lower-case ".mid" name is read as a MIDI file. Any other name is decoded as a raw
    // byte stream, so an upper-case .MID here would not be.
    if (!strPath.ends_with(".mid"))
        return mts::DecodeMidiStream(FileBytes(strPath));
    const mts::CMidiFileContents Contents = mts::ReadMidiFileBytes(FileBytes(strPath));
    if (!Contents.m_bOk)
    {
        // A MIDI file that cannot be read becomes a failed decode result carrying its error, so
        // callers check one flag.
        mts::CDecodeResult Failed;
        Failed.m_bOk = false;
        Failed.m_strError = Contents.m_strError;
        return Failed;
    }
    return mts::DecodeMessages(Contents.m_lstEvents);
}

// A scale that no channel of one port serves still has a tuning to write.
TEST(ToolMtsTest, OneScaleOnChannelsAbove16IsWrittenWithANote)
{
    const CScratchDir Dir;
    const std::string strList = Dir.Path("far.msf");
    // Here scale 1 is only on channels 17 to 20, beyond the 16 of one port.
    ASSERT_EQ(RunTool({"convert", DataPath("tools/two.msf"), "-o", strList, "--channels", "1=17-20",
                       "--channels", "2=2"})
                  .m_nExit,
              0);
    const std::string strNote = "note: Scale 1 \"One\" is assigned to no channel from 1 to 16, so "
                                "no channel select goes with its tuning.\n";
    const struct
    {
        std::vector<std::string> vstrOptions;
        const char* pszFile;
        mts::EDecodedKind eKind;
        int nProgram;
    } Cases[] = {
        {{}, "bulk.syx", mts::EDecodedKind::BULK_DUMP, 0},
        {{"--program", "5"}, "program.syx", mts::EDecodedKind::BULK_DUMP, 5},
        {{"--program", "5"}, "program.mid", mts::EDecodedKind::BULK_DUMP, 5},
        {{"--message", "bank", "--bank", "1"}, "bank.syx", mts::EDecodedKind::BANK_DUMP, 0},
        {{"--message", "notes"}, "notes.mid", mts::EDecodedKind::NOTE_CHANGE, 0},
    };
    for (const auto& Case : Cases)
    {
        const std::string strOut = Dir.Path(Case.pszFile);
        std::vector<std::string> vstrArgs = {"mts", strList, "--index", "1", "-o", strOut};
        vstrArgs.insert(vstrArgs.end(), Case.vstrOptions.begin(), Case.vstrOptions.end());
        const CToolRun Run = RunTool(vstrArgs);
        EXPECT_EQ(Run.m_nExit, 0) << Case.pszFile << ": " << Run.m_strErr;
        EXPECT_NE(Run.m_strErr.find(strNote), std::string::npos) << Run.m_strErr;
        const mts::CDecodeResult Decoded = DecodeFile(strOut);
        ASSERT_TRUE(Decoded.m_bOk) << Case.pszFile << ": " << Decoded.m_strError;
        ASSERT_FALSE(Decoded.m_lstMessages.empty()) << Case.pszFile;
        EXPECT_EQ(Decoded.m_lstMessages[0].m_eKind, Case.eKind) << Case.pszFile;
        EXPECT_EQ(Decoded.m_lstMessages[0].m_nProgram, Case.nProgram) << Case.pszFile;
        // With no channel from 1 to 16 for the scale, no program select may go with its tuning.
        for (const mts::CDecodedMessage& Message : Decoded.m_lstMessages)
            EXPECT_NE(Message.m_eKind, mts::EDecodedKind::PROGRAM_SELECT) << Case.pszFile;
    }

    // An octave tuning goes to channels, so it has none to go to.
    const CToolRun Octave = RunTool(
        {"mts", strList, "--index", "1", "--message", "octave1", "-o", Dir.Path("octave.syx")});
    // An octave tuning needs channels to go to, so here it is refused with exit 1.
    EXPECT_EQ(Octave.m_nExit, 1);
    EXPECT_NE(Octave.m_strErr.find("Scale 1 \"One\" is assigned to no channel from 1 to 16.\n"),
              std::string::npos)
        << Octave.m_strErr;
}

// Usage errors exit 2 with empty stdout. Each message is matched as a substring, so a short one
// such as "--device" only checks that the option is named.
TEST(ToolMtsTest, WrongUsageIsRefusedBeforeAnythingIsWritten)
{
    const std::string strScale = DataPath("scala/meantone.scl");
    const struct
    {
        std::vector<std::string> vstrArgs;
        const char* pszError;
    } Cases[] = {
        {{"mts", strScale}, "mts needs -o OUT (.syx or .mid) or --send PORT"},
        {{"mts", "-o", "x.syx"}, "mts needs the files of the scales to send"},
        {{"mts", strScale, "-o", "x.txt"}, "x.txt: end the output in .syx"},
        {{"mts", strScale, "-o", "x.syx", "--program", "3"},
         "--program and --bank number one scale chosen with --index"},
        {{"mts", strScale, "-o", "x.syx", "--index", "2"}, "--index 2: the inputs hold 1 scale(s)"},
        {{"mts", strScale, "-o", "x.syx", "--message", "dump"}, "--message"},
        {{"mts", strScale, "-o", "x.syx", "--device", "128"}, "--device"},
        {{"mts", strScale, "-o", "x.syx", "--bank", "-1"}, "--bank"},
    };
    for (const auto& Case : Cases)
    {
        const CToolRun Run = RunTool(Case.vstrArgs);
        EXPECT_EQ(Run.m_nExit, 2) << Case.pszError;
        EXPECT_NE(Run.m_strErr.find(Case.pszError), std::string::npos) << Run.m_strErr;
        EXPECT_EQ(Run.m_strOut, "") << Case.pszError;
    }
}

// Without any reachable MIDI system the tool says which port is missing.
TEST(ToolMtsTest, SendingToAPortThatIsNotThere)
{
    // The process id in the server name keeps it from matching any running JACK server, and
    // JACK_NO_START_SERVER keeps JACK from starting one. The runs below therefore find no port.
    const std::string strServer = "quenbar-no-server-" + std::to_string(::getpid());
    ::setenv("JACK_DEFAULT_SERVER", strServer.c_str(), 1);
    ::setenv("JACK_NO_START_SERVER", "1", 1);
    const CToolRun Run = RunTool({"mts", DataPath("scala/meantone.scl"), "--send", "nowhere:in"});
    EXPECT_EQ(Run.m_nExit, 1);
    EXPECT_NE(Run.m_strErr.find("No MIDI output port is named \"nowhere:in\"."), std::string::npos)
        << Run.m_strErr;
    // A port given by number is refused in the same way, with exit 1.
    const CToolRun Numbered = RunTool({"mts", DataPath("scala/meantone.scl"), "--send", "999"});
    EXPECT_EQ(Numbered.m_nExit, 1);
    EXPECT_NE(Numbered.m_strErr.find("There is no MIDI output port 999; "), std::string::npos)
        << Numbered.m_strErr;

    // Listing still exits 0 and prints something when no port is there.
    const CToolRun Listed = RunTool({"mts", "--list-ports"});
    EXPECT_EQ(Listed.m_nExit, 0) << Listed.m_strErr;
    EXPECT_FALSE(Listed.m_strOut.empty());
    ::unsetenv("JACK_DEFAULT_SERVER");
}
} // namespace
} // namespace quenbar::tool::test
