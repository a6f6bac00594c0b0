#pragma once
// The descriptive fields of a dataset, the keys of [Info], in the order the
// writer writes them: one table that resetting, reading, writing and both
// dumps of the tool go through, so that a field is added in one place.

#include <array>
#include <list>
#include <string>

#include "scale/CScaleDataset.h"
#include "scale/FormatKeys.h"

namespace quenbar
{
/// A composition is "Musician or Band|Album|Title|Year|Misc": five parts, four bars.
inline constexpr int COMPOSITION_BARS = 4;

/// How a field is kept and checked.
enum class EFieldKind
{
    Text,       ///< one text
    Date,       ///< one text of the form YYYY-MM-DD, or empty
    TextList,   ///< one text per key line, empty ones dropped
    Composition ///< like TextList, each with COMPOSITION_BARS bars
};

struct CDescriptiveField
{
    int m_nKey = KEY_NONE;
    /// The key in files, and the label of the tool's text dump.
    const char* m_pszKeyName = "";
    EFieldKind m_eKind = EFieldKind::Text;
    /// The member of a Text or Date field, else null.
    std::string CScaleDataset::*m_pstrText = nullptr;
    /// The member of a TextList or Composition field, else null.
    std::list<std::string> CScaleDataset::*m_plstTexts = nullptr;
    /// The name of the field in the tool's JSON dump.
    const char* m_pszJsonKey = "";

    bool IsList() const { return m_plstTexts != nullptr; }
};

inline constexpr int DESCRIPTIVE_FIELD_COUNT = KEY_COMMENTS - KEY_NAME + 1;

inline constexpr std::array<CDescriptiveField, DESCRIPTIVE_FIELD_COUNT> DESCRIPTIVE_FIELDS = {{
    {KEY_NAME, "Name", EFieldKind::Text, &CScaleDataset::m_strName, nullptr, "name"},
    {KEY_ID, "ID", EFieldKind::Text, &CScaleDataset::m_strID, nullptr, "id"},
    {KEY_FILENAME, "Filename", EFieldKind::Text, &CScaleDataset::m_strFilename, nullptr,
     "filename"},
    {KEY_AUTHOR, "Author", EFieldKind::Text, &CScaleDataset::m_strAuthor, nullptr, "author"},
    {KEY_LOCATION, "Location", EFieldKind::Text, &CScaleDataset::m_strLocation, nullptr,
     "location"},
    {KEY_CONTACT, "Contact", EFieldKind::Text, &CScaleDataset::m_strContact, nullptr, "contact"},
    {KEY_DATE, "Date", EFieldKind::Date, &CScaleDataset::m_strDate, nullptr, "date"},
    {KEY_EDITOR, "Editor", EFieldKind::Text, &CScaleDataset::m_strEditor, nullptr, "editor"},
    {KEY_EDITOR_SPECS, "EditorSpecs", EFieldKind::Text, &CScaleDataset::m_strEditorSpecs, nullptr,
     "editor_specs"},
    {KEY_DESCRIPTION, "Description", EFieldKind::Text, &CScaleDataset::m_strDescription, nullptr,
     "description"},
    {KEY_KEYWORD, "Keyword", EFieldKind::TextList, nullptr, &CScaleDataset::m_lstKeyword,
     "keywords"},
    {KEY_HISTORY, "History", EFieldKind::Text, &CScaleDataset::m_strHistory, nullptr, "history"},
    {KEY_GEOGRAPHY, "Geography", EFieldKind::Text, &CScaleDataset::m_strGeography, nullptr,
     "geography"},
    {KEY_INSTRUMENT, "Instrument", EFieldKind::Text, &CScaleDataset::m_strInstrument, nullptr,
     "instrument"},
    {KEY_COMPOSITION, "Composition", EFieldKind::Composition, nullptr,
     &CScaleDataset::m_lstComposition, "compositions"},
    {KEY_COMMENTS, "Comments", EFieldKind::Text, &CScaleDataset::m_strComments, nullptr,
     "comments"},
}};

/// The field of key nKey, or null when nKey is no [Info] key.
constexpr const CDescriptiveField* FindDescriptiveField(int nKey)
{
    if (nKey < KEY_NAME || nKey > KEY_COMMENTS)
        return nullptr;
    return &DESCRIPTIVE_FIELDS[static_cast<std::size_t>(nKey - KEY_NAME)];
}

// FindDescriptiveField counts on the table running through the keys in order.
static_assert(
    []
    {
        for (int i = 0; i < DESCRIPTIVE_FIELD_COUNT; ++i)
        {
            if (DESCRIPTIVE_FIELDS[static_cast<std::size_t>(i)].m_nKey != KEY_NAME + i)
                return false;
        }
        return true;
    }(),
    "DESCRIPTIVE_FIELDS must list the keys from KEY_NAME to KEY_COMMENTS in order");
} // namespace quenbar
