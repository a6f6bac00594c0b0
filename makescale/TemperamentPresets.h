#pragma once
// Historical tunings of twelve notes as named data: Pythagorean and meantone
// chains of fifths, and well temperaments around the circle of fifths. Each
// is made from its definition (which fifths are narrowed by which part of
// which comma), with C on degree 0 and the period 2/1.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "makescale/CPeriodicScale.h"

namespace quenbar
{
enum class EPresetKind
{
    /// A chain of equal fifths, Eb to G#: a rank-2 scale.
    CHAIN,
    /// Fifths of several sizes closing the circle: a list of intervals.
    WELL
};

struct CTemperamentPreset
{
    /// The name to ask for it by: "werckmeister3", "meantone-1/4".
    const char* m_pszName;
    /// One line: what it is.
    const char* m_pszDescription;
    EPresetKind m_eKind;
};

/// Every preset, in the order a list shows them.
const std::vector<CTemperamentPreset>& TemperamentPresets();

/// The twelve degrees of a preset, C to B then 2/1, each with its exact ratio
/// where the narrowings of its fifths add up to whole commas (the 5/4 of
/// quarter-comma meantone, the 15/8 of Kirnberger III). Empty with a sentence
/// naming the presets for an unknown name.
std::optional<CPeriodicScale> MakePreset(std::string_view strName, std::string& strError);

/// The size in cents of the tempered fifth of a chain preset (696.578 for
/// quarter-comma meantone); empty for a well temperament or an unknown name.
std::optional<double> PresetFifthCents(std::string_view strName);
} // namespace quenbar
