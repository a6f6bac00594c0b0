#pragma once
// The name of a MIDI note as musicians write it: pitch class with sharps and
// the octave, note 60 being C4 (middle C) and note 0 C-1.

#include <cstdint>
#include <string>

namespace quenbar
{
/// "C4" for 60, "A4" for 69, "C#-1" for 1, "G9" for 127; any integer has a name.
std::string NoteName(std::int64_t nNote);
} // namespace quenbar
