#include "ToolCommands.h"

#include <iterator>
#include <list>
#include <ostream>

#include "CToolInput.h"
#include "DatasetJson.h"
#include "DatasetText.h"
#include "InputKind.h"
#include "scala/Scala.h"

namespace quenbar::tool
{
namespace
{
int UsageError(std::ostream& Err, const std::string& strMessage)
{
    Err << "quenbar-tool: " << strMessage << "\nRun with --help for more information.\n";
    return EXIT_USAGE;
}

// The kind of every input, from --as or from its name; false (with the usage
// message written) when a name tells nothing.
bool ResolveKinds(const std::vector<std::string>& vstrFiles, const CCommonOptions& Common,
                  std::vector<EFileKind>& veKinds, std::ostream& Err)
{
    veKinds.clear();
    for (const std::string& strFile : vstrFiles)
    {
        const EFileKind eKind =
            Common.m_strAs.empty() ? KindFromPath(strFile) : KindFromName(Common.m_strAs);
        if (eKind == EFileKind::UNKNOWN)
        {
            UsageError(Err, strFile +
                                ": cannot tell the kind of file from its name (.tun, *.tun.*, "
                                ".msf, .scl); name it with --as tun|msf|scl");
            return false;
        }
        veKinds.push_back(eKind);
    }
    return true;
}

// The mapping for Scala scales: the file of --kbm, or the default one. False
// with the message, which names the mapping file, when that cannot be read.
bool LoadMapping(const CCommonOptions& Common, CKeyboardMapping& Mapping, std::string& strError)
{
    Mapping.SetDefault();
    strError.clear();
    if (Common.m_strKbm.empty())
        return true;
    if (Mapping.ReadFromFile(Common.m_strKbm) == 1)
        return true;
    strError = Common.m_strKbm + ": " + Mapping.m_Error.GetError();
    return false;
}

bool LoadMapping(const CCommonOptions& Common, CKeyboardMapping& Mapping, std::ostream& Err)
{
    std::string strError;
    if (LoadMapping(Common, Mapping, strError))
        return true;
    Err << strError << '\n';
    return false;
}

void ReportFailure(const CToolInput& Input, std::ostream& Out, std::ostream& Err)
{
    // Keep the order of the lines when both streams go to one terminal.
    Out.flush();
    Err << Input.m_strPath << ": " << Input.m_strError << '\n';
    Err.flush();
}

void WriteJson(std::ostream& Out, const CToolInput& Input)
{
    // Texts are valid UTF-8 by now; "replace" only guards the promise that
    // dumping never throws.
    Out << InputToJson(Input).dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace)
        << '\n';
}

std::string ScaleCount(std::size_t nCount)
{
    return std::to_string(nCount) + " scale(s)";
}

// The scale as a Scala scale at strOutput and its mapping beside it.
int WriteScala(const CScaleDataset& Dataset, const std::string& strSource,
               const std::string& strOutput, std::ostream& Out, std::ostream& Err)
{
    CScalaExport Export;
    if (!Export.WriteFiles(Dataset, strSource, strOutput))
    {
        Err << strOutput << ": " << Export.m_Error.GetError() << '\n';
        return EXIT_FAILED;
    }
    Out << strOutput << ": " << ScaleCount(1) << " written as " << Export.m_nDegrees
        << " degree(s), ";
    if (Export.m_nPeriod > 0)
        Out << "repeating every " << Export.m_nPeriod << " key(s)";
    else
        Out << "without a period";
    Out << "; mapping " << CScalaExport::MappingPathFor(strOutput) << '\n';
    // Keys that the files cannot carry are never dropped without a word.
    if (!Export.m_vnLostKeys.empty())
    {
        Out.flush();
        Err << strOutput << ": " << Export.LostKeysText() << '\n';
    }
    return EXIT_DONE;
}
} // namespace

int RunCheck(const std::vector<std::string>& vstrFiles, const CCommonOptions& Common,
             std::ostream& Out, std::ostream& Err)
{
    std::vector<EFileKind> veKinds;
    if (!ResolveKinds(vstrFiles, Common, veKinds, Err))
        return EXIT_USAGE;
    CKeyboardMapping Mapping;
    if (!LoadMapping(Common, Mapping, Err))
        return EXIT_FAILED;

    int nStatus = EXIT_DONE;
    for (std::size_t i = 0; i < vstrFiles.size(); ++i)
    {
        CToolInput Input;
        if (Input.Read(vstrFiles[i], veKinds[i], Mapping))
        {
            Out << Input.m_strPath << ": ok, " << ScaleCount(Input.m_lstDatasets.size()) << '\n';
        }
        else
        {
            ReportFailure(Input, Out, Err);
            nStatus = EXIT_FAILED;
        }
    }
    return nStatus;
}

int RunDump(const std::string& strFile, bool bJson, const CCommonOptions& Common, std::ostream& Out,
            std::ostream& Err)
{
    std::vector<EFileKind> veKinds;
    if (!ResolveKinds({strFile}, Common, veKinds, Err))
        return EXIT_USAGE;
    CKeyboardMapping Mapping;
    std::string strMappingError;
    if (!LoadMapping(Common, Mapping, strMappingError))
    {
        // The scale is not read without its mapping; JSON readers still get
        // the object of a failed input, with the mapping file's message.
        if (bJson)
        {
            CToolInput Failed;
            Failed.m_strPath = strFile;
            Failed.m_strError = strMappingError;
            WriteJson(Out, Failed);
        }
        Out.flush();
        Err << strMappingError << '\n';
        return EXIT_FAILED;
    }

    CToolInput Input;
    Input.Read(strFile, veKinds[0], Mapping);
    if (bJson)
    {
        WriteJson(Out, Input);
    }
    else
    {
        Out << "File: " << strFile << '\n';
        int nNumber = 1;
        const int nCount = static_cast<int>(Input.m_lstDatasets.size());
        for (const CScaleDataset& Dataset : Input.m_lstDatasets)
        {
            Out << '\n';
            WriteDatasetText(Out, Dataset, nNumber++, nCount);
        }
    }
    if (!Input.m_bOk)
    {
        ReportFailure(Input, Out, Err);
        return EXIT_FAILED;
    }
    return EXIT_DONE;
}

