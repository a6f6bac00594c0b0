// quenbar-tool: checks, shows and converts tuning files (.tun), multiple-scale
// files (.msf) and Scala scales (.scl) with the editor's own readers and writers.

#include <iostream>
#include <string>
#include <string_view>
#include <vector>

#include <CLI/CLI.hpp>

#include "AnalyzeCommand.h"
#include "GenerateCommands.h"
#include "ModifyCommand.h"
#include "MtsCommand.h"
#include "RetuneCommand.h"
#include "ToolCommands.h"
#include "ToolOptions.h"

using namespace quenbar::tool;

namespace
{
// The exit statuses named here are the ones main returns: EXIT_DONE on success, and EXIT_USAGE for
// any parse error other than --help or --version.
constexpr const char* TOOL_DESCRIPTION =
    "Checks, shows and converts tuning files (.tun, *.tun.*), multiple-scale files "
    "(.msf) and Scala scales (.scl); sends them as MIDI tuning messages; makes new scales "
    "and lays them across MIDI channels.\nExit status: 0 done, 1 an input could not be "
    "read or an output not written, 2 wrong usage.";

// Every command that gets these options binds them to the same CCommonOptions. Because exactly one
// subcommand is accepted, only that command's values end up in it.
void AddCommonOptions(CLI::App& Command, CCommonOptions& Common)
{
    // IsMember rejects any other kind while parsing, so the Run functions only ever see tun, msf,
    // scl or an empty text.
    Command
        .add_option("--as", Common.m_strAs, "Read every input as this kind, whatever its name says")
        ->check(CLI::IsMember({"tun", "msf", "scl"}))
        ->type_name("KIND");
    Command
        .add_option("--kbm", Common.m_strKbm,
                    "Scala keyboard mapping (.kbm) for .scl inputs (default: linear, "
                    "scale degree 0 on middle C at 261.6255653 Hz)")
        ->type_name("FILE");
}

// Each Add function returns the subcommand so that main can ask whether it was parsed and dispatch
// on it.
CLI::App* AddCheckCommand(CLI::App& App, std::vector<std::string>& vstrFiles)
{
    CLI::App* pCheck =
        App.add_subcommand("check", "Read each file and print \"FILE: ok, N scale(s)\" or "
                                    "\"FILE: error text\"");
    // The option is required, so check always gets at least one file.
    pCheck->add_option("FILE", vstrFiles, "Files to read")->required();
    return pCheck;
}

CLI::App* AddDumpCommand(CLI::App& App, std::string& strFile, bool& bJson)
{
    CLI::App* pDump = App.add_subcommand(
        "dump", "Show every scale of a file: its descriptive fields, channels, format and the "
                "128 notes with frequency and cents from 12-tone equal temperament");
    pDump->add_option("FILE", strFile, "File to read")->required();
    pDump->add_flag("--json", bJson, "Write one JSON object instead of text");
    return pDump;
}

// The output kind is taken from the file's name later, by RunConvert. Here only the texts and
// numbers are collected.
CLI::App* AddConvertCommand(CLI::App& App, CConvertOptions& Convert)
{
    CLI::App* pConvert = App.add_subcommand(
        "convert", "Read every input in order; write all their scales to an .msf output, or "
                   "one of them to a .tun output, or to a Scala scale (.scl) with its keyboard "
                   "mapping beside it (same name, .kbm), an Ableton Live scale (.ascl) or a "
                   "table of its 128 keys (.txt)");
    pConvert
        ->add_option("-o,--output", Convert.m_strOutput,
                     "Output file, .msf, .tun, .scl, .ascl or .txt")
        ->required()
        ->type_name("OUT");
    pConvert->add_option("IN", Convert.m_vstrInputs, "Input files")->required();
    // PositiveNumber rejects 0, so an index left at its initial value can be told apart from one
    // that was given.
    pConvert
        ->add_option("--index", Convert.m_nIndex,
                     "For a .tun or .scl output: the scale to write, counted from 1 over all "
                     "inputs")
        ->check(CLI::PositiveNumber)
        ->type_name("N");
    // capture_default_str shows the initial value of m_strVersions in the help as the default
    // range.
    pConvert
        ->add_option("--versions", Convert.m_strVersions,
                     "Format versions to write: 0 whole cents, 100 exact cents, 200 formulas")
        ->type_name("LOW-HIGH")
        ->capture_default_str();
    // Without these two settings, one --channels could swallow the file names that follow it.
    // TakeAll keeps every repetition, one for each scale K.
    pConvert
        ->add_option("--channels", Convert.m_vstrChannels,
                     "Give scale K (counted from 1) the MIDI channels TEXT, such as 1-4,9; "
                     "empty for all channels; repeatable")
        ->type_name("K=TEXT")
        // One value per occurrence, so that the inputs after it stay inputs.
        ->allow_extra_args(false)
        ->multi_option_policy(CLI::MultiOptionPolicy::TakeAll);
    return pConvert;
}

CLI::App* AddMtsCommand(CLI::App& App, CMtsOptions& Mts)
{
    CLI::App* pMts = App.add_subcommand(
        "mts", "Write MIDI tuning messages for every scale of the inputs (or one with --index) "
               "to a .syx or .mid file, or send them with the channel selects to a MIDI port");
    // FILE is not required so that --list-ports can run alone. RunMts itself rejects a run with no
    // inputs.
    pMts->add_option("FILE", Mts.m_vstrInputs, "Input files");
    pMts->add_option("-o,--output", Mts.m_strOutput,
                     "Output file: .syx holds the system-exclusive messages, .mid a Standard "
                     "MIDI File that also selects the tunings on channels 1-16")
        ->type_name("OUT");
    // PositiveNumber keeps 0 free to mean the whole list, which is what RunMts tests for.
    pMts->add_option("--index", Mts.m_nIndex,
                     "The one scale to send, counted from 1 over all inputs (default: the whole "
                     "list, scale i as tuning program i mod 128 in bank i div 128)")
        ->check(CLI::PositiveNumber)
        ->type_name("N");
    // The same names are checked again by MessageKindFromName in RunMts, so a name added here also
    // has to be known there.
    pMts->add_option("--message", Mts.m_strMessage,
                     "bulk: bulk tuning dump; bank: key-based dump with bank; notes: real-time "
                     "single-note changes; octave1, octave2: scale/octave tuning of 1 or 2 bytes")
        ->check(CLI::IsMember({"bulk", "bank", "notes", "octave1", "octave2"}))
        ->capture_default_str()
        ->type_name("KIND");
    pMts->add_option("--device", Mts.m_nDevice, "Device ID, 0-127 (127 addresses every device)")
        ->check(CLI::Range(0, 127))
        ->capture_default_str()
        ->type_name("D");
    // --program and --bank are optionals, so RunMts can tell an option that was left out from one
    // given as 0.
    pMts->add_option("--program", Mts.m_nProgram, "Tuning program of the --index scale, 0-127")
        ->check(CLI::Range(0, 127))
        ->type_name("P");
    pMts->add_option("--bank", Mts.m_nBank, "Tuning bank of the --index scale, 0-127")
        ->check(CLI::Range(0, 127))
        ->type_name("B");
    pMts->add_option("--send", Mts.m_strSendPort,
                     "Send to this MIDI output port: its number in --list-ports, or its name")
        ->type_name("PORT");
    pMts->add_flag("--list-ports", Mts.m_bListPorts, "List the MIDI output ports");
    return pMts;
}

// Every change option is kept as raw text. Parsing it, and deciding whether several changes may be
// combined, is left to RunModify.
CLI::App* AddModifyCommand(CLI::App& App, CModifyOptions& Modify)
{
    CLI::App* pModify = App.add_subcommand(
        "modify", "Make one change to the scales of a file (or to the one of --index) and write "
                  "them to OUT, of the kind its name gives: every scale to an .msf file, the one "
                  "scale to a .tun file or a Scala scale (.scl) with its mapping beside it");
    pModify->add_option("IN", Modify.m_strInput, "Input file")->required();
    pModify->add_option("-o,--output", Modify.m_strOutput, "Output file, .tun, .msf or .scl")
        ->required()
        ->type_name("OUT");
    // As with the other commands, a positive check keeps 0 for "every scale".
    pModify
        ->add_option("--index", Modify.m_nIndex,
                     "The scale to change, counted from 1 (default: every scale)")
        ->check(CLI::PositiveNumber)
        ->type_name("N");
    pModify
        ->add_option("--transpose", Modify.m_strTranspose,
                     "Every key times an interval: 3/2, 701.955 (cents), 7\\12, 1\\13<3>")
        ->type_name("I");
    pModify
        ->add_option("--retune", Modify.m_strRetune,
                     "Key KEY sounds HZ, every other key moving by the same ratio")
        ->type_name("KEY=HZ");
    pModify
        ->add_option("--stretch", Modify.m_strStretch,
                     "Stretch or compress the period to P, every degree in proportion: "
                     "1202.0 (cents, with a dot) or a ratio such as 2/1, never 1/1")
        ->type_name("P");
    pModify
        ->add_option("--rotate", Modify.m_strRotate,
                     "The mode on degree D: degree D becomes degree 0, on the same key")
        ->type_name("D");
    pModify
        ->add_option("--approximate", Modify.m_strApproximate,
                     "Every degree the simplest ratio within CENTS (default 5) and the odd "
                     "limit LIMIT (0 for none)")
        ->type_name("LIMIT[,CENTS]");
    pModify
        ->add_option("--equalize", Modify.m_strEqualize,
                     "Every degree to the nearest of N equal steps of the period")
        ->type_name("N");
    // AddMapOptions adds the options that fill Modify.m_Map.
    AddMapOptions(*pModify, Modify.m_Map);
    return pModify;
}
} // namespace

