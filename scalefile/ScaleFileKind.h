#pragma once
// The kinds of file that scales are read from and written to, told apart by
// the file's own name, letter case ignored: ".msf" multiple-scale files, ".tun"
// and "*.tun.*" tuning files, ".scl" Scala scales (written with a ".kbm"
// keyboard mapping beside them), and the kinds that are only written: the
// MIDI tuning messages of ".syx" and ".mid" files, Ableton Live scales
// (".ascl") and plain tables of the 128 keys (".txt").

#include <string>

namespace quenbar
{
enum class EScaleFileKind
{
    UNKNOWN,
    TUN,  ///< one dataset: ".tun", or "*.tun.*" such as "x.tun.bak"
    MSF,  ///< a list of datasets: ".msf"
    SCL,  ///< a Scala scale: ".scl"; written with its mapping, ".kbm"
    SYX,  ///< system-exclusive tuning messages: ".syx"
    MID,  ///< a Standard MIDI File of tuning messages and channel selects: ".mid"
    ASCL, ///< an Ableton Live scale, a Scala scale with directives: ".ascl"
    TXT,  ///< a table of the 128 keys, their note names, Hz and cents: ".txt"
};

/// The message of a read or write asked for a kind it cannot handle.
inline constexpr char UNKNOWN_KIND_ERROR[] = "Unknown kind of file.";

/// The kind the last part of strPath names. The suffix at the end decides
/// ("x.tun.msf" is a multiple-scale file); "*.tun.*" counts as a tuning file
/// only when no other suffix does. UNKNOWN for any other name, for a name that
/// is nothing but the suffix (".tun") and for a path ending in "/".
EScaleFileKind ScaleFileKindOf(const std::string& strPath);

/// "tun", "msf", "scl", "syx", "mid", "ascl" or "txt", in lower case as a
/// command line gives it; UNKNOWN for any other text.
EScaleFileKind ScaleFileKindFromName(const std::string& strName);

/// "tun", "msf", "scl", "syx", "mid", "ascl", "txt" or "unknown".
std::string ScaleFileKindName(EScaleFileKind eKind);

/// True for the kinds that hold scales and are read as well as written: TUN,
/// MSF and SCL.
bool IsScaleKind(EScaleFileKind eKind);

/// True for the kinds a file of one scale is written as: TUN, SCL, ASCL, TXT.
bool IsOneScaleKind(EScaleFileKind eKind);
} // namespace quenbar
