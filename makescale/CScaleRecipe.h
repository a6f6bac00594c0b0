#pragma once
// How a scale was made: the generator and its fields, the placement on the
// keys and the name. It makes the scale again, names and describes it, and
// travels with the scale as lines of the [Editor Specifics] section
// ("Quenbar.Generator = \"equal\""), so that an editor can reopen the recipe.

#include <cstdint>
#include <list>
#include <optional>
#include <string>
#include <vector>

#include "makescale/CPeriodicScale.h"
#include "makescale/CScalePlacement.h"
#include "scale/CScaleDataset.h"

namespace quenbar
{
enum class EGenerator
{
    /// m_nSteps equal steps of m_strPeriod, or steps of m_strStep when it is set.
    EQUAL,
    /// m_strIntervals, the last one the period.
    INTERVALS,
    /// Harmonics m_nLow to m_nHigh.
    HARMONICS,
    /// Subharmonics m_nLow to m_nHigh.
    SUBHARMONICS,
    /// m_strGenerator up m_nUp, down m_nDown, in m_strPeriod.
    RANK2,
    /// The historical tuning m_strPreset.
    PRESET
};

/// The prefix of every line of a recipe in [Editor Specifics].
inline constexpr const char* RECIPE_PREFIX = "Quenbar.";

/// A scale made from a recipe, placed on the keys.
struct CMadeScale
{
    bool m_bOk = false;
    std::string m_strError;
    /// One period of degrees.
    CPeriodicScale m_Scale;
    /// Where degree 0 went (the base frequency derived from a reference key).
    CScalePlacement m_Placement;
    /// The 128 keys, name, description and the recipe's lines.
    CScaleDataset m_Dataset;
    /// Keys a tuning file cannot hold, and a sentence about them (see PlaceScale).
    std::vector<int> m_vnUnheldKeys;
    std::string m_strNote;
};

class CScaleRecipe
{
public:
    CScaleRecipe() = default;
    virtual ~CScaleRecipe() = default;
    CScaleRecipe(const CScaleRecipe&) = default;
    CScaleRecipe& operator=(const CScaleRecipe&) = default;

    /// One period of degrees; empty with a sentence when a field is faulty.
    std::optional<CPeriodicScale> MakeScale(std::string& strError) const;
    /// Degree 0 on m_nBaseKey at m_dBaseFreq, or with m_nReferenceKey at
    /// m_dReferenceFreq; empty with a sentence when they are faulty.
    std::optional<CScalePlacement> MakePlacement(const CPeriodicScale& Scale,
                                                 std::string& strError) const;
    /// The scale on the keys, as a dataset named and described, carrying the
    /// recipe in its [Editor Specifics].
    CMadeScale Make() const;

    /// "19 equal divisions of 2/1", "Rank-2: 3/2 up 5, down 1, period 2/1".
    std::string MakeName() const;
    /// The name's account of the generator plus the placement: "... Degree 0
    /// on key 60 at 261.6255653 Hz."
    std::string MakeDescription() const;

    /// The recipe as lines of [Editor Specifics], each key once.
    std::list<std::string> ToLines() const;
    /// The recipe in lines of [Editor Specifics] (other programs' lines are
    /// passed over); empty when there is none, or when a line of ours is
    /// unknown, repeated, or holds a value that is faulty.
    static std::optional<CScaleRecipe> FromLines(const std::list<std::string>& lstLines);
    /// Whether a line of [Editor Specifics] belongs to a recipe.
    static bool IsRecipeLine(const std::string& strLine);

    /// Puts the recipe's lines at the end of the dataset's [Editor Specifics]
    /// in place of the recipe lines there; other programs' lines stay as they
    /// are, in their order.
    void WriteTo(CScaleDataset& Dataset) const;
    /// The recipe a dataset carries (see FromLines).
    static std::optional<CScaleRecipe> ReadFrom(const CScaleDataset& Dataset);
    /// Takes the recipe lines out of the dataset's [Editor Specifics].
    static void RemoveFrom(CScaleDataset& Dataset);
    /// Whether the recipe still makes the 128 keys the dataset plays, to 1e-9
    /// of each frequency: false once the keys were changed by other means.
    bool Describes(const CScaleDataset& Dataset) const;

    bool operator==(const CScaleRecipe& Other) const = default;

    EGenerator m_eGenerator = EGenerator::EQUAL;
    int m_nSteps = 12;
    /// Empty for steps of m_strStep repeating by themselves.
    std::string m_strPeriod = "2/1";
    std::string m_strStep;
    std::string m_strIntervals;
    std::int64_t m_nLow = 8;
    std::int64_t m_nHigh = 16;
    std::string m_strGenerator = "3/2";
    int m_nUp = 5;
    int m_nDown = 1;
    std::string m_strPreset;

    int m_nBaseKey = DEFAULT_PLACEMENT_KEY;
    double m_dBaseFreq = DEFAULT_PLACEMENT_FREQ;
    /// 0..127: key m_nReferenceKey sounds m_dReferenceFreq, which sets the
    /// base frequency; -1: m_dBaseFreq holds.
    int m_nReferenceKey = -1;
    double m_dReferenceFreq = 440.0;
    /// The scale's name; empty for MakeName's.
    std::string m_strName;
};
} // namespace quenbar
