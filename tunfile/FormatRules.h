#pragma once
// The vocabulary and version rules of the tuning format, and the fixed texts
// that the reader and the writers share.

#include "scale/FormatKeys.h"

namespace quenbar
{
/// The writers' answer to a range of format versions that holds none.
inline constexpr char VERSION_SETTINGS_ERROR[] = "Error in version settings - file not written.";
/// The format tag that "Format" must hold, exactly.
inline constexpr char FORMAT_TAG[] = "Orvelia-TUN";
// The format versions: 0 (whole cents only, no declaration), 1.00 and 2.00.
// A writer is given a range of them and writes the sections of each.
inline constexpr int FORMAT_VERSION_0 = 0;
inline constexpr int FORMAT_VERSION_1 = 100;
inline constexpr int FORMAT_VERSION_2 = 200;
/// The format version that the writer declares.
inline constexpr int WRITTEN_FORMAT_VERSION = FORMAT_VERSION_2;
/// Where the format is described: written as FormatSpecs and in header comments,
/// and given to datasets that carry no format declaration of their own.
inline constexpr char FORMAT_SPECS_ADDRESS[] = "https://quenbar.org/tuning-format";
/// Header comment that credits the file-handling code.
inline constexpr char CREDIT_COMMENT[] = "; File handling code by the Quenbar developers";
/// Header comment that announces the address line below it.
inline constexpr char SPECS_ANNOUNCE_COMMENT[] = "; Specifications and free source code see:";
/// Header comment carrying the address: ";", nine blanks, the address.
inline constexpr char SPECS_ADDRESS_COMMENT[] = ";         https://quenbar.org/tuning-format";

/// Whether a section head other than [Scale Begin] is allowed in a dataset of
/// the given format version.
bool IsSectionVersionCompliant(int nSection, int nFormatVersion);
} // namespace quenbar
