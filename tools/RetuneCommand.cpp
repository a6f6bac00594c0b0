/*
 * Retunes MIDI notes to a list of scales, either live between a MIDI input port and an output port
 * or by rewriting a song file through RetuneSongFile. RunRetune validates the options and turns
 * them into CRetuneSettings, then chooses the song path or the live path. On the live path an
 * engine receives the channel tables of the list, a filter wraps the engine, and the port layer
 * opens a through connection that feeds notes to that filter. The main thread then only polls:
 * every 20 ms it reads the engine's readout, checks the stop flag set by SIGINT or SIGTERM, and
 * checks that both ports are still there. When it stops, the connection is finished and closed,
 * and the old signal handlers are put back.
 */
#include "RetuneCommand.h"

#include <atomic>
#include <chrono>
#include <csignal>
#include <list>
#include <memory>
#include <ostream>
#include <string_view>
#include <thread>

#include "CMidiPlugin.h"
#include "RetuneSongFile.h"
#include "ToolCommands.h"
#include "retune/BendMath.h"
#include "retune/CRetuneEngine.h"
#include "retune/CRetuneFilter.h"
#include "sound/ScaleChannelTables.h"
#include "text/NumberText.h"

namespace quenbar::tool
{
namespace
{
// This client name differs from the one the mts command uses, so other programs can tell the two
// apart.
constexpr char RETUNE_CLIENT_NAME[] = "quenbar-retune";
/// How long the last note-offs and centred bends may take to go out.
constexpr double FINISH_SECONDS = 5.0;

// A handler can only portably write a volatile sig_atomic_t, so the handler sets this flag and the
// polling loop is what reacts to it.
volatile std::sig_atomic_t g_bStopWanted = 0;

// Declared extern "C" because it is handed to the C sigaction interface. It does nothing but raise
// the flag.
extern "C" void WantStop(int /*nSignal*/)
{
    g_bStopWanted = 1;
}

// "A-B" or "A"; the channels' range is the retuner's to check.
bool ParseChannels(const std::string& strText, int& nFirst, int& nLast)
{
    const std::string_view strView = strText;
    // Only the first dash splits the text. For example, "1-9" gives 1 and 9, and "3" gives 3 and
    // 3.
    const std::size_t nDash = strView.find('-');
    if (nDash == std::string_view::npos)
    {
        const bool bRead = ParseWholeNumber(strView, nFirst, EPlusSign::ALLOWED) == ENumberRead::OK;
        // nLast is copied even when the read failed, but the caller discards both values when
        // false is returned.
        nLast = nFirst;
        return bRead;
    }
    return ParseWholeNumber(strView.substr(0, nDash), nFirst, EPlusSign::ALLOWED) ==
               ENumberRead::OK &&
           ParseWholeNumber(strView.substr(nDash + 1), nLast, EPlusSign::ALLOWED) ==
               ENumberRead::OK;
}

// Both lists are numbered from 1, and these numbers are what --in and --out accept as a PORT.
int ListPorts(std::ostream& Out, std::ostream& Err)
{
    CMidiPlugin Plugin;
    std::string strError;
    if (!Plugin.Load(RETUNE_CLIENT_NAME, strError))
    {
        Err << strError << '\n';
        return EXIT_FAILED;
    }
    std::string strWarning;
    const std::vector<std::string> vstrIn = Plugin.Ports()->ListInputPorts(strWarning);
    Out << "MIDI input ports (--in):\n";
    for (std::size_t i = 0; i < vstrIn.size(); ++i)
        Out << "  " << i + 1 << ": " << vstrIn[i] << '\n';
    const std::vector<std::string> vstrOut = Plugin.Ports()->ListOutputPorts(strWarning);
    Out << "MIDI output ports (--out):\n";
    for (std::size_t i = 0; i < vstrOut.size(); ++i)
        Out << "  " << i + 1 << ": " << vstrOut[i] << '\n';
    if (!strWarning.empty())
        Err << "note: " << strWarning << '\n';
    return EXIT_DONE;
}

// Builds the method part of the "Retuning ..." line, adding the size in cents of one bend step for
// the bend range in use.
std::string MethodText(const retune::CRetuneSettings& Settings)
{
    const auto Step = [](double dRange)
    { return " (a bend step is " + std::to_string(retune::BendStepCents(dRange)) + " cents)"; };
    switch (Settings.m_eMethod)
    {
    case retune::ERetuneMethod::Mpe:
        return "MPE with " + std::to_string(Settings.m_nMembers) + " member channel(s)" +
               Step(Settings.m_dMemberRange);
    case retune::ERetuneMethod::ChannelBend:
        return "pitch bend on channels " + std::to_string(Settings.m_nFirstChannel) + "-" +
               std::to_string(Settings.m_nLastChannel) + Step(Settings.m_dBendRange);
    case retune::ERetuneMethod::MtsJustInTime:
        return "single-note tuning changes on tuning program " +
               std::to_string(Settings.m_nTuningProgram);
    }
    // Reached only for an m_eMethod value that matches none of the cases, which yields an empty
    // description.
    return {};
}

int RunLive(const CRetuneOptions& Options, const retune::CRetuneSettings& Settings,
            const CChannelTables& Tables, std::ostream& Out, std::ostream& Err)
{
    // The engine is created before the ports are opened and outlives the through connection, which
    // is reset at the end of this function while the engine is still alive.
    auto pEngine = std::make_unique<retune::CRetuneEngine>(Settings);
    // The tables are published before any port is opened, so the very first note that arrives
    // already has them.
    pEngine->PublishTables(Tables);
    retune::CRetuneFilter Filter(*pEngine);

    CMidiPlugin Plugin;
    std::string strError;
    if (!Plugin.Load(RETUNE_CLIENT_NAME, strError))
    {
        Err << strError << '\n';
        return EXIT_FAILED;
    }
    std::string strInName;
    std::string strOutName;
    std::string strWarning;
    std::unique_ptr<midi::IMidiThrough> pThrough(
        Plugin.Ports()->OpenThrough(Options.m_strInPort, Options.m_strOutPort, Filter, strInName,
                                    strOutName, strError, strWarning));
    if (!pThrough)
    {
        Err << "retune: " << strError << '\n';
        if (!strWarning.empty())
            Err << "note: " << strWarning << '\n';
        return EXIT_FAILED;
    }

    // The flag is cleared before the handlers are installed, so a stop left over from an earlier
    // run cannot end this one at once.
    g_bStopWanted = 0;
    struct sigaction Action = {};
    Action.sa_handler = WantStop;
    struct sigaction OldInt = {};
    struct sigaction OldTerm = {};
    // The previous actions are kept here and put back once the connection is closed.
    sigaction(SIGINT, &Action, &OldInt);
    sigaction(SIGTERM, &Action, &OldTerm);

    Out << "Retuning " << strInName << " to " << strOutName << " by " << MethodText(Settings)
        << "; Ctrl+C ends." << std::endl;
    // nReported remembers the out-of-reach count that was last printed. If several notes fall out
    // of reach between two polls, one note is printed, naming the channel and key from the
    // readout.
    std::uint64_t nReported = 0;
    int nStatus = EXIT_DONE;
    for (;;)
    {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        const retune::CRetuneReadout Readout = pEngine->Readout();
        if (Readout.m_nOutOfReach != nReported)
        {
            nReported = Readout.m_nOutOfReach;
            Err << "note: channel " << Readout.m_nOutOfReachChannel << " key "
                << Readout.m_nOutOfReachKey
                << " is out of reach of the bend range and was not played" << std::endl;
        }
        // The stop flag is tested after the readout, so an out-of-reach note from the last
        // interval is still printed before the loop ends.
        if (g_bStopWanted != 0)
            break;
        // An input that disappears is a normal end with status done, while an output that
        // disappears is a failure.
        if (!pThrough->InputThere())
        {
            Out << strInName << " went away." << std::endl;
            break;
        }
        if (!pThrough->OutputThere())
        {
            Err << "retune: " << strOutName << " went away." << std::endl;
            nStatus = EXIT_FAILED;
            break;
        }
    }
    // Finish runs after every way out of the loop. If it fails, even a run ended with Ctrl+C
    // returns a failure status.
    if (!pThrough->Finish(FINISH_SECONDS, strError))
    {
        Err << "retune: " << strError << '\n';
        nStatus = EXIT_FAILED;
    }
    // The connection is closed before the old signal handlers come back, so Ctrl+C still only
    // raises the flag while the ports shut down.
    pThrough.reset();
    sigaction(SIGINT, &OldInt, nullptr);
    sigaction(SIGTERM, &OldTerm, nullptr);

    // The final readout is taken after the connection is closed, so its counts include every note
    // that passed.
    const retune::CRetuneReadout Readout = pEngine->Readout();
    Out << Readout.m_nNotesPassed << " note(s) retuned, " << Readout.m_nOutOfReach
        << " out of reach; every note ended." << std::endl;
    return nStatus;
}
} // namespace

// LIST and SONG are both optional here, because --list-ports needs neither. RunRetune reports a
// missing LIST itself.
CLI::App* AddRetuneCommand(CLI::App& App, CRetuneOptions& Options)
{
    CLI::App* pRetune = App.add_subcommand(
        "retune", "Play a MIDI keyboard in the list's tunings on a synthesizer that reads no "
                  "tuning: every note from the input port goes to the output port as the nearest "
                  "key with a pitch bend on a channel of its own (MPE or per-channel bend), or "
                  "as a key retuned just before it sounds (MTS), until Ctrl+C or the input "
                  "port goes away; or the same for the notes of SONG.mid, written to -o OUT.mid");
    pRetune->add_option("LIST", Options.m_strList,
                        "The list of scales; each input channel plays the scale its channel "
                        "rule gives");
    pRetune->add_option("SONG", Options.m_strSong, "A Standard MIDI File (.mid) to rewrite");
    pRetune->add_option("-o,--output", Options.m_strOutput, "The rewritten MIDI file")
        ->type_name("OUT");
    pRetune
        ->add_option("--in", Options.m_strInPort,
                     "MIDI input port: its number in --list-ports, or its name")
        ->type_name("PORT");
    pRetune
        ->add_option("--out", Options.m_strOutPort,
                     "MIDI output port: its number in --list-ports, or its name")
        ->type_name("PORT");
    pRetune->add_flag("--list-ports", Options.m_bListPorts, "List the MIDI input and output ports");
    pRetune
        ->add_option("--method", Options.m_strMethod,
                     "mpe: MPE lower zone; bend: pitch bend on each channel of --channels; "
                     "mts: a single-note tuning change before each note")
        ->check(CLI::IsMember({"mpe", "bend", "mts"}))
        ->capture_default_str()
        ->type_name("METHOD");
    pRetune->add_option("--members", Options.m_nMembers, "MPE: member channels 2..N+1")
        ->check(CLI::Range(1, retune::MPE_MAX_MEMBERS))
        ->capture_default_str()
        ->type_name("N");
    // No default is captured: a range of 0 leaves the default of the settings in place, as
    // RetuneSettingsOf shows.
    pRetune
        ->add_option("--range", Options.m_dRange,
                     "Bend range of the notes in semitones (default 48 for mpe, 2 for bend)")
        ->type_name("SEMITONES");
    pRetune
        ->add_option("--master-range", Options.m_dMasterRange,
                     "MPE: bend range of the master channel; bend: the range the player's own "
                     "wheel is read in")
        ->capture_default_str()
        ->type_name("SEMITONES");
    pRetune
        ->add_option("--channels", Options.m_strChannels,
                     "bend: the output channels (a General MIDI synthesizer plays drums on 10: "
                     "use 1-9)")
        ->capture_default_str()
        ->type_name("A-B");
    pRetune->add_flag("--fixed-range", Options.m_bFixedRange,
                      "bend: the synthesizer's bend range cannot be set; --range is what it uses");
    pRetune->add_option("--device", Options.m_nDevice, "mts: device ID, 0-127 (127: every device)")
        ->check(CLI::Range(0, 127))
        ->capture_default_str()
        ->type_name("D");
    pRetune->add_option("--program", Options.m_nProgram, "mts: the tuning program retuned, 0-127")
        ->check(CLI::Range(0, 127))
        ->capture_default_str()
        ->type_name("P");
    pRetune->add_flag("--no-program-select", Options.m_bNoProgramSelect,
                      "mts: do not select the tuning program on channels 1-16 at the start");
    return pRetune;
}

// Starts from default settings and sets only the fields of the chosen method, plus the master
// range for every method. retune::SettingsError then checks the whole set, including the ranges
// that ParseChannels leaves unchecked.
bool RetuneSettingsOf(const CRetuneOptions& Options, retune::CRetuneSettings& Settings,
                      std::string& strError)
{
    // Resetting first means no values from an earlier call survive into the fields of another
    // method.
    Settings = retune::CRetuneSettings{};
    if (Options.m_strMethod == "mpe")
    {
        Settings.m_eMethod = retune::ERetuneMethod::Mpe;
        Settings.m_nMembers = Options.m_nMembers;
        // A range of 0.0 means --range was not given, so the member range keeps its default.
        if (Options.m_dRange != 0.0)
            Settings.m_dMemberRange = Options.m_dRange;
    }
    else if (Options.m_strMethod == "bend")
    {
        Settings.m_eMethod = retune::ERetuneMethod::ChannelBend;
        if (!ParseChannels(Options.m_strChannels, Settings.m_nFirstChannel,
                           Settings.m_nLastChannel))
        {
            strError = "--channels " + Options.m_strChannels + ": A-B expected, such as 1-9";
            return false;
        }
        if (Options.m_dRange != 0.0)
            Settings.m_dBendRange = Options.m_dRange;
        // With --fixed-range no bend-range setup is sent, and --range is taken as what the
        // synthesizer already uses.
        Settings.m_bSendBendRange = !Options.m_bFixedRange;
    }
    else
    {
        // The IsMember check on --method admits only mpe, bend and mts, so anything that reaches
        // this branch is mts.
        Settings.m_eMethod = retune::ERetuneMethod::MtsJustInTime;
        Settings.m_nDevice = Options.m_nDevice;
        Settings.m_nTuningProgram = Options.m_nProgram;
        Settings.m_bSelectProgram = !Options.m_bNoProgramSelect;
    }
    Settings.m_dMasterRange = Options.m_dMasterRange;
    if (const std::optional<std::string> Error = retune::SettingsError(Settings))
    {
        strError = *Error;
        return false;
    }
    return true;
}

// The options are handled in a fixed order: --list-ports first, ignoring everything else, then a
// required LIST, then the settings. After that, a SONG or -o chooses the song path, and otherwise
// both ports are required for a live run.
int RunRetune(const CRetuneOptions& Options, const CCommonOptions& Common, std::ostream& Out,
              std::ostream& Err)
{
    if (Options.m_bListPorts)
        return ListPorts(Out, Err);
    if (Options.m_strList.empty())
        return UsageError(Err, "retune needs the list of scales (LIST)");
    retune::CRetuneSettings Settings;
    std::string strError;
    if (!RetuneSettingsOf(Options, Settings, strError))
        return UsageError(Err, strError);
    // RetuneSongFile is told whether any port was also given, and the settings it gets have
    // already been checked.
    if (!Options.m_strSong.empty() || !Options.m_strOutput.empty())
        return RetuneSongFile(Options.m_strList, Options.m_strSong, Options.m_strOutput,
                              !Options.m_strInPort.empty() || !Options.m_strOutPort.empty(),
                              Settings, Common, Out, Err);
    if (Options.m_strInPort.empty() || Options.m_strOutPort.empty())
        return UsageError(Err, "retune needs --in PORT and --out PORT (see --list-ports)");

    std::list<CScaleDataset> lstScales;
    // LIST is read as a single input, and each of its scales goes into lstScales.
    if (const int nStatus = ReadAllInputs({Options.m_strList}, Common, lstScales, Out, Err);
        nStatus != EXIT_DONE)
        return nStatus;
    // The tables are kept on the heap and live until RunLive returns, which is after its through
    // connection has been closed.
    const auto pTables = std::make_unique<CChannelTables>(MakeChannelTables(lstScales, nullptr));
    return RunLive(Options, Settings, *pTables, Out, Err);
}
} // namespace quenbar::tool
