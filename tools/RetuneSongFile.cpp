/*
 * Rewrites a Standard MIDI File so that it plays in the list's tunings. First it checks what the
 * command line alone decides, then reads the list's datasets and builds channel tables from them.
 * It hands the paths, settings and tables to the retuner. The retuner's error goes to Err. A note
 * about any notes left out also goes to Err, and a summary line goes to Out.
 */
#include "RetuneSongFile.h"

#include <list>
#include <memory>
#include <ostream>

#include "ToolCommands.h"
#include "retune/MidiFileRetuning.h"
#include "sound/ScaleChannelTables.h"

namespace quenbar::tool
{
namespace
{
const char* MethodName(retune::ERetuneMethod eMethod)
{
    switch (eMethod)
    {
    case retune::ERetuneMethod::Mpe:
        return "MPE";
    case retune::ERetuneMethod::ChannelBend:
        return "per-channel pitch bend";
    case retune::ERetuneMethod::MtsJustInTime:
        return "MTS just in time";
    }
    // Reached only for a value outside the three enumerators; the summary then names no method.
    return "";
}
} // namespace

int RetuneSongFile(const std::string& strList, const std::string& strSong,
                   const std::string& strOutput, bool bPortsGiven,
                   const retune::CRetuneSettings& Settings, const CCommonOptions& Common,
                   std::ostream& Out, std::ostream& Err)
{
    // Checked before any file is read, so a wrong command line costs no reading.
    if (strSong.empty() || strOutput.empty())
        return UsageError(Err, "retuning a MIDI file needs the song and -o OUT.mid: retune LIST "
                               "SONG.mid -o OUT.mid");
    if (bPortsGiven)
        return UsageError(Err, "a MIDI file is retuned without --in and --out");

    std::list<CScaleDataset> lstScales;
    // A failed or usage status from reading the list is passed out unchanged.
    if (const int nStatus = ReadAllInputs({strList}, Common, lstScales, Out, Err);
        nStatus != EXIT_DONE)
        return nStatus;
    const auto pTables = std::make_unique<CChannelTables>(MakeChannelTables(lstScales, nullptr));

    retune::CMidiFileRetuning Summary;
    std::size_t nBytes = 0;
    std::string strError;
    if (!retune::RetuneMidiFileOnDisk(strSong, strOutput, Settings, *pTables, Summary, nBytes,
                                      strError))
    {
        Err << strError << '\n';
        return EXIT_FAILED;
    }
    // The summary keeps only the count and the channel and key of the last note left out.
    if (Summary.m_nOutOfReach > 0)
        Err << "note: " << Summary.m_nOutOfReach
            << " note(s) out of reach of the method were left out (the last: channel "
            << Summary.m_nOutOfReachChannel << ", key " << Summary.m_nOutOfReachKey << ")\n";
    Out << strOutput << ": " << Summary.m_nNotes << " note(s) retuned by "
        << MethodName(Settings.m_eMethod) << ", " << nBytes << " bytes written\n";
    return EXIT_DONE;
}
} // namespace quenbar::tool
