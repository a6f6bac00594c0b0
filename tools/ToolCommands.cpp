#include "ToolCommands.h"

#include <iterator>
#include <list>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "CToolInputs.h"
#include "DatasetJson.h"
#include "DatasetText.h"
#include "InputKind.h"
#include "makescale/CScaleShape.h"
#include "scalefile/ScaleFile.h"

namespace quenbar::tool
{
namespace
{
void WriteJson(std::ostream& Out, const std::string& strPath, const CScaleFileReadResult& Read)
{
    // Texts are valid UTF-8 by now; "replace" only guards the promise that
    // dumping never throws.
    Out << InputToJson(strPath, Read)
               .dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace)
        << '\n';
}

std::string ScaleCount(std::size_t nCount)
{
    return std::to_string(nCount) + " scale(s)";
}

// What a written file holds, after "OUT: ".
std::string WrittenText(EFileKind eKind, const CScaleFileWriteResult& Written)
{
    std::string strText = ScaleCount(Written.m_nScales) + " written";
    if (eKind == EFileKind::ASCL)
        return strText + " as " + std::to_string(Written.m_nDegrees) + " degree(s)";
    if (eKind != EFileKind::SCL)
        return strText;
    strText += " as " + std::to_string(Written.m_nDegrees) + " degree(s), ";
    if (Written.m_nPeriod > 0)
        strText += "repeating every " + std::to_string(Written.m_nPeriod) + " key(s)";
    else
        strText += "without a period";
    return strText + "; mapping " + Written.m_strMappingPath;
}
} // namespace

int RunCheck(const std::vector<std::string>& vstrFiles, const CCommonOptions& Common,
             std::ostream& Out, std::ostream& Err)
{
    return ReadInputs(
        vstrFiles, Common,
        [&Out](const std::string& strPath, CScaleFileReadResult& Read)
        {
            if (Read.m_bOk)
                Out << strPath << ": ok, " << ScaleCount(Read.m_lstDatasets.size()) << '\n';
        },
        Out, Err);
}

int RunDump(const std::string& strFile, bool bJson, const CCommonOptions& Common, std::ostream& Out,
            std::ostream& Err)
{
    CToolInputs Inputs;
    const int nStatus = Inputs.Prepare({strFile}, Common, Err);
    if (nStatus == EXIT_USAGE)
        return nStatus;
    if (nStatus != EXIT_DONE)
    {
        // The scale is not read without its mapping; JSON readers still get
        // the object of a failed input, with the mapping file's message.
        if (bJson)
        {
            CScaleFileReadResult Failed;
            Failed.m_strError = Inputs.m_strMappingError;
            WriteJson(Out, strFile, Failed);
        }
        Out.flush();
        Err << Inputs.m_strMappingError << '\n';
        return EXIT_FAILED;
    }

    return Inputs.ReadEach(
        [bJson, &Out](const std::string& strPath, CScaleFileReadResult& Read)
        {
            if (bJson)
            {
                WriteJson(Out, strPath, Read);
                return;
            }
            Out << "File: " << strPath << '\n';
            int nNumber = 1;
            const int nCount = static_cast<int>(Read.m_lstDatasets.size());
            for (const CScaleDataset& Dataset : Read.m_lstDatasets)
            {
                Out << '\n';
                WriteDatasetText(Out, Dataset, nNumber++, nCount);
            }
        },
        Out, Err);
}

