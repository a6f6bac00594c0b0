#pragma once
// Where a periodic scale sits on the 128 MIDI keys: degree 0 on one key at one
// frequency; key m_nBaseKey + i * N + j then sounds m_dBaseFreq times i
// periods and degree j.

namespace quenbar
{
/// Middle C when A4 sounds 440 Hz.
inline constexpr double DEFAULT_PLACEMENT_FREQ = 261.6255653;
inline constexpr int DEFAULT_PLACEMENT_KEY = 60;

class CScalePlacement
{
public:
    CScalePlacement() = default;
    virtual ~CScalePlacement() = default;
    CScalePlacement(const CScalePlacement&) = default;
    CScalePlacement& operator=(const CScalePlacement&) = default;

    bool operator==(const CScalePlacement& Other) const = default;

    int m_nBaseKey = DEFAULT_PLACEMENT_KEY;
    double m_dBaseFreq = DEFAULT_PLACEMENT_FREQ;
};
} // namespace quenbar
