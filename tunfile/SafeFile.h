#pragma once
// Saving that never loses the user's data: the text goes to a temporary file in
// the target's folder, line feeds become CR LF, and the target is replaced only
// after everything was written, flushed and closed without error.

#include <functional>
#include <iosfwd>
#include <string>

#include "scale/CErrorInfo.h"

namespace quenbar
{
/// Error texts of the file layer.
inline constexpr char ERROR_OPENING_FILE[] = "Error opening the file.";
inline constexpr char ERROR_WRITING_FILE[] = "Error writing the file.";
/// A read that failed in the middle of a file: never taken for its end.
inline constexpr char ERROR_READING_FILE[] = "Error reading the file.";

/// Runs fnWrite on a stream, then stores what it wrote at strPath with CR LF
/// line ends, keeping the permission bits of a file it replaces. fnWrite returns
/// false (with its own message set by the caller) to abandon the save.
/// Returns true on success; otherwise false with strError set (left alone when
/// fnWrite failed) and the old file, if any, untouched; no temporary file remains.
bool SaveFileSafely(const std::string& strPath, const std::function<bool(std::ostream&)>& fnWrite,
                    std::string& strError);

/// The same, reporting through the saving object's error holder: cleared on
/// success; on failure it holds the file layer's message, or the message that
/// fnWrite left there when the writer itself refused.
bool SaveFileSafely(const std::string& strPath, const std::function<bool(std::ostream&)>& fnWrite,
                    CErrorInfo& Error);

/// Opens a regular file for binary reading. False for folders, devices and
/// files that cannot be opened.
bool OpenRegularFileForReading(const std::string& strPath, std::ifstream& Stream);
} // namespace quenbar
