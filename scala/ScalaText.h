#pragma once
// Small recognisers for the lines of Scala files (.scl and .kbm). They report
// by their result only; the readers turn a failure into a message with the line.

#include <cstdint>
#include <string>

namespace quenbar
{
/// A line whose very first character is "!" carries nothing.
bool IsScalaComment(const std::string& strLine);
/// True when the line holds nothing but white space.
bool IsBlankLine(const std::string& strLine);
/// The first word of a line: leading white space skipped, ends at white space.
std::string FirstWord(const std::string& strLine);
/// How a value text fared: read, not of the expected form, of the form but too
/// large, or a ratio with a term of 0 or below.
enum class EValueCheck
{
    VALID,
    MALFORMED,
    OUT_OF_RANGE,
    NOT_POSITIVE
};

/// A pitch word of a scale: cents when it holds a "." ("701.955", "-5.0",
/// "408.", ".5"; optional sign, no exponent), else a ratio "p/q" or a whole
/// number "p" meaning p/1, with p and q positive. Gives the pitch in cents.
EValueCheck ParsePitch(const std::string& strWord, double& dCents);
} // namespace quenbar
