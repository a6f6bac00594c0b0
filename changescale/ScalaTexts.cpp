/*
 * Converts between a dataset and the texts of a Scala scale and keyboard mapping. MakeScalaTexts
 * builds both texts with CScalaExport, passing the Scala degrees when CScaleShape finds them.
 * ApplyScalaTexts reads the scale text, then the mapping text, imports them into a scratch dataset
 * under the same name, and copies only the tuning from it into a copy of the original.
 */
#include "changescale/ScalaTexts.h"

#include <algorithm>
#include <cctype>
#include <optional>

#include "changescale/KeyRetuning.h"
#include "makescale/CScaleShape.h"
#include "scala/CKeyboardMapping.h"
#include "scala/CScalaExport.h"
#include "scala/CScalaScale.h"
#include "scala/ScalaImport.h"
#include "scale/CScaleDataset.h"

namespace quenbar
{
namespace
{
bool IsBlankText(const std::string& strText)
{
    // An empty mapping text counts as blank too, since all_of holds on an empty range.
    return std::all_of(strText.begin(), strText.end(),
                       [](char ch) { return std::isspace(static_cast<unsigned char>(ch)) != 0; });
}

CScalaTextsResult Fault(EScalaText eText, const std::string& strError)
{
    CScalaTextsResult Result;
    Result.m_strError = strError;
    Result.m_eFaultyText = eText;
    return Result;
}
} // namespace

bool MakeScalaTexts(const CScaleDataset& Dataset, const std::string& strSource,
                    std::string& strScale, std::string& strMapping, std::string& strError)
{
    CScalaExport Export;
    const std::optional<CScalaDegrees> Degrees = CScaleShape::ScalaDegreesOf(Dataset);
    // The degrees are passed only when found; otherwise Build gets a null pointer.
    if (!Export.Build(Dataset, strSource, Degrees ? &*Degrees : nullptr))
    {
        strError = Export.m_Error.GetError();
        return false;
    }
    strScale = Export.m_strScaleText;
    strMapping = Export.m_strMappingText;
    strError.clear();
    return true;
}

CScalaTextsResult ApplyScalaTexts(const CScaleDataset& Dataset, const std::string& strScale,
                                  const std::string& strMapping)
{
    CScalaScale Scale;
    // Only a result of exactly 1 counts as read; any other value reports the reader's message
    // against the scale text.
    if (Scale.ReadFromText(strScale) != 1)
        return Fault(EScalaText::SCALE, Scale.m_Error.GetError());
    CKeyboardMapping Mapping;
    // A blank mapping text is not read, so the default-constructed Mapping is used.
    if (!IsBlankText(strMapping) && Mapping.ReadFromText(strMapping) != 1)
        return Fault(EScalaText::MAPPING, Mapping.m_Error.GetError());
    CScaleDataset Imported;
    if (!BuildScalaDataset(Scale, Mapping, Dataset.m_strName, Imported))
        return Fault(EScalaText::SCALE, Imported.m_Error.GetError());

    // The import lays the keys out flat and brings the formulas that give
    // its frequencies; everything else stays.
    CScalaTextsResult Result;
    Result.m_bOk = true;
    Result.m_Dataset = Dataset;
    CScaleDataset& Changed = Result.m_Dataset;
    // The map is reset so that key k plays note k, the flat layout in which the import's note
    // table is copied.
    Changed.ResetKeyboardMapping();
    Changed.m_vdFreq = Imported.m_vdFreq;
    Changed.m_nBaseNote = Imported.m_nBaseNote;
    Changed.m_dBaseFreq = Imported.m_dBaseFreq;
    Changed.m_lstFormulas = Imported.m_lstFormulas;
    // A recipe no longer says how the scale was made.
    ReplaceRecipe(Changed, nullptr);
    Changed.m_Error.SetError();
    return Result;
}
} // namespace quenbar
