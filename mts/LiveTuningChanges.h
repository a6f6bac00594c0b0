#pragma once
// What a synthesizer tuned by the list's plan (scale i on tuning program
// i % 128 of bank i / 128, selected on the channels it serves) needs after one
// scale of the list changed: real-time single-note tuning changes of just the
// keys whose frequency bytes changed, on the program of each changed scale
// that serves a channel 1..16, the way a hardware synthesizer is tuned by ear;
// or, for a synthesizer that takes another kind of tuning message, the same
// changed scales in that kind.

#include <array>
#include <list>
#include <vector>

#include "mts/CTuningPlan.h"
#include "mts/MidiMessage.h"
#include "mts/TuningMessages.h"
#include "scale/Scale.h"

namespace quenbar::mts
{
/// The keys of every scale of a list, as the tuning messages carry them.
using ListKeyFrequencies = std::vector<std::array<double, NOTE_COUNT>>;

ListKeyFrequencies ListFrequencies(const std::list<CScaleDataset>& lstScales);

/// The messages that bring the synthesizer from the list vBefore to lstAfter.
/// Nothing when the two lists differ in length or no served scale changed (a
/// list that grew, shrank or was replaced is sent whole through the plan).
std::vector<CMidiMessage> MakeLiveChanges(const ListKeyFrequencies& vBefore,
                                          const std::list<CScaleDataset>& lstAfter,
                                          int nDevice = DEVICE_ALL);

/// What brings the synthesizer from vBefore to lstAfter when the list was sent
/// in eKind: single-note changes as MakeLiveChanges; for the dumps, the whole
/// dump of each changed scale on its program (with its bank past the first
/// 128 scales); for the octave forms, the real-time octave tuning of the
/// channels each changed scale plays. A changed scale that the octave form
/// cannot carry fails the result with its reason; nothing for lists that
/// differ in length.
CMessageResult MakeLiveChangesAs(EMessageKind eKind, const ListKeyFrequencies& vBefore,
                                 const std::list<CScaleDataset>& lstAfter,
                                 int nDevice = DEVICE_ALL);

/// Single-note tuning changes of the keys vnKeys (0..127, each at most once)
/// of adFreq on a program, in real time; at most MAX_NOTE_CHANGES a message.
CMessageResult MakeKeyChanges(const std::array<double, NOTE_COUNT>& adFreq,
                              const std::vector<int>& vnKeys, int nDevice, std::optional<int> nBank,
                              int nProgram);
} // namespace quenbar::mts
