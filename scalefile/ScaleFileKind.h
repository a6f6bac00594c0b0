#pragma once
// The kinds of file that scales are read from and written to, told apart by
// the file's own name, letter case ignored: ".msf" multiple-scale files, ".tun"
// and "*.tun.*" tuning files, ".scl" Scala scales (written with a ".kbm"
// keyboard mapping beside them), and the MIDI tuning messages of ".syx" and
// ".mid" files, which are only written.

#include <string>

namespace quenbar
{
enum class EScaleFileKind
{
    UNKNOWN,
    TUN, ///< one dataset: ".tun", or "*.tun.*" such as "x.tun.bak"
    MSF, ///< a list of datasets: ".msf"
    SCL, ///< a Scala scale: ".scl"; written with its mapping, ".kbm"
    SYX, ///< system-exclusive tuning messages: ".syx"
    MID, ///< a Standard MIDI File of tuning messages and channel selects: ".mid"
};

/// The message of a read or write asked for a kind it cannot handle.
inline constexpr char UNKNOWN_KIND_ERROR[] = "Unknown kind of file.";

/// The kind the last part of strPath names. The suffix at the end decides
/// ("x.tun.msf" is a multiple-scale file); "*.tun.*" counts as a tuning file
/// only when no other suffix does. UNKNOWN for any other name, for a name that
/// is nothing but the suffix (".tun") and for a path ending in "/".
EScaleFileKind ScaleFileKindOf(const std::string& strPath);

/// "tun", "msf", "scl", "syx" or "mid", in lower case as a command line gives
/// it; UNKNOWN for any other text.
EScaleFileKind ScaleFileKindFromName(const std::string& strName);

/// "tun", "msf", "scl", "syx", "mid" or "unknown".
std::string ScaleFileKindName(EScaleFileKind eKind);

/// True for the kinds that hold scales and are read as well as written: TUN,
/// MSF and SCL.
bool IsScaleKind(EScaleFileKind eKind);
} // namespace quenbar