namespace
{
// What the command line of convert decides before any file is read.
struct CConvertPlan
{
    EFileKind m_eOutKind = EFileKind::UNKNOWN;
    int m_nLowVersion = 0;
    int m_nHighVersion = 0;
    /// Scale number from 1 and its channel text, for each --channels.
    std::vector<std::pair<int, std::string>> m_vChannels;
};

// EXIT_DONE with the plan filled, or the usage error, so that everything the
// command line alone decides is checked before any file is read.
int PlanConvert(const CConvertOptions& Convert, CConvertPlan& Plan, std::ostream& Err)
{
    // Besides the kinds it reads, convert writes Ableton scales and key tables.
    const EFileKind eWritten = ScaleFileKindOf(Convert.m_strOutput);
    Plan.m_eOutKind =
        IsScaleKind(eWritten) || IsOneScaleKind(eWritten) ? eWritten : EFileKind::UNKNOWN;
    if (Plan.m_eOutKind == EFileKind::UNKNOWN)
        return UsageError(Err, Convert.m_strOutput +
                                   ": cannot tell the kind of output from its name; end it in "
                                   ".tun, .msf, .scl, .ascl or .txt");
    if (Convert.m_nIndex != 0 && Plan.m_eOutKind == EFileKind::MSF)
        return UsageError(Err, "--index selects the scale of a .tun output; an .msf output "
                               "receives all scales");
    if (Convert.m_nIndex < 0)
        return UsageError(Err, "--index counts from 1");

    if (!ParseVersionRange(Convert.m_strVersions, Plan.m_nLowVersion, Plan.m_nHighVersion))
        return UsageError(Err, "--versions " + Convert.m_strVersions +
                                   ": LOW-HIGH expected, such as 0-200");
    // The writer knows the versions 0, 100 and 200; a range without any of
    // them would write a file without a tuning.
    const auto Holds = [&Plan](int nVersion)
    { return Plan.m_nLowVersion <= nVersion && nVersion <= Plan.m_nHighVersion; };
    if (!Holds(FORMAT_VERSION_0) && !Holds(FORMAT_VERSION_1) && !Holds(FORMAT_VERSION_2))
        return UsageError(Err, "--versions " + Convert.m_strVersions +
                                   ": the range holds none of the format versions 0, 100, 200");

    for (const std::string& strOption : Convert.m_vstrChannels)
    {
        int nDataset = 0;
        std::string strChannels;
        if (!ParseChannelOption(strOption, nDataset, strChannels))
            return UsageError(Err, "--channels " + strOption +
                                       ": K=TEXT expected, K the scale's number from 1");
        CScaleDataset Scratch;
        if (!Scratch.SetChannelAssignment(strChannels))
            return UsageError(Err, "--channels " + strOption + ": " + CHANNEL_SYNTAX_ERROR);
        Plan.m_vChannels.emplace_back(nDataset, strChannels);
    }
    return EXIT_DONE;
}

// Writes the scales read as the plan says, and reports it.
int WriteConverted(const CConvertOptions& Convert, const CConvertPlan& Plan,
                   std::list<CScaleDataset>& lstDatasets,
                   const std::vector<std::string>& vstrSources, std::ostream& Out,
                   std::ostream& Err)
{
    const int nCount = static_cast<int>(lstDatasets.size());
    CScaleFileWriteOptions Options;
    // A Scala file in the period a musician knows the scale by.
    Options.m_fnScalaDegrees = CScaleShape::ScalaDegreesOf;
    Options.m_nLowVersion = Plan.m_nLowVersion;
    Options.m_nHighVersion = Plan.m_nHighVersion;
    if (IsOneScaleKind(Plan.m_eOutKind))
    {
        const std::string strKind = "." + ScaleFileKindName(Plan.m_eOutKind);
        if (Convert.m_nIndex == 0 && nCount != 1)
            return UsageError(Err, "the inputs hold " + ScaleCount(nCount) + "; a " + strKind +
                                       " file takes one, choose it with --index N");
        const int nIndex = Convert.m_nIndex == 0 ? 1 : Convert.m_nIndex;
        if (nIndex > nCount)
            return UsageError(Err, "--index " + std::to_string(nIndex) + ": the inputs hold " +
                                       ScaleCount(nCount));
        Options.m_nIndex = static_cast<std::size_t>(nIndex - 1);
        Options.m_strSource = vstrSources[static_cast<std::size_t>(nIndex - 1)];
    }

    const CScaleFileWriteResult Written =
        WriteScaleFile(Convert.m_strOutput, Plan.m_eOutKind, lstDatasets, Options);
    if (!Written.m_bOk)
    {
        Err << Convert.m_strOutput << ": " << Written.m_strError << '\n';
        return EXIT_FAILED;
    }
    Out << Convert.m_strOutput << ": " << WrittenText(Plan.m_eOutKind, Written) << '\n';
    // Keys that a Scala pair cannot carry are never dropped without a word.
    for (const std::string& strNote : Written.m_vstrNotes)
    {
        Out.flush();
        Err << Convert.m_strOutput << ": " << strNote << '\n';
    }
    return EXIT_DONE;
}
} // namespace

int RunConvert(const CConvertOptions& Convert, const CCommonOptions& Common, std::ostream& Out,
               std::ostream& Err)
{
    CConvertPlan Plan;
    if (const int nStatus = PlanConvert(Convert, Plan, Err); nStatus != EXIT_DONE)
        return nStatus;

    // Every input is read, so that one run reports every broken file; nothing
    // is written unless all of them were read.
    std::list<CScaleDataset> lstDatasets;
    std::vector<std::string> vstrSources; // the input of each dataset
    if (const int nStatus = ReadInputs(
            Convert.m_vstrInputs, Common,
            [&](const std::string& strPath, CScaleFileReadResult& Read)
            {
                if (!Read.m_bOk)
                    return;
                vstrSources.insert(vstrSources.end(), Read.m_lstDatasets.size(), strPath);
                lstDatasets.splice(lstDatasets.end(), Read.m_lstDatasets);
            },
            Out, Err);
        nStatus != EXIT_DONE)
        return nStatus;

    const int nCount = static_cast<int>(lstDatasets.size());
    for (const auto& [nDataset, strChannels] : Plan.m_vChannels)
    {
        if (nDataset > nCount)
            return UsageError(Err, "--channels " + std::to_string(nDataset) +
                                       "=...: the inputs hold " + ScaleCount(nCount));
        std::next(lstDatasets.begin(), nDataset - 1)->SetChannelAssignment(strChannels);
    }
    return WriteConverted(Convert, Plan, lstDatasets, vstrSources, Out, Err);
}

int ReadAllInputs(const std::vector<std::string>& vstrFiles, const CCommonOptions& Common,
                  std::list<CScaleDataset>& lstDatasets, std::ostream& Out, std::ostream& Err)
{
    return ReadInputs(
        vstrFiles, Common,
        [&lstDatasets](const std::string&, CScaleFileReadResult& Read)
        {
            if (Read.m_bOk)
                lstDatasets.splice(lstDatasets.end(), Read.m_lstDatasets);
        },
        Out, Err);
}
} // namespace quenbar::tool
