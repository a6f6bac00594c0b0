/*
 * Maps one period of scale degrees onto the 128 keys, each key being a degree counted from the
 * base key. PlaceByReference derives the base frequency from a reference key and frequency, and
 * PlaceScale then computes cents for every key and hands them to SetExactTuning. Keys whose pitch
 * cannot be held fall back to standard pitch and are reported in the result.
 */
#include "makescale/ScalePlacing.h"

#include <array>
#include <cmath>

#include "scale/ExactTuning.h"
#include "text/IntToString.h"
#include "text/IntegerListText.h"
#include "text/NumberText.h"

namespace quenbar
{
CPlacedScale PlaceScale(const CPeriodicScale& Scale, const CScalePlacement& Placement)
{
    CPlacedScale Result;
    if (Scale.m_vDegrees.empty())
    {
        Result.m_strError = "The scale has no degrees to place.";
        return Result;
    }
    if (!IsFileFrequency(Placement.m_dBaseFreq))
    {
        Result.m_strError = "The base frequency " + FormatGeneral10(Placement.m_dBaseFreq) +
                            " Hz is not a positive frequency that a tuning file can hold.";
        return Result;
    }
    if (Placement.m_nBaseKey < -MAX_PLACEMENT_KEY || Placement.m_nBaseKey > MAX_PLACEMENT_KEY)
    {
        Result.m_strError = "The base key " + IntToString(Placement.m_nBaseKey) +
                            " lies too far from the 128 keys.";
        return Result;
    }

    // The cents from dBase up to the requested base frequency are added to every key, so each
    // key's cents are measured from dBase, the value SetExactTuning receives.
    const double dBase = WritableBase(Placement.m_dBaseFreq);
    const double dBaseOffset = RatioToCents(Placement.m_dBaseFreq / dBase);
    std::array<double, NOTE_COUNT> adCents{};
    for (int nKey = 0; nKey < NOTE_COUNT; ++nKey)
    {
        // The degree can be negative or lie beyond one period. With base key 60, key 72 is degree
        // 12, one period up in a 12-degree scale, and key 0 is degree -60.
        const std::int64_t nDegree =
            static_cast<std::int64_t>(nKey) - static_cast<std::int64_t>(Placement.m_nBaseKey);
        const double dCents = Scale.GetDegreeCents(nDegree) + dBaseOffset;
        const double dRatio = CentsToRatio(dCents);
        // A key keeps the scale's pitch only when its cents, its ratio and its frequency are all
        // finite and holdable; otherwise it is listed and given its standard 12-tone pitch.
        if (std::isfinite(dCents) && std::isfinite(dRatio) &&
            IsFileFrequency(CentsToFreq(dCents, dBase)))
        {
            adCents[static_cast<std::size_t>(nKey)] = dCents;
            continue;
        }
        Result.m_vnUnheldKeys.push_back(nKey);
        adCents[static_cast<std::size_t>(nKey)] = FreqToCents(StandardPitch(nKey), dBase);
    }
    SetExactTuning(Result.m_Dataset, adCents, dBase);
    if (!Result.m_vnUnheldKeys.empty())
        Result.m_strNote = "Keys " + IntegerListText(Result.m_vnUnheldKeys) +
                           " fall outside the frequencies a tuning file can hold; they keep "
                           "their 12-tone equal-tempered pitch.";
    // Success is reported even with unheld keys; m_strNote then names them.
    Result.m_bOk = true;
    return Result;
}

std::optional<CScalePlacement> PlaceByReference(const CPeriodicScale& Scale, int nBaseKey,
                                                int nReferenceKey, double dReferenceFreq,
                                                std::string& strError)
{
    strError.clear();
    if (nBaseKey < 0 || nBaseKey >= NOTE_COUNT || nReferenceKey < 0 || nReferenceKey >= NOTE_COUNT)
    {
        strError = "Keys run from 0 to 127.";
        return std::nullopt;
    }
    if (!IsFileFrequency(dReferenceFreq))
    {
        strError = "The frequency " + FormatGeneral10(dReferenceFreq) +
                   " Hz is not a positive frequency that a tuning file can hold.";
        return std::nullopt;
    }
    // The cents of the reference key's degree, counted from the base key. In 12-tone equal
    // temperament with base key 60 and key 69 at 440 Hz, this is 900 cents, which gives a base
    // near 261.63 Hz.
    const double dCents = Scale.GetDegreeCents(static_cast<std::int64_t>(nReferenceKey) - nBaseKey);
    CScalePlacement Placement;
    Placement.m_nBaseKey = nBaseKey;
    Placement.m_dBaseFreq = dReferenceFreq / CentsToRatio(dCents);
    // A holdable reference frequency can still put degree 0 outside the holdable range when the
    // reference degree lies far from it.
    if (!IsFileFrequency(Placement.m_dBaseFreq))
    {
        strError = "With key " + IntToString(nReferenceKey) + " at " +
                   FormatGeneral10(dReferenceFreq) + " Hz, degree 0 on key " +
                   IntToString(nBaseKey) +
                   " would fall outside the frequencies a tuning "
                   "file can hold.";
        return std::nullopt;
    }
    return Placement;
}
} // namespace quenbar
