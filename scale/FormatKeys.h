#pragma once
// The numbers of the tuning format's sections and keys: indexes into the
// class-wide name tables of CScaleDataset, which the reader, the writer and
// the table of descriptive fields share.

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
} // namespace quenbar
