/*
 * Handles a command's input files in two steps. Prepare fixes each file's kind and loads the
 * keyboard mapping. ReadEach then reads the files in order, handing every result to a callback and
 * reporting failures on Err. ReadInputs runs both steps and prints any mapping error in between.
 */
#include "CToolInputs.h"

#include <filesystem>
#include <ostream>
#include <system_error>

#include "tunfile/ReadingHeap.h"

namespace quenbar::tool
{
int CToolInputs::Prepare(const std::vector<std::string>& vstrFiles, const CCommonOptions& Common,
                         std::ostream& Err)
{
    // m_veKinds stays parallel to m_vstrFiles, index for index; a --as value overrides the kind
    // every file's name would give.
    m_vstrFiles = vstrFiles;
    m_veKinds.clear();
    m_strMappingError.clear();
    for (const std::string& strFile : vstrFiles)
    {
        const EFileKind eKind =
            Common.m_strAs.empty() ? KindFromPath(strFile) : KindFromName(Common.m_strAs);
        // The first file whose kind cannot be told stops Prepare with a usage error, leaving the
        // mapping unloaded.
        if (eKind == EFileKind::UNKNOWN)
            return UsageError(Err, strFile + ": cannot tell the kind of file from its name (.tun, "
                                             "*.tun.*, .msf, .scl); name it with --as tun|msf|scl");
        m_veKinds.push_back(eKind);
    }

    // Scala scales take the mapping file of --kbm, or the default mapping.
    m_Mapping.SetDefault();
    if (Common.m_strKbm.empty() || m_Mapping.ReadFromFile(Common.m_strKbm) == 1)
        return EXIT_DONE;
    // The message is stored rather than written, leaving the caller to decide when it appears on
    // Err.
    m_strMappingError = Common.m_strKbm + ": " + m_Mapping.m_Error.GetError();
    return EXIT_FAILED;
}

int CToolInputs::ReadEach(const FnInput& fnEach, std::ostream& Out, std::ostream& Err) const
{
    // The sizes of all files are summed for PrepareHeapForReading; a file whose size cannot be
    // read adds 0.
    std::uintmax_t nBytes = 0;
    for (const std::string& strFile : m_vstrFiles)
    {
        std::error_code Error;
        const std::uintmax_t nSize = std::filesystem::file_size(strFile, Error);
        nBytes += Error ? 0 : nSize;
    }
    PrepareHeapForReading(nBytes);
    int nStatus = EXIT_DONE;
    for (std::size_t i = 0; i < m_vstrFiles.size(); ++i)
    {
        // A failed file does not stop the loop: later files are still read, and the status stays
        // EXIT_FAILED.
        CScaleFileReadResult Read = ReadScaleFile(m_vstrFiles[i], m_veKinds[i], m_Mapping);
        // The callback sees every result, a failed one too, before its error line is written.
        fnEach(m_vstrFiles[i], Read);
        if (Read.m_bOk)
            continue;
        // Keep the order of the lines when both streams go to one terminal.
        Out.flush();
        Err << m_vstrFiles[i] << ": " << Read.m_strError << '\n';
        Err.flush();
        nStatus = EXIT_FAILED;
    }
    return nStatus;
}

int ReadInputs(const std::vector<std::string>& vstrFiles, const CCommonOptions& Common,
               const FnInput& fnEach, std::ostream& Out, std::ostream& Err)
{
    CToolInputs Inputs;
    const int nStatus = Inputs.Prepare(vstrFiles, Common, Err);
    // The mapping error is printed before the status check, as Prepare only stored it.
    if (!Inputs.m_strMappingError.empty())
        Err << Inputs.m_strMappingError << '\n';
    if (nStatus != EXIT_DONE)
        return nStatus;
    return Inputs.ReadEach(fnEach, Out, Err);
}
} // namespace quenbar::tool
