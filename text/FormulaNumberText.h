#pragma once
// The text of a number inside a formula. The sign of a zero is kept ("-0."),
// because a formula divides by its divisor: /-0 and /0 give infinities of
// opposite sign, and a formula must read back with the same effect.

#include <cmath>
#include <string>

#include "text/NumberText.h"

namespace quenbar
{
inline void AppendFormulaNumberText(std::string& strOut, double dValue)
{
    if (dValue == 0.0 && std::signbit(dValue))
        strOut += "-0.";
    else
        AppendFloatText(strOut, dValue);
}

} // namespace quenbar
