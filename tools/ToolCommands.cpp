#include "ToolCommands.h"

#include <iterator>
#include <list>
#include <ostream>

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

int RunConvert(const CConvertOptions& Convert, const CCommonOptions& Common, std::ostream& Out,
               std::ostream& Err)
{
    // Everything the command line alone decides is checked before any file is read.
    // Besides the kinds it reads, convert writes Ableton scales and key tables.
    const EFileKind eWritten = ScaleFileKindOf(Convert.m_strOutput);
    const EFileKind eOutKind =
        IsScaleKind(eWritten) || IsOneScaleKind(eWritten) ? eWritten : EFileKind::UNKNOWN;
    if (eOutKind == EFileKind::UNKNOWN)
        return UsageError(Err, Convert.m_strOutput +
                                   ": cannot tell the kind of output from its name; end it in "
                                   ".tun, .msf, .scl, .ascl or .txt");
    if (Convert.m_nIndex != 0 && eOutKind == EFileKind::MSF)
        return UsageError(Err, "--index selects the scale of a .tun output; an .msf output "
                               "receives all scales");
    if (Convert.m_nIndex < 0)
        return UsageError(Err, "--index counts from 1");

    int nLowVersion = 0;
    int nHighVersion = 0;
    if (!ParseVersionRange(Convert.m_strVersions, nLowVersion, nHighVersion))
        return UsageError(Err, "--versions " + Convert.m_strVersions +
                                   ": LOW-HIGH expected, such as 0-200");
    // The writer knows the versions 0, 100 and 200; a range without any of
    // them would write a file without a tuning.
    const auto Holds = [nLowVersion, nHighVersion](int nVersion)
    { return nLowVersion <= nVersion && nVersion <= nHighVersion; };
    if (!Holds(FORMAT_VERSION_0) && !Holds(FORMAT_VERSION_1) && !Holds(FORMAT_VERSION_2))
        return UsageError(Err, "--versions " + Convert.m_strVersions +
                                   ": the range holds none of the format versions 0, 100, 200");

    std::vector<std::pair<int, std::string>> vChannels;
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
        vChannels.emplace_back(nDataset, strChannels);
    }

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
    for (const auto& [nDataset, strChannels] : vChannels)
    {
        if (nDataset > nCount)
            return UsageError(Err, "--channels " + std::to_string(nDataset) +
                                       "=...: the inputs hold " + ScaleCount(nCount));
        std::next(lstDatasets.begin(), nDataset - 1)->SetChannelAssignment(strChannels);
    }

    CScaleFileWriteOptions Options;
    // A Scala file in the period a musician knows the scale by.
    Options.m_fnScalaDegrees = CScaleShape::ScalaDegreesOf;
    Options.m_nLowVersion = nLowVersion;
    Options.m_nHighVersion = nHighVersion;
    if (IsOneScaleKind(eOutKind))
    {
        const std::string strKind = "." + ScaleFileKindName(eOutKind);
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
        WriteScaleFile(Convert.m_strOutput, eOutKind, lstDatasets, Options);
    if (!Written.m_bOk)
    {
        Err << Convert.m_strOutput << ": " << Written.m_strError << '\n';
        return EXIT_FAILED;
    }
    Out << Convert.m_strOutput << ": " << WrittenText(eOutKind, Written) << '\n';
    // Keys that a Scala pair cannot carry are never dropped without a word.
    for (const std::string& strNote : Written.m_vstrNotes)
    {
        Out.flush();
        Err << Convert.m_strOutput << ": " << strNote << '\n';
    }
    return EXIT_DONE;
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
