#include "scalefile/ScaleFileKind.h"

#include <array>
#include <string_view>
#include <utility>

#include "text/TextUtil.h"

namespace quenbar
{
namespace
{
constexpr std::array<std::pair<EScaleFileKind, std::string_view>, 7> NAMES = {{
    {EScaleFileKind::TUN, "tun"},
    {EScaleFileKind::MSF, "msf"},
    {EScaleFileKind::SCL, "scl"},
    {EScaleFileKind::SYX, "syx"},
    {EScaleFileKind::MID, "mid"},
    {EScaleFileKind::ASCL, "ascl"},
    {EScaleFileKind::TXT, "txt"},
}};
} // namespace

EScaleFileKind ScaleFileKindOf(const std::string& strPath)
{
    // Only the file's own name counts: a folder called "x.tun.d" says nothing.
    const std::size_t nSlash = strPath.find_last_of('/');
    const std::string strName =
        ToLowerCopy(nSlash == std::string::npos ? strPath : strPath.substr(nSlash + 1));
    // The suffix needs a name in front of it: ".tun" alone is a hidden file
    // without one.
    const std::size_t nDot = strName.rfind('.');
    if (nDot == std::string::npos || nDot == 0)
        return EScaleFileKind::UNKNOWN;
    const std::string_view strSuffix = std::string_view(strName).substr(nDot + 1);
    for (const auto& [eKind, strKindName] : NAMES)
    {
        if (strSuffix == strKindName)
            return eKind;
    }
    // "*.tun.*": a tuning file kept under another suffix ("x.tun.bak").
    const std::size_t nTun = strName.find(".tun.");
    if (nTun != std::string::npos && nTun > 0)
        return EScaleFileKind::TUN;
    return EScaleFileKind::UNKNOWN;
}

EScaleFileKind ScaleFileKindFromName(const std::string& strName)
{
    for (const auto& [eKind, strKindName] : NAMES)
    {
        if (strName == strKindName)
            return eKind;
    }
    return EScaleFileKind::UNKNOWN;
}

std::string ScaleFileKindName(EScaleFileKind eKind)
{
    for (const auto& [eNamed, strKindName] : NAMES)
    {
        if (eNamed == eKind)
            return std::string(strKindName);
    }
    return "unknown";
}

bool IsScaleKind(EScaleFileKind eKind)
{
    return eKind == EScaleFileKind::TUN || eKind == EScaleFileKind::MSF ||
           eKind == EScaleFileKind::SCL;
}

bool IsOneScaleKind(EScaleFileKind eKind)
{
    return eKind == EScaleFileKind::TUN || eKind == EScaleFileKind::SCL ||
           eKind == EScaleFileKind::ASCL || eKind == EScaleFileKind::TXT;
}
} // namespace quenbar
