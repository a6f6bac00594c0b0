#pragma once
// "quenbar-tool modify --map": lays each scale on the keys by a keyboard
// mapping, a preset (linear, white, black) or a .kbm file, with the key of
// degree 0 (--middle) and a key at a frequency (--reference) to choose.

#include <functional>
#include <optional>
#include <string>

#include "changescale/CChangeResult.h"

namespace CLI
{
class App;
}

namespace quenbar::tool
{
class CMapOptions
{
public:
    virtual ~CMapOptions() = default;
    /// Whether any of the three options was given.
    bool IsGiven() const
    {
        return m_strMap.has_value() || m_strMiddle.has_value() || m_strReference.has_value();
    }

    /// "linear", "white", "black" or the path of a .kbm file.
    std::optional<std::string> m_strMap;
    /// The key of degree 0 (the first key of the pattern).
    std::optional<std::string> m_strMiddle;
    /// "KEY=HZ"; without it a preset keeps the pitch the key of degree 0 has,
    /// a .kbm file its own reference.
    std::optional<std::string> m_strReference;
};

/// Adds --map, --middle and --reference to the command.
void AddMapOptions(CLI::App& Command, CMapOptions& Options);

/// The change the options ask for, every value checked (a .kbm file read)
/// before any scale is; false with the usage message in strError.
bool MakeMapChange(const CMapOptions& Options,
                   std::function<CChangeResult(const CScaleDataset&)>& fnChange,
                   std::string& strError);
} // namespace quenbar::tool
