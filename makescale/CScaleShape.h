#pragma once
// The scale as the musician thinks of it, found from the 128 keys a dataset
// plays: one period of degrees and the key that plays degree 0 at its
// frequency. The period is found as the Scala export finds it (the smallest
// number of keys after which every key sounds one ratio higher, degree 0 on
// key 60), widened to the octave where that period divides it (12-equal is 12
// degrees, not one); keys that repeat by nothing are a scale of their own:
// degree 0 on key 0 and every other key a degree, the last one key 127.

#include <optional>
#include <string>
#include <vector>

#include "makescale/CPeriodicScale.h"
#include "makescale/CScalePlacement.h"
#include "makescale/CScaleRecipe.h"
#include "scala/CScalaDegrees.h"

namespace quenbar
{
class CScaleDataset;

/// How far a key may lie from what the dataset's recipe gives for the recipe
/// to describe the dataset still.
inline constexpr double RECIPE_TOLERANCE_CENTS = 1e-6;

class CScaleShape
{
public:
    CScaleShape() = default;
    virtual ~CScaleShape() = default;
    CScaleShape(const CScaleShape&) = default;
    CScaleShape& operator=(const CScaleShape&) = default;

    /// The shape of the keys the dataset plays through its keyboard map: the
    /// recipe's (FromRecipe) when the dataset carries one that still gives its
    /// keys, else found from the keys, in cents. A key that plays nothing (a
    /// damaged frequency table) counts at its standard pitch of 12-tone equal
    /// temperament here and is listed in m_vnSilentKeys.
    static CScaleShape FromDataset(const CScaleDataset& Dataset);
    /// The scale and placement that the recipe in the dataset's [Editor
    /// Specifics] lines makes, exact ratios and all, when it gives every key
    /// the dataset plays within RECIPE_TOLERANCE_CENTS; nothing otherwise.
    static std::optional<CScaleShape> FromRecipe(const CScaleDataset& Dataset);
    /// The recipe that makes this shape again: its degrees as a list of
    /// intervals (ratios where they are exact), its placement, the name given.
    CScaleRecipe ToRecipe(const std::string& strName) const;
    /// The degrees and placement as the Scala export takes them, so that a
    /// scale written as a Scala file shows the period a musician knows (13
    /// degrees of 3/1, 12 degrees of an octave) where the pair allows it;
    /// nothing for keys that repeat by no period.
    std::optional<CScalaDegrees> ToScalaDegrees() const;
    /// The same for the shape of a dataset (FromDataset), for the writers of
    /// Scala files (CScaleFileWriteOptions::m_fnScalaDegrees).
    static std::optional<CScalaDegrees> ScalaDegreesOf(const CScaleDataset& Dataset);

    /// False for keys that repeat by no period (127 degrees above key 0).
    bool IsPeriodic() const { return m_bPeriodic; }
    /// N: the degrees of one period, the period itself counted.
    int GetDegreeCount() const { return m_Scale.GetDegreeCount(); }
    /// The degree within a period (0 .. N - 1) that key nKey plays.
    int DegreeOfKey(int nKey) const;
    /// Cents of key nKey above degree 0 at the base key.
    double KeyCents(int nKey) const;
    /// The frequency in Hz key nKey sounds at in this shape.
    double GetKeyFrequency(int nKey) const;
    /// True when key nKey plays nothing in the dataset the shape was found in.
    bool IsSilentKey(int nKey) const;

    bool operator==(const CScaleShape& Other) const = default;

    CPeriodicScale m_Scale;
    CScalePlacement m_Placement;
    bool m_bPeriodic = false;
    /// Keys that play nothing, ascending; changes leave them as they are.
    std::vector<int> m_vnSilentKeys;
};
} // namespace quenbar
