/*
 * Builds the JSON of "dump --json". DatasetToJson turns one dataset into an object: first the
 * descriptive fields listed in DESCRIPTIVE_FIELDS, then fixed keys for format, channels, pitch
 * data, formulas and keyboard map. InputToJson wraps one file's read result, with its datasets, in
 * an object. ordered_json keeps keys in the order they are set, so the output order follows the
 * code.
 */
#include "DatasetJson.h"

#include "scale/Scale.h"

namespace quenbar::tool
{
namespace
{
// Each text is decoded to UTF-8; an empty list gives an empty array rather than null.
nlohmann::ordered_json TextList(const std::list<std::string>& lstTexts)
{
    nlohmann::ordered_json List = nlohmann::ordered_json::array();
    for (const std::string& strText : lstTexts)
        List.push_back(DecodeText(strText));
    return List;
}
} // namespace

nlohmann::ordered_json DatasetToJson(const CScaleDataset& Dataset)
{
    nlohmann::ordered_json Json = nlohmann::ordered_json::object();
    // Each table entry names a JSON key and member pointers; IsList chooses between the
    // string-list member and the single-string member.
    for (const CDescriptiveField& Field : DESCRIPTIVE_FIELDS)
    {
        if (Field.IsList())
            Json[Field.m_pszJsonKey] = TextList(Dataset.*Field.m_plstTexts);
        else
            Json[Field.m_pszJsonKey] = DecodeText(Dataset.*Field.m_pstrText);
    }
    Json["editor_specifics"] = TextList(Dataset.m_lstEditorSpecifics);
    Json["format"] = DecodeText(Dataset.m_strFormat);
    Json["format_version"] = Dataset.m_nFormatVersion;
    Json["format_specs"] = DecodeText(Dataset.m_strFormatSpecs);
    Json["channels"] = Dataset.GetChannelAssignmentText();
    Json["base_note"] = Dataset.m_nBaseNote;
    // The serializer writes the shortest digits that read back to the same
    // double; a non-finite value, which JSON cannot hold, becomes null.
    Json["base_freq"] = Dataset.m_dBaseFreq;
    // Each frequency is serialized like base_freq: shortest round-trip digits, or null when not
    // finite.
    Json["frequencies"] = Dataset.m_vdFreq;

    nlohmann::ordered_json Formulas = nlohmann::ordered_json::array();
    // Each formula becomes an object with its note number and its text form, in list order.
    for (const CTuningFormula& Formula : Dataset.m_lstFormulas)
    {
        nlohmann::ordered_json Entry = nlohmann::ordered_json::object();
        Entry["note"] = Formula.m_nNote;
        Entry["text"] = Formula.ToText();
        Formulas.push_back(std::move(Entry));
    }
    Json["formulas"] = std::move(Formulas);
    Json["keyboard_map"] = Dataset.m_vnKeyMap;
    Json["loop_size"] = Dataset.m_nLoopSize;
    return Json;
}

nlohmann::ordered_json InputToJson(const std::string& strPath, const CScaleFileReadResult& Read)
{
    nlohmann::ordered_json Json = nlohmann::ordered_json::object();
    Json["file"] = DecodeText(strPath);
    Json["ok"] = Read.m_bOk;
    // "error" is null on success, so the key is present in every file object.
    if (Read.m_bOk)
        Json["error"] = nullptr;
    else
        Json["error"] = DecodeText(Read.m_strError);
    // Datasets are listed even after a failure, giving those read before the error.
    nlohmann::ordered_json Scales = nlohmann::ordered_json::array();
    for (const CScaleDataset& Dataset : Read.m_lstDatasets)
        Scales.push_back(DatasetToJson(Dataset));
    Json["scales"] = std::move(Scales);
    return Json;
}
} // namespace quenbar::tool
