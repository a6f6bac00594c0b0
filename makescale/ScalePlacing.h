#pragma once
// Puts one period of degrees on the 128 keys: degree 0 on the base key at the
// base frequency, every key a degree, repeating by the period both ways.

#include <optional>
#include <string>
#include <vector>

#include "makescale/CPeriodicScale.h"
#include "makescale/CScalePlacement.h"
#include "scale/CScaleDataset.h"

namespace quenbar
{
/// Base keys a placement may name: the 128 keys and far beyond, so that a
/// copy shifted by many degrees (one channel of a large keyboard) still has one.
inline constexpr int MAX_PLACEMENT_KEY = 1 << 24;

struct CPlacedScale
{
    bool m_bOk = false;
    /// Why nothing was placed (m_bOk false).
    std::string m_strError;
    /// 128 frequencies and formulas; the name and texts are left empty.
    CScaleDataset m_Dataset;
    /// Keys whose frequency a tuning file cannot hold (beyond the numbers of
    /// the machine); they keep the standard pitch of 12-tone equal temperament.
    std::vector<int> m_vnUnheldKeys;
    /// A sentence about m_vnUnheldKeys, empty when there are none.
    std::string m_strNote;
};

/// Key m_nBaseKey + i * N + j sounds m_dBaseFreq times i periods and degree j.
/// Fails with a sentence for an empty scale, a base frequency that is not a
/// positive number a file can hold, or a base key beyond MAX_PLACEMENT_KEY.
CPlacedScale PlaceScale(const CPeriodicScale& Scale, const CScalePlacement& Placement);

/// The placement with degree 0 on nBaseKey whose key nReferenceKey sounds
/// dReferenceFreq ("key 69 sounds 440 Hz"). Empty with a sentence for keys
/// outside 0..127, a frequency that is no positive number, or a derived base
/// frequency that a file cannot hold.
std::optional<CScalePlacement> PlaceByReference(const CPeriodicScale& Scale, int nBaseKey,
                                                int nReferenceKey, double dReferenceFreq,
                                                std::string& strError);
} // namespace quenbar
