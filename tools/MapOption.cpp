/*
 * Registers --map, --middle and --reference and turns their text into a scale change.
 * MakeMapChange checks each value and builds a keyboard mapping from a preset or a .kbm file. It
 * then overrides the mapping's middle and reference from the options and checks the result. It
 * finally stores a function that applies MapScale to each dataset. Every failure returns false
 * with a message before any scale is touched.
 */
#include "MapOption.h"

#include <CLI/CLI.hpp>

#include "ModifyCommand.h"
#include "changescale/MapScale.h"
#include "scala/CKeyboardMapping.h"
#include "scala/MappingCheck.h"
#include "scala/MappingPresets.h"
#include "text/NumberText.h"

namespace quenbar::tool
{
void AddMapOptions(CLI::App& Command, CMapOptions& Options)
{
    Command
        .add_option("--map", Options.m_strMap,
                    "Lay the scale on the keys: linear (key for key), white (7 notes on the "
                    "white keys, black keys silent), black (5 notes on the black keys) or a "
                    "Scala keyboard mapping FILE.kbm; silent keys keep 12-tone equal pitch")
        ->type_name("linear|white|black|FILE.kbm");
    Command
        .add_option("--middle", Options.m_strMiddle,
                    "With --map: the key of degree 0, where the pattern starts (default 60, "
                    "or the .kbm file's)")
        ->type_name("K");
    Command
        .add_option("--reference", Options.m_strReference,
                    "With --map: key K sounds HZ (default: the key of degree 0 keeps its "
                    "pitch, or the .kbm file's reference)")
        ->type_name("K=HZ");
}

bool MakeMapChange(const CMapOptions& Options,
                   std::function<CChangeResult(const CScaleDataset&)>& fnChange,
                   std::string& strError)
{
    // IsGiven is also true for --middle or --reference alone; those land here and fail because
    // they need --map.
    if (!Options.m_strMap)
    {
        strError = "--middle and --reference go with --map";
        return false;
    }
    // -1 stands for not given; every accepted key is 0-127, so the two never meet.
    int nMiddle = -1;
    if (Options.m_strMiddle)
    {
        const std::string& strText = *Options.m_strMiddle;
        if (ParseWholeNumber(strText, nMiddle) != ENumberRead::OK || nMiddle < 0 || nMiddle > 127)
        {
            strError = "--middle " + strText + ": a key 0-127 expected, such as 60";
            return false;
        }
    }
    int nReferenceKey = -1;
    double dReferenceFreq = 0.0;
    if (Options.m_strReference &&
        !ParseRetuneOption(*Options.m_strReference, nReferenceKey, dReferenceFreq))
    {
        strError = "--reference " + *Options.m_strReference +
                   ": KEY=HZ expected, a key 0-127 and a frequency above 0, such as 69=440";
        return false;
    }

    CKeyboardMapping Mapping;
    EMappingPreset ePreset = EMappingPreset::LINEAR;
    // Text that names no preset is taken as the path of a .kbm file.
    const bool bPreset = FindMappingPreset(*Options.m_strMap, ePreset);
    if (bPreset)
        Mapping = MakePresetMapping(ePreset, nMiddle >= 0 ? nMiddle : 60);
    else
    {
        // Any result but 1 is a failed read; the mapping's own error text leads the message.
        if (Mapping.ReadFromFile(*Options.m_strMap) != 1)
        {
            strError = "--map " + *Options.m_strMap + ": " + Mapping.m_Error.GetError() +
                       " (linear, white, black or a .kbm file expected)";
            return false;
        }
        // A file keeps its own middle note unless --middle overrides it.
        if (nMiddle >= 0)
            Mapping.m_nMiddleNote = nMiddle;
    }
    if (nReferenceKey >= 0)
    {
        Mapping.m_nReferenceNote = nReferenceKey;
        Mapping.m_dReferenceFreq = dReferenceFreq;
    }
    // The check runs after the overrides, so the mapping as finally assembled, overrides included,
    // is what gets checked.
    const std::string strFault = CheckKeyboardMapping(Mapping);
    if (!strFault.empty())
    {
        strError = "--map " + *Options.m_strMap + ": " + strFault;
        return false;
    }

    // A preset without a reference keeps each scale's pitch on its key of degree 0.
    const bool bKeepPitch = bPreset && nReferenceKey < 0;
    // The mapping is captured by value, so the function carries its own copy. With bKeepPitch,
    // KeepKeyPitch adjusts the mapping for each dataset before MapScale uses it.
    fnChange = [Mapping, bKeepPitch](const CScaleDataset& Dataset)
    { return MapScale(Dataset, bKeepPitch ? KeepKeyPitch(Dataset, Mapping) : Mapping); };
    return true;
}
} // namespace quenbar::tool
