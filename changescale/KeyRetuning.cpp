/*
 * Writes new key frequencies into a copy of a dataset. RetuneKeys collects a target frequency for
 * each sounding key and refuses any that a tuning file cannot hold. It keeps the keyboard map
 * through TableWithMap or, failing that, resets it, then rewrites the notes as an exact tuning
 * with SetExactFrequencies. Afterwards it checks that every sounding key still replays within
 * range. ReplaceRecipe and KeepShape then settle the recipe lines in m_lstEditorSpecifics, while
 * ApplyShape works out each key's shift between two shapes and feeds those shifts to RetuneKeys.
 */
#include "changescale/KeyRetuning.h"

#include <array>
#include <cmath>
#include <limits>
#include <list>
#include <string>

#include "makescale/CScaleShape.h"
#include "scale/CScaleDataset.h"
#include "scale/ExactTuning.h"
#include "scale/KeyFrequency.h"
#include "scale/TuningMath.h"
#include "text/IntToString.h"

namespace quenbar
{
namespace
{
// Two keys on one note keep sharing it while their new frequencies differ by
// no more than this share.
constexpr double SAME_NOTE_TOLERANCE = 1e-12;

// When FreqToCents gives a non-finite value although dTo is a file frequency, the cents are
// recomputed as CENTS_PER_OCTAVE times the difference of base-2 logarithms, which never forms the
// ratio dTo/dFrom.
double CentsBetween(double dTo, double dFrom)
{
    const double dCents = FreqToCents(dTo, dFrom);
    if (std::isfinite(dCents) || !IsFileFrequency(dTo))
        return dCents;
    return CENTS_PER_OCTAVE * (std::log2(dTo) - std::log2(dFrom));
}

// The tolerance is relative to |dA|: at 440 Hz, frequencies within 4.4e-10 Hz count as the same.
// The == test also catches equal infinities, whose difference is NaN.
bool SameFrequency(double dA, double dB)
{
    return dA == dB || std::fabs(dA - dB) <= SAME_NOTE_TOLERANCE * std::fabs(dA);
}

// The new note table with the keyboard map kept: false when two keys on one
// note would need different frequencies.
bool TableWithMap(const CScaleDataset& Dataset, const std::vector<double>& vdKeyFreq,
                  const std::vector<bool>& vbSounding, std::vector<double>& vdTable)
{
    // Only a table and a map of NOTE_COUNT entries each can be kept; any other size makes the
    // caller lay the keys out flat.
    if (Dataset.m_vdFreq.size() != static_cast<std::size_t>(NOTE_COUNT) ||
        Dataset.m_vnKeyMap.size() != static_cast<std::size_t>(NOTE_COUNT))
        return false;
    // Starting from the old table keeps the frequencies of notes that no sounding key reaches.
    vdTable = Dataset.m_vdFreq;
    std::vector<bool> vbSet(static_cast<std::size_t>(NOTE_COUNT), false);
    for (int nKey = 0; nKey < NOTE_COUNT; ++nKey)
    {
        const auto k = static_cast<std::size_t>(nKey);
        if (!vbSounding[k])
            continue;
        const auto n = static_cast<std::size_t>(Dataset.MapKeyboardNote(nKey));
        // vbSet marks notes already claimed by an earlier key. For example, if keys 60 and 72 both
        // map to one note but need 261.6 and 523.3 Hz, the map cannot be kept.
        if (vbSet[n] && !SameFrequency(vdTable[n], vdKeyFreq[k]))
            return false;
        vdTable[n] = vdKeyFreq[k];
        vbSet[n] = true;
    }
    return true;
}
} // namespace

void SetExactFrequencies(CScaleDataset& Dataset, const std::vector<double>& vdFreq)
{
    // The first file frequency in vdFreq is the reference for the written base; NOTE0_FREQ is used
    // only when there is none.
    double dReference = NOTE0_FREQ;
    for (double dFreq : vdFreq)
    {
        if (IsFileFrequency(dFreq))
        {
            dReference = dFreq;
            break;
        }
    }
    const double dBase = WritableBase(dReference);
    std::array<double, NOTE_COUNT> adCents{};
    // Notes beyond the end of vdFreq keep NaN cents.
    adCents.fill(std::numeric_limits<double>::quiet_NaN());
    for (std::size_t n = 0; n < adCents.size() && n < vdFreq.size(); ++n)
        adCents[n] = CentsBetween(vdFreq[n], dBase);
    SetExactTuning(Dataset, adCents, dBase);
}

void ReplaceRecipe(CScaleDataset& Dataset, const CScaleShape* pShape)
{
    std::list<std::string>& lstLines = Dataset.m_lstEditorSpecifics;
    const std::size_t nBefore = lstLines.size();
    // Every recipe line is removed. A new recipe is appended only when some lines were removed and
    // pShape is given, so a dataset that never had a recipe gains none here.
    lstLines.remove_if([](const std::string& strLine)
                       { return CScaleRecipe::IsRecipeLine(strLine); });
    if (lstLines.size() == nBefore || pShape == nullptr)
        return;
    lstLines.splice(lstLines.end(), pShape->ToRecipe(Dataset.m_strName).ToLines());
}

void KeepShape(CScaleDataset& Dataset, const CScaleShape& Shape)
{
    const CScaleShape Found = CScaleShape::FromDataset(Dataset);
    // If the retuned keys, read back as a shape, have the same periodicity and degree count as
    // Shape, nothing is added. Otherwise Shape's recipe is appended so the intended shape
    // survives.
    if (Found.IsPeriodic() == Shape.IsPeriodic() &&
        Found.GetDegreeCount() == Shape.GetDegreeCount())
        return;
    Dataset.m_lstEditorSpecifics.splice(Dataset.m_lstEditorSpecifics.end(),
                                        Shape.ToRecipe(Dataset.m_strName).ToLines());
}

CChangeResult RetuneKeys(const CScaleDataset& Dataset,
                         const std::vector<std::optional<double>>& vNewFreq,
                         const CScaleShape* pNewShape)
{
    const auto nCount = static_cast<std::size_t>(NOTE_COUNT);
    std::vector<double> vdKeyFreq(nCount, std::numeric_limits<double>::quiet_NaN());
    std::vector<bool> vbSounding(nCount, false);
    bool bChanged = false;
    for (int nKey = 0; nKey < NOTE_COUNT; ++nKey)
    {
        const auto k = static_cast<std::size_t>(nKey);
        // Keys for which KeyFrequency gives nothing stay non-sounding and are skipped in every
        // later loop.
        const std::optional<double> Old = KeyFrequency(Dataset, nKey);
        if (!Old)
            continue;
        vbSounding[k] = true;
        // A sounding key takes its entry from vNewFreq if it has one, and otherwise keeps its old
        // frequency.
        vdKeyFreq[k] = k < vNewFreq.size() && vNewFreq[k] ? *vNewFreq[k] : *Old;
        bChanged = bChanged || vdKeyFreq[k] != *Old;
    }
    // Nothing to change: the dataset as it is, formulas and all.
    if (!bChanged)
        return CChangeResult::Done(Dataset);

    const auto Refuse = [](int nKey)
    {
        return CChangeResult::Refused("Key " + IntToString(nKey) +
                                      " would leave the range of frequencies a tuning file can "
                                      "hold.");
    };
    // Every sounding key is checked before anything is copied, so the refusal names the lowest key
    // out of range.
    for (int nKey = 0; nKey < NOTE_COUNT; ++nKey)
    {
        const auto k = static_cast<std::size_t>(nKey);
        if (vbSounding[k] && !IsFileFrequency(vdKeyFreq[k]))
            return Refuse(nKey);
    }

    CScaleDataset Result = Dataset;
    std::vector<double> vdTable;
    if (!TableWithMap(Dataset, vdKeyFreq, vbSounding, vdTable))
    {
        // When the map cannot be kept, each key's frequency goes straight to note k and the map is
        // reset to match.
        vdTable = vdKeyFreq;
        Result.ResetKeyboardMapping();
    }
    SetExactFrequencies(Result, vdTable);
    // The replay through the written base may still overflow at the very edge
    // of the range of doubles.
    for (int nKey = 0; nKey < NOTE_COUNT; ++nKey)
    {
        if (!vbSounding[static_cast<std::size_t>(nKey)])
            continue;
        const std::optional<double> Freq = KeyFrequency(Result, nKey);
        if (!Freq || !IsFileFrequency(*Freq))
            return Refuse(nKey);
    }
    // The old recipe is swapped first, so that KeepShape then judges the result's own keys.
    ReplaceRecipe(Result, pNewShape);
    if (pNewShape != nullptr)
        KeepShape(Result, *pNewShape);
    Result.m_Error.SetError();
    return CChangeResult::Done(std::move(Result));
}

CChangeResult ApplyShape(const CScaleDataset& Dataset, const CScaleShape& Shape)
{
    const CScaleShape Old = CScaleShape::FromDataset(Dataset);
    // The new base's offset in cents from the old base. Each key moves by the change of its own
    // cents within the shape, plus this offset. For example, a key at 100 cents in both shapes,
    // with the base raised from 440 to 880 Hz, shifts by 1200 cents and doubles.
    const double dBaseCents =
        CentsBetween(Shape.m_Placement.m_dBaseFreq, Old.m_Placement.m_dBaseFreq);
    std::vector<std::optional<double>> vNewFreq(static_cast<std::size_t>(NOTE_COUNT));
    for (int nKey = 0; nKey < NOTE_COUNT; ++nKey)
    {
        const std::optional<double> Freq = KeyFrequency(Dataset, nKey);
        if (!Freq)
            continue;
        // Unchanged pieces give exactly 0, and the key keeps its frequency.
        const double dShift = (Shape.KeyCents(nKey) - Old.KeyCents(nKey)) + dBaseCents;
        if (dShift != 0.0)
            vNewFreq[static_cast<std::size_t>(nKey)] = CentsToFreq(dShift, *Freq);
    }
    // Passing &Shape makes RetuneKeys replace a carried recipe by Shape's, or add Shape's recipe
    // through KeepShape.
    return RetuneKeys(Dataset, vNewFreq, &Shape);
}
} // namespace quenbar
