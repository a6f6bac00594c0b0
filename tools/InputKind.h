#pragma once
// The kinds of file the command-line tool reads and writes, told apart by
// their names: ".msf" multiple-scale files, ".tun" and "*.tun.*" tuning files,
// ".scl" Scala scales.

#include <string>

namespace quenbar::tool
{
enum class EFileKind
{
    UNKNOWN,
    TUN,
    MSF,
    SCL
};

/// The kind a file name implies, letter case ignored; UNKNOWN for any other name.
EFileKind KindFromPath(const std::string& strPath);
/// "tun", "msf" or "scl" as given to --as; UNKNOWN for any other text.
EFileKind KindFromName(const std::string& strName);
/// "tun", "msf", "scl" or "unknown".
std::string KindName(EFileKind eKind);
} // namespace quenbar::tool
