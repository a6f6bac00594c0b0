#pragma once
// How the retuner reaches a synthesizer: the method, the channels it plays on
// and the pitch-bend ranges it sets or assumes. Checked once before a start,
// never on the MIDI thread.

#include <optional>
#include <string>

namespace quenbar::retune
{
enum class ERetuneMethod
{
    /// MPE lower zone: master channel 1, one member channel 2..N+1 a note.
    Mpe,
    /// Per-channel pitch bend on channels A..B of a multitimbral synthesizer.
    ChannelBend,
    /// A real-time single-note tuning change of the outgoing key before each note-on.
    MtsJustInTime,
};

/// The largest MPE zone: member channels 2..16.
inline constexpr int MPE_MAX_MEMBERS = 15;
/// The widest bend range a registered parameter 0 can carry here (semitones).
inline constexpr double MAX_BEND_RANGE = 127.0;

struct CRetuneSettings
{
    ERetuneMethod m_eMethod = ERetuneMethod::Mpe;

    /// MPE: member channels 2..m_nMembers+1.
    int m_nMembers = MPE_MAX_MEMBERS;
    /// MPE: the members' bend range and the master's (semitones). The master's
    /// is also the range the player's own wheel is read in by the bend method.
    double m_dMemberRange = 48.0;
    double m_dMasterRange = 2.0;

    /// Per-channel bend: the channels (1..16) and their bend range (semitones).
    int m_nFirstChannel = 1;
    int m_nLastChannel = 16;
    double m_dBendRange = 2.0;
    /// False for a synthesizer whose range cannot be set: m_dBendRange is then
    /// only what the bends are computed with and no registered parameter is sent.
    bool m_bSendBendRange = true;

    /// MTS just in time: device ID (0x7F = every device) and tuning program.
    int m_nDevice = 0x7F;
    int m_nTuningProgram = 0;
    /// Whether the start selects bank 0 and the tuning program on every channel.
    bool m_bSelectProgram = true;
};

/// Why the settings cannot be used (a message for the user), or std::nullopt.
std::optional<std::string> SettingsError(const CRetuneSettings& Settings);

/// The bend range (semitones) the notes of the method are bent within; 0 for MTS.
double NoteBendRange(const CRetuneSettings& Settings);
} // namespace quenbar::retune
