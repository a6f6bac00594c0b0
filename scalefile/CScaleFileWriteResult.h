#pragma once
// Writing scales as any kind of file: what the write did, and WriteScaleFile,
// the one place that picks the writer for a kind. Every writer saves safely:
// a failed write leaves an existing file as it was.

#include <cstddef>
#include <list>
#include <string>
#include <vector>

#include "scale/CScaleDataset.h"
#include "scalefile/CScaleFileWriteOptions.h"
#include "scalefile/ScaleFileKind.h"

namespace quenbar
{
namespace mts
{
class CTuningPlan;
}

/// What a write of scales did, or why it did not.
class CScaleFileWriteResult
{
public:
    virtual ~CScaleFileWriteResult() = default;

    /// True when every file was written.
    bool m_bOk = false;
    /// The writer's error text, unchanged; never empty when m_bOk is false.
    std::string m_strError;
    /// What the user should know about what was written: keys a Scala pair
    /// does not give back, keys the tuning messages clamp, channels they do
    /// not reach. Filled also when saving the file failed.
    std::vector<std::string> m_vstrNotes;
    /// Scales written.
    std::size_t m_nScales = 0;

    /// .scl: the mapping saved beside the scale, the degrees of the scale and
    /// its period in keys (0 when the keys have none); .ascl: the degrees.
    std::string m_strMappingPath;
    int m_nDegrees = 0;
    int m_nPeriod = 0;

    /// .syx and .mid: the messages and the bytes in the file.
    std::size_t m_nMessages = 0;
    std::size_t m_nBytes = 0;
};

/// Writes scales of lstScales to strPath as eKind: every scale into an .msf
/// file; the scale of Options.m_nIndex (or the list's only one) into a .tun
/// file, or into a Scala scale with its mapping beside it, an Ableton Live
/// scale (.ascl) or a table of its keys (.txt); the tuning messages
/// of the list, or of the scale of Options.m_nIndex, into a .syx or .mid file.
/// The datasets' own error texts are left as their writers leave them; the
/// list is otherwise unchanged.
CScaleFileWriteResult WriteScaleFile(const std::string& strPath, EScaleFileKind eKind,
                                     std::list<CScaleDataset>& lstScales,
                                     const CScaleFileWriteOptions& Options = {});

/// Writes the messages of a tuning plan made already (to be sent to a port as
/// well, say) to strPath as a .syx or .mid file; the plan's notes are passed on.
CScaleFileWriteResult WriteTuningPlan(const std::string& strPath, EScaleFileKind eKind,
                                      const mts::CTuningPlan& Plan);
} // namespace quenbar
