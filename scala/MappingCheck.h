#pragma once
// Whether the fields of a keyboard mapping make sense before it is laid on a
// scale: keys that exist, a range that runs upwards, a pattern that plays
// something, a reference key that plays a degree at a frequency a tuning file
// can hold. The answer is the sentence a musician reads beside the fields.

#include <string>

namespace quenbar
{
class CKeyboardMapping;

/// Why the mapping cannot be used, in one sentence; "" when it can.
std::string CheckKeyboardMapping(const CKeyboardMapping& Mapping);
} // namespace quenbar
