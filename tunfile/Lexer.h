#pragma once
// Recognisers of the tuning format's lines and values. They report by their
// result only; the reader turns a failure into a message with the line number.

#include <string>
#include <string_view>

namespace quenbar
{
/// "[ name ]" -> "name" lower-cased and trimmed.
bool ParseSectionHead(std::string& strLine);
/// Section number of a lower-case name, 0 when none matches.
int LookupSection(const std::string& strName);
/// "Key = value": the key lower-cased, both trimmed; the line must start with a letter or "_".
bool SplitKeyValue(const std::string& strLine, std::string& strKey, std::string& strValue);
/// SplitKeyValue without copying: the key, not lower-cased, and the value are
/// views into strLine, both trimmed.
bool SplitKeyValue(std::string_view strLine, std::string_view& strKey, std::string_view& strValue);
/// Key number of a lower-case key, 0 when none matches. "note 69" and
/// "keyboard 5" give their key and the note index 0..127 in nNote.
int LookupKey(const std::string& strKey, int& nNote);
/// LookupKey of the key lower-cased, without lower-casing a copy on the heap.
int LookupKeyOfAnyCase(std::string_view strKey, int& nNote);
/// "\"text\"" -> the unescaped text.
bool UnquoteString(std::string& strText);
/// "(inside)" -> "inside".
bool StripParentheses(std::string& strText);
/// YYYY-MM-DD with digits and dashes; month and day are not validated further.
bool IsIsoDate(const std::string& strText);
} // namespace quenbar
