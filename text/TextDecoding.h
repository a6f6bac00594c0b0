#pragma once
// Tuning and Scala files hold 8-bit text of no declared encoding. Where a text
// is shown or must be UTF-8 (the editor's list and prompts, JSON, the terminal),
// a text that is valid UTF-8 is taken as it is, and any other text is read as
// Windows-1252, the usual 8-bit encoding of such files.

#include <string>

namespace quenbar
{
/// True for well-formed UTF-8: no overlong forms, no surrogates, nothing above U+10FFFF.
bool IsValidUtf8(const std::string& strBytes);
/// The text as UTF-8: unchanged when valid UTF-8, else decoded from Windows-1252
/// (its five unassigned bytes become the C1 controls of the same number).
std::string DecodeText(const std::string& strBytes);
} // namespace quenbar
