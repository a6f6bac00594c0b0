#include "changescale/MapScale.h"

#include <cmath>
#include <vector>

#include "changescale/KeyRetuning.h"
#include "makescale/CScaleShape.h"
#include "scala/CKeyboardMapping.h"
#include "scala/MappingCheck.h"
#include "scale/ExactTuning.h"
#include "scale/KeyFrequency.h"
#include "scale/TuningMath.h"
#include "text/IntToString.h"

namespace quenbar
{
namespace
{
// A key whose new frequency lies this close to its old one keeps the old, so
// that a mapping that moves nothing is no change at all.
constexpr double SAME_FREQ_SHARE = 1e-12;

// Key for key over all keys: nothing but a placement of degree 0, which a
// recipe can say.
bool IsPlacement(const CKeyboardMapping& Mapping)
{
    return Mapping.m_nMapSize == 0 && Mapping.m_nFirstNote == 0 &&
           Mapping.m_nLastNote == NOTE_COUNT - 1;
}
} // namespace

std::optional<std::int64_t> MappedDegree(const CKeyboardMapping& Mapping, int nKey, int nDegrees)
{
    std::int64_t nDegree = 0;
    if (!Mapping.RetunesKey(nKey) || !Mapping.MapKey(nKey, nDegrees, nDegree))
        return std::nullopt;
    return nDegree;
}

CKeyboardMapping KeepKeyPitch(const CScaleDataset& Dataset, CKeyboardMapping Mapping)
{
    int nKey = Mapping.m_nMiddleNote;
    std::int64_t nDegree = 0;
    for (int nStep = 0; nStep < Mapping.m_nMapSize && nStep < NOTE_COUNT; ++nStep)
    {
        if (Mapping.MapKey(Mapping.m_nMiddleNote + nStep, 1, nDegree))
        {
            nKey = Mapping.m_nMiddleNote + nStep;
            break;
        }
    }
    Mapping.m_nReferenceNote = nKey;
    const std::optional<double> Freq = KeyFrequency(Dataset, nKey);
    Mapping.m_dReferenceFreq = Freq ? *Freq : StandardPitch(nKey);
    return Mapping;
}

CChangeResult MapScale(const CScaleDataset& Dataset, const CKeyboardMapping& Mapping)
{
    return MapScale(Dataset, CScaleShape::FromDataset(Dataset).m_Scale, Mapping);
}

CChangeResult MapScale(const CScaleDataset& Dataset, const CPeriodicScale& Scale,
                       const CKeyboardMapping& Mapping)
{
    const std::string strFault = CheckKeyboardMapping(Mapping);
    if (!strFault.empty())
        return CChangeResult::Refused(strFault);
    const int nDegrees = Scale.GetDegreeCount();
    if (nDegrees == 0)
        return CChangeResult::Refused("The scale has no degrees.");

    std::int64_t nReferenceDegree = 0;
    Mapping.MapKey(Mapping.m_nReferenceNote, nDegrees, nReferenceDegree);
    const double dReferenceCents = Scale.GetDegreeCents(nReferenceDegree);

    std::vector<std::optional<double>> vNewFreq(static_cast<std::size_t>(NOTE_COUNT));
    for (int nKey = 0; nKey < NOTE_COUNT; ++nKey)
    {
        const std::optional<std::int64_t> Degree = MappedDegree(Mapping, nKey, nDegrees);
        const double dFreq = Degree ? CentsToFreq(Scale.GetDegreeCents(*Degree) - dReferenceCents,
                                                  Mapping.m_dReferenceFreq)
                                    : StandardPitch(nKey);
        if (!IsFileFrequency(dFreq))
            return CChangeResult::Refused(
                "Key " + IntToString(nKey) + " would play degree " +
                IntToString(static_cast<std::int64_t>(Degree.value_or(0))) +
                ", which lies beyond the frequencies a tuning file can hold.");
        const std::optional<double> Old = KeyFrequency(Dataset, nKey);
        if (!Old || std::fabs(dFreq - *Old) > SAME_FREQ_SHARE * *Old)
            vNewFreq[static_cast<std::size_t>(nKey)] = dFreq;
    }

    // A mapping that only places degree 0 keeps the scale a recipe can make
    // again, exact ratios and all; any other leaves the keys to speak for it.
    if (IsPlacement(Mapping))
    {
        CScaleShape Shape;
        Shape.m_Scale = Scale;
        Shape.m_bPeriodic = true;
        Shape.m_Placement.m_nBaseKey = Mapping.m_nMiddleNote;
        Shape.m_Placement.m_dBaseFreq = CentsToFreq(-dReferenceCents, Mapping.m_dReferenceFreq);
        return RetuneKeys(Dataset, vNewFreq, &Shape);
    }
    return RetuneKeys(Dataset, vNewFreq, nullptr);
}
} // namespace quenbar
