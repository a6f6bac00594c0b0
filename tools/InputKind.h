#pragma once
// The kinds of file the command-line tool reads: the files of scales that the
// scale file front door tells apart by name (".tun" and "*.tun.*", ".msf",
// ".scl"), and the same kinds by the names --as gives them.

#include <string>

#include "scalefile/ScaleFileKind.h"

namespace quenbar::tool
{
using EFileKind = EScaleFileKind;

/// The kind a file name implies when it is a file of scales; UNKNOWN for any
/// other name, a .syx or .mid file among them.
inline EFileKind KindFromPath(const std::string& strPath)
{
    const EFileKind eKind = ScaleFileKindOf(strPath);
    return IsScaleKind(eKind) ? eKind : EFileKind::UNKNOWN;
}

/// "tun", "msf" or "scl" as given to --as; UNKNOWN for any other text.
inline EFileKind KindFromName(const std::string& strName)
{
    const EFileKind eKind = ScaleFileKindFromName(strName);
    return IsScaleKind(eKind) ? eKind : EFileKind::UNKNOWN;
}
} // namespace quenbar::tool
