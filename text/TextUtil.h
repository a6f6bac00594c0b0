#pragma once
// Byte-string utilities shared by the reader, the writer and the parsers.
// Character classes are those of the "C" locale for every byte, whatever the
// process locale: bytes 128..255 are no letters, digits or white space.

#include <list>
#include <string>

namespace quenbar
{
/// Tab, line feed, vertical tab, form feed, carriage return and space.
inline constexpr char WHITESPACE_CHARS[] = "\t\n\v\f\r ";

/// One of WHITESPACE_CHARS; inline, because every lexing loop asks it per byte.
inline bool IsSpaceChar(char ch)
{
    return ch == ' ' || (ch >= '\t' && ch <= '\r');
}

inline bool IsDigitChar(char ch)
{
    return ch >= '0' && ch <= '9';
}

bool IsAlphaChar(char ch);
bool IsHexDigitChar(char ch);

std::string& TrimWhitespace(std::string& str);
std::string& ToLower(std::string& str);
std::string ToLowerCopy(const std::string& str);
std::string& RemoveWhitespace(std::string& str);

/// C-escapes every byte that a quoted String cannot hold as it is.
std::string& EscapeString(std::string& str);
/// Undoes EscapeString (and accepts the other C escapes); never reads past the end.
std::string& UnescapeString(std::string& str);

/// Splits at every chDelimiter; optionally trims the pieces and drops empty ones.
void SplitList(const std::string& strText, char chDelimiter, std::list<std::string>& lstOut,
               bool bTrim, bool bSkipEmpty);
} // namespace quenbar
