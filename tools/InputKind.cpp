/*
 * Maps a file path or a --as name to a scale file kind, and a kind back to its lowercase name.
 * Path matching looks only at the lowercased last path component.
 */
#include "InputKind.h"

#include "text/Text.h"

namespace quenbar::tool
{
namespace
{
bool EndsWith(const std::string& strText, const std::string& strEnd)
{
    // The size check runs first, so the compare offset never goes below zero; "ab" against ".tun"
    // is simply false.
    return strText.size() >= strEnd.size() &&
           strText.compare(strText.size() - strEnd.size(), strEnd.size(), strEnd) == 0;
}
} // namespace

EFileKind KindFromPath(const std::string& strPath)
{
    // Only the file's own name counts: a folder called "x.tun.d" says nothing.
    const std::size_t nSlash = strPath.find_last_of('/');
    const std::string strName =
        ToLowerCopy(nSlash == std::string::npos ? strPath : strPath.substr(nSlash + 1));
    // Order matters: "x.tun.scl" ends in ".scl" and is SCL before the "*.tun.*" rule is reached.
    // Case is already folded, so "X.MSF" is MSF.
    if (EndsWith(strName, ".msf"))
        return EFileKind::MSF;
    if (EndsWith(strName, ".scl"))
        return EFileKind::SCL;
    // "*.tun.*": a tuning file embedded under another extension ("x.tun.bak").
    if (EndsWith(strName, ".tun") || strName.find(".tun.") != std::string::npos)
        return EFileKind::TUN;
    return EFileKind::UNKNOWN;
}

EFileKind KindFromName(const std::string& strName)
{
    // Exact, case-sensitive match: "TUN" gives UNKNOWN.
    if (strName == "tun")
        return EFileKind::TUN;
    if (strName == "msf")
        return EFileKind::MSF;
    if (strName == "scl")
        return EFileKind::SCL;
    return EFileKind::UNKNOWN;
}

std::string KindName(EFileKind eKind)
{
    switch (eKind)
    {
    case EFileKind::TUN:
        return "tun";
    case EFileKind::MSF:
        return "msf";
    case EFileKind::SCL:
        return "scl";
    case EFileKind::UNKNOWN:
    default:
        return "unknown";
    }
}
} // namespace quenbar::tool
