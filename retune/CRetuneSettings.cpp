/*
 * Checks the settings of the chosen method and returns the first problem as a message, or nothing
 * when they are usable. It also gives the bend range a note may use: the member range for MPE, the
 * bend range for per-channel bend, and 0 for MTS just in time, whose notes are retuned rather than
 * bent.
 */
#include "retune/CRetuneSettings.h"

#include <cmath>

namespace quenbar::retune
{
namespace
{
bool RangeUsable(double dRange)
{
    return std::isfinite(dRange) && dRange > 0.0 && dRange <= MAX_BEND_RANGE;
}
} // namespace

std::optional<std::string> SettingsError(const CRetuneSettings& Settings)
{
    switch (Settings.m_eMethod)
    {
    case ERetuneMethod::Mpe:
        if (Settings.m_nMembers < 1 || Settings.m_nMembers > MPE_MAX_MEMBERS)
            return "MPE needs 1 to 15 member channels";
        if (!RangeUsable(Settings.m_dMemberRange) || !RangeUsable(Settings.m_dMasterRange))
            return "a bend range must be more than 0 and at most 127 semitones";
        return std::nullopt;
    case ERetuneMethod::ChannelBend:
        // A last channel below the first is refused, so the engine's channel range is never empty;
        // the first channel can exceed 16 only if the last does too.
        if (Settings.m_nFirstChannel < 1 || Settings.m_nLastChannel > 16 ||
            Settings.m_nFirstChannel > Settings.m_nLastChannel)
            return "the channels must be A-B with 1 <= A <= B <= 16";
        if (!RangeUsable(Settings.m_dBendRange) || !RangeUsable(Settings.m_dMasterRange))
            return "a bend range must be more than 0 and at most 127 semitones";
        return std::nullopt;
    case ERetuneMethod::MtsJustInTime:
        if (Settings.m_nDevice < 0 || Settings.m_nDevice > 0x7F)
            return "the device ID must be 0 to 127";
        if (Settings.m_nTuningProgram < 0 || Settings.m_nTuningProgram > 127)
            return "the tuning program must be 0 to 127";
        return std::nullopt;
    }
    // Reached only for a method value outside the enumeration.
    return "unknown retuning method";
}

double NoteBendRange(const CRetuneSettings& Settings)
{
    switch (Settings.m_eMethod)
    {
    case ERetuneMethod::Mpe:
        return Settings.m_dMemberRange;
    case ERetuneMethod::ChannelBend:
        return Settings.m_dBendRange;
    case ERetuneMethod::MtsJustInTime:
        break;
    }
    return 0.0;
}
} // namespace quenbar::retune
