#include "scale/NoteName.h"

#include <array>

#include "text/IntToString.h"

namespace quenbar
{
std::string NoteName(std::int64_t nNote)
{
    static const std::array<const char*, 12> PITCH_CLASSES = {"C",  "C#", "D",  "D#", "E",  "F",
                                                              "F#", "G",  "G#", "A",  "A#", "B"};
    // Floor division, so that notes below 0 (a base note may lie there) fall
    // into the octaves below C-1 instead of mirroring upwards.
    std::int64_t nOctave = nNote / 12;
    std::int64_t nClass = nNote % 12;
    if (nClass < 0)
    {
        nClass += 12;
        --nOctave;
    }
    return std::string(PITCH_CLASSES[static_cast<std::size_t>(nClass)]) + IntToString(nOctave - 1);
}
} // namespace quenbar
