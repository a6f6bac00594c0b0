#pragma once
// The input files of one command of the tool: the kind of each from --as or
// from its name, the keyboard mapping of --kbm for Scala scales, and the one
// loop that reads them in order through the scale file front door.

#include <functional>
#include <iosfwd>
#include <string>
#include <vector>

#include "InputKind.h"
#include "ToolOptions.h"
#include "scala/CKeyboardMapping.h"
#include "scalefile/CScaleFileReadResult.h"

namespace quenbar::tool
{
/// Sees one input as it was read, a failed one too.
using FnInput = std::function<void(const std::string& strPath, CScaleFileReadResult& Read)>;

class CToolInputs
{
public:
    CToolInputs() = default;
    virtual ~CToolInputs() = default;

    /// Tells the kind of every file and loads the mapping. EXIT_USAGE, with
    /// the usage message on Err, when a name tells nothing; EXIT_FAILED when
    /// the mapping cannot be read, with its message, which names the mapping
    /// file, in m_strMappingError and not yet written; otherwise EXIT_DONE.
    int Prepare(const std::vector<std::string>& vstrFiles, const CCommonOptions& Common,
                std::ostream& Err);

    /// Reads every file in order. fnEach sees each as read, before a failure
    /// is written to Err as "FILE: error text". EXIT_DONE, or EXIT_FAILED when
    /// some file could not be read.
    int ReadEach(const FnInput& fnEach, std::ostream& Out, std::ostream& Err) const;

    std::string m_strMappingError;

private:
    std::vector<std::string> m_vstrFiles;
    std::vector<EFileKind> m_veKinds;
    CKeyboardMapping m_Mapping;
};

/// Prepare, the mapping's message written to Err, then ReadEach: the exit
/// status of the first step that did not finish.
int ReadInputs(const std::vector<std::string>& vstrFiles, const CCommonOptions& Common,
               const FnInput& fnEach, std::ostream& Out, std::ostream& Err);
} // namespace quenbar::tool
