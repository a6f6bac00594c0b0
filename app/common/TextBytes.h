#pragma once
// Texts in tuning files are 8-bit bytes with no declared encoding. The editor
// shows them as UTF-8 when they are valid UTF-8 and as Windows-1252 otherwise,
// and stores what the user types as UTF-8.

#include <string>

#include <QString>

#include "text/Text.h"

namespace quenbar
{
/// The bytes of a file text as the user sees them (DecodeText).
QString DecodeFileText(const std::string& strBytes);

/// What the user typed, as the bytes a dataset keeps.
std::string EncodeUserText(const QString& strText);

/// Message and prompt texts use "\r\n" for a line break; widgets want "\n".
QString ToDisplayLines(const QString& strText);
} // namespace quenbar
