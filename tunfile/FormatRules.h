#pragma once
// The vocabulary and version rules of the tuning format, and the fixed texts
// that the reader and the writers share.

namespace quenbar
{
// Section numbers: indexes into CScaleDataset::SectionNames().
inline constexpr int SECTION_NONE = 0;
inline constexpr int SECTION_SCALE_BEGIN = 1;
inline constexpr int SECTION_SCALE_END = 2;
inline constexpr int SECTION_INFO = 3;
inline constexpr int SECTION_EDITOR_SPECIFICS = 4;
inline constexpr int SECTION_TUNING = 5;
inline constexpr int SECTION_EXACT_TUNING = 6;
inline constexpr int SECTION_FUNCTIONAL_TUNING = 7;
inline constexpr int SECTION_MAPPING = 8;
inline constexpr int SECTION_ASSIGNMENT = 9;
inline constexpr int SECTION_DATASET = 10;
inline constexpr int SECTION_COUNT = 11;

// Key numbers: indexes into CScaleDataset::KeyNames().
inline constexpr int KEY_NONE = 0;
inline constexpr int KEY_FORMAT = 1;
inline constexpr int KEY_FORMAT_VERSION = 2;
inline constexpr int KEY_FORMAT_SPECS = 3;
inline constexpr int KEY_NAME = 4;
inline constexpr int KEY_ID = 5;
inline constexpr int KEY_FILENAME = 6;
inline constexpr int KEY_AUTHOR = 7;
inline constexpr int KEY_LOCATION = 8;
inline constexpr int KEY_CONTACT = 9;
inline constexpr int KEY_DATE = 10;
inline constexpr int KEY_EDITOR = 11;
inline constexpr int KEY_EDITOR_SPECS = 12;
inline constexpr int KEY_DESCRIPTION = 13;
inline constexpr int KEY_KEYWORD = 14;
inline constexpr int KEY_HISTORY = 15;
inline constexpr int KEY_GEOGRAPHY = 16;
inline constexpr int KEY_INSTRUMENT = 17;
inline constexpr int KEY_COMPOSITION = 18;
inline constexpr int KEY_COMMENTS = 19;
inline constexpr int KEY_NOTE = 20;
inline constexpr int KEY_BASE_FREQ = 21;
inline constexpr int KEY_INIT_EQUAL = 22;
inline constexpr int KEY_LOOP_SIZE = 23;
inline constexpr int KEY_KEYBOARD = 24;
inline constexpr int KEY_MIDI_CHANNEL = 25;
inline constexpr int KEY_ALL_DATA = 26;
inline constexpr int KEY_COUNT = 27;

/// The writers' answer to a range of format versions that holds none.
inline constexpr char VERSION_SETTINGS_ERROR[] = "Error in version settings - file not written.";
/// The format tag that "Format" must hold, exactly.
inline constexpr char FORMAT_TAG[] = "Orvelia-TUN";
/// The format version that the writer declares.
inline constexpr int WRITTEN_FORMAT_VERSION = 200;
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
/// the given format version (100 = 1.00, 200 = 2.00).
bool IsSectionVersionCompliant(int nSection, int nFormatVersion);
} // namespace quenbar
