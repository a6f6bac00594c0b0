#pragma once
// The three commands of quenbar-tool. Each reads its files with the editor's
// readers, writes its report to Out and its messages ("FILE: error text") to
// Err, and returns the exit status (ToolOptions.h).

#include <iosfwd>
#include <list>
#include <string>
#include <vector>

#include "ToolOptions.h"
#include "scale/Scale.h"

namespace quenbar::tool
{
/// "FILE: ok, N scale(s)" on Out, or "FILE: ERROR-TEXT" on Err, per file.
int RunCheck(const std::vector<std::string>& vstrFiles, const CCommonOptions& Common,
             std::ostream& Out, std::ostream& Err);
/// Every dataset of the file, as text or as one JSON object.
int RunDump(const std::string& strFile, bool bJson, const CCommonOptions& Common, std::ostream& Out,
            std::ostream& Err);
/// Reads every input in order and writes their datasets to one .msf, or one of
/// them to a .tun, with the editor's writers and safe saving.
int RunConvert(const CConvertOptions& Convert, const CCommonOptions& Common, std::ostream& Out,
               std::ostream& Err);
/// Reads every input in order into lstDatasets, reporting each file that
/// fails on Err; the exit status: done, failed (some file), or usage (a kind
/// that cannot be told).
int ReadAllInputs(const std::vector<std::string>& vstrFiles, const CCommonOptions& Common,
                  std::list<CScaleDataset>& lstDatasets, std::ostream& Out, std::ostream& Err);
} // namespace quenbar::tool
