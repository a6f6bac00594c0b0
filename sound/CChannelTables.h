#pragma once
// The note frequencies the synthesizer plays, one table of 128 per channel:
// channel 0 is the editor's own keyboard (the scale the window shows),
// channels 1..16 are the MIDI channels.

#include <array>

namespace quenbar
{
inline constexpr int SYNTH_NOTE_COUNT = 128;
inline constexpr int SYNTH_CHANNEL_COUNT = 17;
/// The channel of the editor's own keyboards; MIDI channels are 1..16.
inline constexpr int EDITOR_CHANNEL = 0;

struct CChannelTables
{
    using CNoteTable = std::array<double, SYNTH_NOTE_COUNT>;

    /// Every channel in 12-tone equal temperament with note 69 at 440 Hz.
    CChannelTables();

    /// 12-tone equal temperament with note 69 at 440 Hz.
    static CNoteTable EqualTemperament();

    std::array<CNoteTable, SYNTH_CHANNEL_COUNT> m_vTables;
};
} // namespace quenbar
