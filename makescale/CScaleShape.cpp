#include "makescale/CScaleShape.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <optional>

#include "scala/CScalaExport.h"
#include "scale/CScaleDataset.h"
#include "scale/ExactTuning.h"
#include "scale/KeyFrequency.h"
#include "scale/TuningMath.h"

namespace quenbar
{
namespace
{
constexpr int LAST_KEY = NOTE_COUNT - 1;
// How far keys may lie from where a period puts them, and the keys that span
// a whole fraction of the octave from 1200 cents, for the shape to have that
// period and the octave. A tuning file keeps cents to 10 significant digits,
// so an octave read between two of its keys may be off by 1e-5 cents; a
// program that writes every key's cents to 4 decimals leaves up to 5e-5 cents
// on each, and a pair of keys compared with another pair up to 2e-4; one that
// writes its keys as a step rounded to 4 decimals, added up, is off by 6e-4
// cents over 12 steps. No one hears that, and no one stretches an octave by
// so little (the smallest stretch musicians write is a tenth of a cent): the
// Scala export's own 2e-6 cents would take such files for stretched or
// unperiodic ones, 1e-3 still tells steps of 100.1 cents apart.
constexpr double SHAPE_TOLERANCE_CENTS = 1e-3;

// The cents from dFrom up to dTo, also where their quotient leaves the range
// of doubles.
double CentsBetween(double dTo, double dFrom)
{
    const double dCents = FreqToCents(dTo, dFrom);
    if (std::isfinite(dCents))
        return dCents;
    return CENTS_PER_OCTAVE * (std::log2(dTo) - std::log2(dFrom));
}
// An interval as the intervals of a recipe write it: the ratio when there is
// one, else every digit the cents need to read back as the same double.
std::string IntervalText(const CInterval& Interval)
{
    if (Interval.HasRatio())
        return Interval.ToText();
    char szBuffer[400];
    const auto Result = std::to_chars(szBuffer, szBuffer + sizeof szBuffer, Interval.m_dCents,
                                      std::chars_format::fixed);
    std::string strText(szBuffer, Result.ptr);
    if (strText.find('.') == std::string::npos)
        strText += ".0";
    return strText;
}

// The keys of one period: nPeriod, the smallest number of keys after which
// the keys repeat, or where nPeriod keys span a whole fraction of the octave
// (one key of 12-equal, six keys of a scale that repeats every half octave)
// and enough of them fit in the 128 keys, the keys that span the octave. A
// musician thinks of 12-equal as 12 degrees in an octave, and stretching,
// rotating or editing its degrees means the octave's; the keys sound the
// same either way.
int OctaveOfPeriods(const std::vector<double>& vdFreq, int nPeriod)
{
    const auto Freq = [&vdFreq](int nKey) { return vdFreq[static_cast<std::size_t>(nKey)]; };
    if (nPeriod <= 0)
        return nPeriod;
    const double dPeriodCents = CentsBetween(Freq(nPeriod), Freq(0));
    if (!(dPeriodCents > 0.0 && dPeriodCents < CENTS_PER_OCTAVE))
        return nPeriod;
    const double dTimes = std::round(CENTS_PER_OCTAVE / dPeriodCents);
    if (dTimes * nPeriod > LAST_KEY)
        return nPeriod;
    // The octave measured across the keys themselves, so that an error every
    // key of the file shares does not add up over the periods.
    const int nOctave = static_cast<int>(dTimes) * nPeriod;
    const int nFrom = std::min(EXPORT_REFERENCE_KEY, LAST_KEY - nOctave);
    const double dOctaveCents = CentsBetween(Freq(nFrom + nOctave), Freq(nFrom));
    return std::fabs(dOctaveCents - CENTS_PER_OCTAVE) <= SHAPE_TOLERANCE_CENTS ? nOctave : nPeriod;
}
} // namespace

std::optional<CScaleShape> CScaleShape::FromRecipe(const CScaleDataset& Dataset)
{
    const std::optional<CScaleRecipe> Recipe =
        CScaleRecipe::FromLines(Dataset.m_lstEditorSpecifics);
    if (!Recipe)
        return std::nullopt;
    std::string strError;
    const std::optional<CPeriodicScale> Scale = Recipe->MakeScale(strError);
    if (!Scale)
        return std::nullopt;
    const std::optional<CScalePlacement> Placement = Recipe->MakePlacement(*Scale, strError);
    if (!Placement)
        return std::nullopt;
    CScaleShape Shape;
    Shape.m_Scale = *Scale;
    Shape.m_Placement = *Placement;
    Shape.m_bPeriodic = true;
    for (int nKey = 0; nKey < NOTE_COUNT; ++nKey)
    {
        const std::optional<double> Freq = KeyFrequency(Dataset, nKey);
        if (!Freq)
        {
            Shape.m_vnSilentKeys.push_back(nKey);
            continue;
        }
        const double dOff = CentsBetween(Shape.GetKeyFrequency(nKey), *Freq);
        if (!(std::fabs(dOff) <= RECIPE_TOLERANCE_CENTS))
            return std::nullopt;
    }
    return Shape;
}

CScaleRecipe CScaleShape::ToRecipe(const std::string& strName) const
{
    CScaleRecipe Recipe;
    Recipe.m_eGenerator = EGenerator::INTERVALS;
    for (const CInterval& Degree : m_Scale.m_vDegrees)
    {
        if (!Recipe.m_strIntervals.empty())
            Recipe.m_strIntervals += ' ';
        Recipe.m_strIntervals += IntervalText(Degree);
    }
    Recipe.m_nBaseKey = m_Placement.m_nBaseKey;
    Recipe.m_dBaseFreq = m_Placement.m_dBaseFreq;
    Recipe.m_nReferenceKey = -1;
    Recipe.m_strName = strName;
    return Recipe;
}

std::optional<CScalaDegrees> CScaleShape::ToScalaDegrees() const
{
    if (!m_bPeriodic)
        return std::nullopt;
    CScalaDegrees Degrees;
    Degrees.m_nBaseKey = m_Placement.m_nBaseKey;
    Degrees.m_dBaseFreq = m_Placement.m_dBaseFreq;
    Degrees.m_vDegrees.reserve(m_Scale.m_vDegrees.size());
    for (const CInterval& Interval : m_Scale.m_vDegrees)
    {
        CScalaDegrees::CDegree Degree;
        Degree.m_dCents = Interval.m_dCents;
        Degree.m_nNumerator = Interval.m_nNumerator;
        Degree.m_nDenominator = Interval.m_nDenominator;
        Degrees.m_vDegrees.push_back(Degree);
    }
    return Degrees;
}

std::optional<CScalaDegrees> CScaleShape::ScalaDegreesOf(const CScaleDataset& Dataset)
{
    return FromDataset(Dataset).ToScalaDegrees();
}

CScaleShape CScaleShape::FromDataset(const CScaleDataset& Dataset)
{
    if (std::optional<CScaleShape> FromItsRecipe = FromRecipe(Dataset))
        return *FromItsRecipe;
    CScaleShape Shape;
    std::vector<double> vdFreq(static_cast<std::size_t>(NOTE_COUNT), 0.0);
    for (int nKey = 0; nKey < NOTE_COUNT; ++nKey)
    {
        const std::optional<double> Freq = KeyFrequency(Dataset, nKey);
        vdFreq[static_cast<std::size_t>(nKey)] = Freq ? *Freq : StandardPitch(nKey);
        if (!Freq)
            Shape.m_vnSilentKeys.push_back(nKey);
    }
    const auto Freq = [&vdFreq](int nKey) { return vdFreq[static_cast<std::size_t>(nKey)]; };

    const int nPeriod = OctaveOfPeriods(
        vdFreq, CScalaExport::FindPeriod(vdFreq, CentsToRatio(SHAPE_TOLERANCE_CENTS) - 1.0));
    Shape.m_bPeriodic = nPeriod > 0;
    const int nBaseKey = Shape.m_bPeriodic ? EXPORT_REFERENCE_KEY : 0;
    const int nDegrees = Shape.m_bPeriodic ? nPeriod : LAST_KEY;
    Shape.m_Placement.m_nBaseKey = nBaseKey;
    Shape.m_Placement.m_dBaseFreq = Freq(nBaseKey);

    // Degrees beyond key 127 are the keys one period below them raised by
    // the period, which two keys that both exist give.
    const int nFrom = std::min(nBaseKey, LAST_KEY - nDegrees);
    const double dPeriodCents = CentsBetween(Freq(nFrom + nDegrees), Freq(nFrom));
    Shape.m_Scale.m_vDegrees.reserve(static_cast<std::size_t>(nDegrees));
    for (int nDegree = 1; nDegree <= nDegrees; ++nDegree)
    {
        const int nKey = nBaseKey + nDegree;
        const double dCents =
            nKey <= LAST_KEY
                ? CentsBetween(Freq(nKey), Shape.m_Placement.m_dBaseFreq)
                : CentsBetween(Freq(nKey - nDegrees), Shape.m_Placement.m_dBaseFreq) + dPeriodCents;
        Shape.m_Scale.m_vDegrees.push_back(CInterval::FromCents(dCents));
    }
    return Shape;
}

int CScaleShape::DegreeOfKey(int nKey) const
{
    const int nCount = GetDegreeCount();
    if (nCount <= 0)
        return 0;
    const int nWithin = (nKey - m_Placement.m_nBaseKey) % nCount;
    return nWithin < 0 ? nWithin + nCount : nWithin;
}

double CScaleShape::KeyCents(int nKey) const
{
    return m_Scale.GetDegreeCents(nKey - m_Placement.m_nBaseKey);
}

double CScaleShape::GetKeyFrequency(int nKey) const
{
    return CentsToFreq(KeyCents(nKey), m_Placement.m_dBaseFreq);
}

bool CScaleShape::IsSilentKey(int nKey) const
{
    return std::binary_search(m_vnSilentKeys.begin(), m_vnSilentKeys.end(), nKey);
}
} // namespace quenbar