int RunConvert(const CConvertOptions& Convert, const CCommonOptions& Common, std::ostream& Out,
               std::ostream& Err)
{
    // Everything the command line alone decides is checked before any file is read.
    const EFileKind eOutKind = KindFromPath(Convert.m_strOutput);
    if (eOutKind == EFileKind::UNKNOWN)
        return UsageError(Err, Convert.m_strOutput +
                                   ": cannot tell the kind of output from its name; end it in "
                                   ".tun, .msf or .scl");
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

    std::vector<EFileKind> veKinds;
    if (!ResolveKinds(Convert.m_vstrInputs, Common, veKinds, Err))
        return EXIT_USAGE;
    CKeyboardMapping Mapping;
    if (!LoadMapping(Common, Mapping, Err))
        return EXIT_FAILED;

    // Every input is read, so that one run reports every broken file; nothing
    // is written unless all of them were read.
    std::list<CScaleDataset> lstDatasets;
    std::vector<std::string> vstrSources; // the input of each dataset
    bool bAllRead = true;
    for (std::size_t i = 0; i < Convert.m_vstrInputs.size(); ++i)
    {
        CToolInput Input;
        if (Input.Read(Convert.m_vstrInputs[i], veKinds[i], Mapping))
        {
            vstrSources.insert(vstrSources.end(), Input.m_lstDatasets.size(), Input.m_strPath);
            lstDatasets.splice(lstDatasets.end(), Input.m_lstDatasets);
        }
        else
        {
            ReportFailure(Input, Out, Err);
            bAllRead = false;
        }
    }
    if (!bAllRead)
        return EXIT_FAILED;

    const int nCount = static_cast<int>(lstDatasets.size());
    for (const auto& [nDataset, strChannels] : vChannels)
    {
        if (nDataset > nCount)
            return UsageError(Err, "--channels " + std::to_string(nDataset) +
                                       "=...: the inputs hold " + ScaleCount(nCount));
        std::next(lstDatasets.begin(), nDataset - 1)->SetChannelAssignment(strChannels);
    }

    if (eOutKind == EFileKind::TUN || eOutKind == EFileKind::SCL)
    {
        const char* pszKind = eOutKind == EFileKind::TUN ? ".tun" : ".scl";
        if (Convert.m_nIndex == 0 && nCount != 1)
            return UsageError(Err, "the inputs hold " + ScaleCount(nCount) + "; a " + pszKind +
                                       " file takes one, choose it with --index N");
        const int nIndex = Convert.m_nIndex == 0 ? 1 : Convert.m_nIndex;
        if (nIndex > nCount)
            return UsageError(Err, "--index " + std::to_string(nIndex) + ": the inputs hold " +
                                       ScaleCount(nCount));
        CScaleDataset& Dataset = *std::next(lstDatasets.begin(), nIndex - 1);
        if (eOutKind == EFileKind::SCL)
            return WriteScala(Dataset, vstrSources[static_cast<std::size_t>(nIndex - 1)],
                              Convert.m_strOutput, Out, Err);
        if (!Dataset.WriteToFile(Convert.m_strOutput, nLowVersion, nHighVersion))
        {
            Err << Convert.m_strOutput << ": " << Dataset.m_Error.GetError() << '\n';
            return EXIT_FAILED;
        }
        Out << Convert.m_strOutput << ": " << ScaleCount(1) << " written\n";
        return EXIT_DONE;
    }

    CScaleCollection Collection;
    Collection.m_lstDatasets = std::move(lstDatasets);
    if (!Collection.WriteToFile(Convert.m_strOutput, nLowVersion, nHighVersion))
    {
        Err << Convert.m_strOutput << ": " << Collection.m_Error.GetError() << '\n';
        return EXIT_FAILED;
    }
    Out << Convert.m_strOutput << ": " << ScaleCount(Collection.m_lstDatasets.size())
        << " written\n";
    return EXIT_DONE;
}

int ReadAllInputs(const std::vector<std::string>& vstrFiles, const CCommonOptions& Common,
                  std::list<CScaleDataset>& lstDatasets, std::ostream& Out, std::ostream& Err)
{
    std::vector<EFileKind> veKinds;
    if (!ResolveKinds(vstrFiles, Common, veKinds, Err))
        return EXIT_USAGE;
    CKeyboardMapping Mapping;
    if (!LoadMapping(Common, Mapping, Err))
        return EXIT_FAILED;
    int nStatus = EXIT_DONE;
    for (std::size_t i = 0; i < vstrFiles.size(); ++i)
    {
        CToolInput Input;
        if (Input.Read(vstrFiles[i], veKinds[i], Mapping))
        {
            lstDatasets.splice(lstDatasets.end(), Input.m_lstDatasets);
        }
        else
        {
            ReportFailure(Input, Out, Err);
            nStatus = EXIT_FAILED;
        }
    }
    return nStatus;
}
} // namespace quenbar::tool
