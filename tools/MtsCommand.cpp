/*
 * Builds MIDI tuning messages for the scales of some files and writes them to a .syx or .mid file,
 * sends them to a MIDI output port, or both, and can list the output ports first. RunMts checks
 * the option combinations before reading anything, reads every input into one list, and asks
 * CTuningPlan for either one scale or the whole list. Only after the plan succeeds are its notes
 * printed, then the file written, then the messages sent, in that order. ListPorts and Send each
 * load their own CMidiPlugin under the same client name, so listing and sending in one run open
 * the MIDI layer twice.
 */
#include "MtsCommand.h"

#include <list>
#include <ostream>
#include <string>
#include <vector>

#include "CMidiPlugin.h"
#include "ToolCommands.h"
#include "mts/CTuningPlan.h"
#include "scalefile/ScaleFile.h"

namespace quenbar::tool
{
namespace
{
// The client name that other programs see while the tool lists or sends.
constexpr char MIDI_CLIENT_NAME[] = "quenbar-tool";

// Numbers the ports from 1 when printing them. A warning from the port layer is only shown as a
// note and never changes the status.
int ListPorts(std::ostream& Out, std::ostream& Err)
{
    CMidiPlugin Plugin;
    std::string strError;
    if (!Plugin.Load(MIDI_CLIENT_NAME, strError))
    {
        Err << strError << '\n';
        return EXIT_FAILED;
    }
    std::string strWarning;
    const std::vector<std::string> vstrPorts = Plugin.Ports()->ListOutputPorts(strWarning);
    if (!strWarning.empty())
        Err << "note: " << strWarning << '\n';
    // An empty port list still counts as done, so --list-ports succeeds on a machine with no MIDI
    // outputs.
    if (vstrPorts.empty())
        Out << "No MIDI output ports.\n";
    for (std::size_t i = 0; i < vstrPorts.size(); ++i)
        Out << i + 1 << ": " << vstrPorts[i] << '\n';
    return EXIT_DONE;
}

// SendToPort resolves strWanted to a port and reports the name it actually used in strPortName.
// The warning is printed only when sending fails.
int Send(const std::string& strWanted, const std::vector<mts::CMidiMessage>& lstMessages,
         std::ostream& Out, std::ostream& Err)
{
    CMidiPlugin Plugin;
    std::string strError;
    if (!Plugin.Load(MIDI_CLIENT_NAME, strError))
    {
        Err << strError << '\n';
        return EXIT_FAILED;
    }
    std::string strPortName;
    std::string strWarning;
    if (!Plugin.Ports()->SendToPort(strWanted, lstMessages, strPortName, strError, strWarning))
    {
        Err << strError << '\n';
        if (!strWarning.empty())
            Err << "note: " << strWarning << '\n';
        return EXIT_FAILED;
    }
    Out << "Sent " << lstMessages.size() << " message(s) to " << strPortName << '\n';
    return EXIT_DONE;
}
} // namespace

int RunMts(const CMtsOptions& Options, const CCommonOptions& Common, std::ostream& Out,
           std::ostream& Err)
{
    // The run needs something to do: an output file, a port to send to, or both.
    const bool bSomethingToDo = !Options.m_strOutput.empty() || !Options.m_strSendPort.empty();
    // With --list-ports and nothing else, the run ends after the listing. With inputs but neither
    // -o nor --send, it falls through to the usage error below.
    if (Options.m_bListPorts)
    {
        if (const int nStatus = ListPorts(Out, Err); nStatus != EXIT_DONE)
            return nStatus;
        if (!bSomethingToDo && Options.m_vstrInputs.empty())
            return EXIT_DONE;
    }
    if (Options.m_vstrInputs.empty())
        return UsageError(Err, "mts needs the files of the scales to send");
    if (!bSomethingToDo)
        return UsageError(Err, "mts needs -o OUT (.syx or .mid) or --send PORT");
    // This is computed even when there is no output file, but it is only checked when -o was
    // given.
    const EScaleFileKind eOutKind = ScaleFileKindOf(Options.m_strOutput);
    if (!Options.m_strOutput.empty() && eOutKind != EScaleFileKind::SYX &&
        eOutKind != EScaleFileKind::MID)
        return UsageError(Err, Options.m_strOutput +
                                   ": end the output in .syx (system-exclusive messages) or "
                                   ".mid (Standard MIDI File)");
    const std::optional<mts::EMessageKind> eKind = mts::MessageKindFromName(Options.m_strMessage);
    if (!eKind)
        return UsageError(Err, "--message " + Options.m_strMessage +
                                   ": bulk, bank, notes, octave1 or octave2 expected");
    // An index of 0 means the whole list, whose program and bank come from each scale's position,
    // so an explicit --program or --bank would have nothing to number.
    if (Options.m_nIndex == 0 && (Options.m_nProgram || Options.m_nBank))
        return UsageError(Err, "--program and --bank number one scale chosen with --index; a "
                               "list gives scale i program i mod 128 in bank i div 128");

    std::list<CScaleDataset> lstScales;
    if (const int nStatus = ReadAllInputs(Options.m_vstrInputs, Common, lstScales, Out, Err);
        nStatus != EXIT_DONE)
        return nStatus;
    // The number of scales is only known after reading. For example, --index 5 over inputs holding
    // 3 scales is a usage error, and nothing is written.
    if (Options.m_nIndex > static_cast<int>(lstScales.size()))
        return UsageError(Err, "--index " + std::to_string(Options.m_nIndex) +
                                   ": the inputs hold " + std::to_string(lstScales.size()) +
                                   " scale(s)");

    mts::CPlanOptions PlanOptions;
    PlanOptions.m_eKind = *eKind;
    PlanOptions.m_nDevice = Options.m_nDevice;
    // The program defaults to 0 when it is not given, while the bank is passed on as still
    // optional.
    PlanOptions.m_nProgram = Options.m_nProgram.value_or(0);
    PlanOptions.m_nBank = Options.m_nBank;
    // --index counts from 1 and ForScale counts from 0, so --index 1 picks element 0.
    const mts::CTuningPlan Plan =
        Options.m_nIndex > 0
            ? mts::CTuningPlan::ForScale(lstScales, static_cast<std::size_t>(Options.m_nIndex - 1),
                                         PlanOptions)
            : mts::CTuningPlan::ForList(lstScales, PlanOptions);
    if (!Plan.m_bOk)
    {
        Err << Plan.m_strError << '\n';
        return EXIT_FAILED;
    }
    // Standard output is flushed before the notes go to standard error, so that on a shared
    // terminal they appear after what was printed before.
    Out.flush();
    for (const std::string& strNote : Plan.m_vstrNotes)
        Err << "note: " << strNote << '\n';
    Err.flush();

    if (!Options.m_strOutput.empty())
    {
        // The file is written before anything is sent, so a write failure returns before any port
        // is touched.
        const CScaleFileWriteResult Written = WriteTuningPlan(Options.m_strOutput, eOutKind, Plan);
        if (!Written.m_bOk)
        {
            Err << Options.m_strOutput << ": " << Written.m_strError << '\n';
            return EXIT_FAILED;
        }
        Out << Options.m_strOutput << ": " << Written.m_nMessages << " message(s), "
            << Written.m_nBytes << " bytes written\n";
    }
    // When both -o and --send are given, the status of the send becomes the status of the run.
    if (!Options.m_strSendPort.empty())
        return Send(Options.m_strSendPort, Plan.AllMessages(), Out, Err);
    return EXIT_DONE;
}
} // namespace quenbar::tool