// Builds one CLI11 subcommand per command, parses the command line once, and hands over to the Run
// function of whichever subcommand was parsed. Its return value is the process exit status.
int main(int argc, char** argv)
{
    // QUENBAR_VERSION comes from outside this file, as a macro defined when the tool is built.
    const std::string strVersion = std::string("quenbar-tool ") + QUENBAR_VERSION;
    // Scripts ask for the version to see that the tool is there: answered before
    // the command line of every command is put together, it costs them little
    // more than starting a program.
    if (argc == 2 && std::string_view(argv[1]) == "--version")
    {
        std::cout << strVersion << '\n';
        return EXIT_DONE;
    }

    CLI::App App{TOOL_DESCRIPTION, "quenbar-tool"};
    // The quick check above only catches --version as the sole argument. This flag answers it in
    // any other position, through the ParseError handler below.
    App.set_version_flag("--version", strVersion);
    // Exactly one subcommand is required, so running with none, or with two, ends as a parse error
    // with the usage status.
    App.require_subcommand(1);

    // Shared by every command that reads scale files. It is filled only by the subcommand that
    // actually gets parsed.
    CCommonOptions Common;

    std::vector<std::string> vstrCheckFiles;
    CLI::App* pCheck = AddCheckCommand(App, vstrCheckFiles);
    AddCommonOptions(*pCheck, Common);

    std::string strDumpFile;
    bool bJson = false;
    CLI::App* pDump = AddDumpCommand(App, strDumpFile, bJson);
    AddCommonOptions(*pDump, Common);

    CConvertOptions Convert;
    CLI::App* pConvert = AddConvertCommand(App, Convert);
    AddCommonOptions(*pConvert, Common);

    CMtsOptions Mts;
    CLI::App* pMts = AddMtsCommand(App, Mts);
    AddCommonOptions(*pMts, Common);

    // new takes no common options, while layout and analyze are handed Common so that their own
    // Add functions attach what they need.
    CNewOptions New;
    CLI::App* pNew = AddNewCommand(App, New);
    CLayoutOptions Layout;
    CLI::App* pLayout = AddLayoutCommand(App, Layout, Common);

    CAnalyzeOptions Analyze;
    CLI::App* pAnalyze = AddAnalyzeCommand(App, Analyze, Common);

    CModifyOptions Modify;
    CLI::App* pModify = AddModifyCommand(App, Modify);
    AddCommonOptions(*pModify, Common);

    CRetuneOptions Retune;
    CLI::App* pRetune = AddRetuneCommand(App, Retune);
    AddCommonOptions(*pRetune, Common);

    // A CLI::ParseError covers wrong usage as well as the early exits for --help and --version.
    // App.exit prints the matching text and returns 0 for those two.
    try
    {
        App.parse(argc, argv);
    }
    catch (const CLI::ParseError& Error)
    {
        // --help and --version end here too, with status 0.
        return App.exit(Error) == 0 ? EXIT_DONE : EXIT_USAGE;
    }

    // Only one of these can be parsed, because of require_subcommand(1), so the order of the tests
    // does not matter.
    if (pCheck->parsed())
        return RunCheck(vstrCheckFiles, Common, std::cout, std::cerr);
    if (pDump->parsed())
        return RunDump(strDumpFile, bJson, Common, std::cout, std::cerr);
    if (pMts->parsed())
        return RunMts(Mts, Common, std::cout, std::cerr);
    if (pNew->parsed())
        return RunNew(New, std::cout, std::cerr);
    if (pLayout->parsed())
        return RunLayout(Layout, Common, std::cout, std::cerr);
    if (pAnalyze->parsed())
        return RunAnalyze(Analyze, Common, std::cout, std::cerr);
    if (pModify->parsed())
        return RunModify(Modify, Common, std::cout, std::cerr);
    if (pRetune->parsed())
        return RunRetune(Retune, Common, std::cout, std::cerr);
    // Every other subcommand has been tested and exactly one was parsed, so reaching this line
    // means convert.
    return RunConvert(Convert, Common, std::cout, std::cerr);
}
