#include "scale/CScaleDataset.h"

#include <algorithm>
#include <cstdint>
#include <utility>

#include "scale/CDescriptiveField.h"
#include "scale/EqualTemperamentTable.h"
#include "scale/TuningMath.h"

namespace quenbar
{
// The tables are built on first use rather than as namespace-scope objects, so a
// dataset constructed during static initialisation of any other source file
// still finds them filled.
const std::vector<std::string>& CScaleDataset::SectionNames()
{
    static const std::vector<std::string> s_vstrNames = {
        "",         "Scale Begin",  "Scale End",         "Info",    "Editor Specifics",
        "Tuning",   "Exact Tuning", "Functional Tuning", "Mapping", "Assignment",
        "_DataSet_"};
    return s_vstrNames;
}

const std::vector<std::string>& CScaleDataset::KeyNames()
{
    static const std::vector<std::string> s_vstrNames = []
    {
        std::vector<std::string> vstrNames = {"", "Format", "FormatVersion", "FormatSpecs"};
        for (const CDescriptiveField& Field : DESCRIPTIVE_FIELDS)
            vstrNames.emplace_back(Field.m_pszKeyName);
        vstrNames.insert(vstrNames.end(), {"Note", "BaseFreq", "InitEqual", "LoopSize", "Keyboard",
                                           "MIDIChannel", "AllData"});
        return vstrNames;
    }();
    return s_vstrNames;
}

CScaleDataset::CScaleDataset()
{
    Reset();
}

void CScaleDataset::SwapDatasets(CScaleDataset& a, CScaleDataset& b)
{
    CScaleDataset Copy(a);
    a = b;
    b = Copy;
}

void CScaleDataset::Reset()
{
    m_Error.SetError();

    m_strFormat.clear();
    m_nFormatVersion = 0;
    m_strFormatSpecs.clear();
    m_lstChannelRanges.clear();
    m_lstEditorSpecifics.clear();

    for (const CDescriptiveField& Field : DESCRIPTIVE_FIELDS)
    {
        if (Field.IsList())
            (this->*Field.m_plstTexts).clear();
        else
            (this->*Field.m_pstrText).clear();
    }

    InitEqualTemperament(DEFAULT_BASE_NOTE, DEFAULT_BASE_FREQ);
    ResetKeyboardMapping();
}

void CScaleDataset::InitEqualTemperament(int nBaseNote, double dBaseFreq)
{
    m_dBaseFreq = dBaseFreq;
    m_nBaseNote = nBaseNote;
    FillEqualTemperament(m_vdFreq, nBaseNote, dBaseFreq);
    m_lstFormulas.clear();
}

void CScaleDataset::ResetKeyboardMapping()
{
    m_vnKeyMap.resize(NOTE_COUNT, 0);
    for (int k = 0; k < NOTE_COUNT; ++k)
        m_vnKeyMap.at(static_cast<std::size_t>(k)) = k;
    m_nLoopSize = 0;
}

int CScaleDataset::MapKeyboardNote(int nKey) const
{
    // The map may hold any integer a file gave, and the writer indexes the frequency
    // table with the result, so the result is always clamped to a valid note.
    const auto EntryAt = [this](std::int64_t nIndex) -> std::int64_t
    {
        if (nIndex < 0 || static_cast<std::size_t>(nIndex) >= m_vnKeyMap.size())
            return nIndex;
        return m_vnKeyMap[static_cast<std::size_t>(nIndex)];
    };

    std::int64_t nNote = 0;
    if (m_nLoopSize <= 0)
    {
        nNote = EntryAt(nKey);
    }
    else
    {
        const std::int64_t nLoop = m_nLoopSize;
        const std::int64_t nPeriods = nKey / nLoop;
        const std::int64_t nRemainder = nKey % nLoop;
        nNote = EntryAt(nRemainder) + nPeriods * nLoop;
    }
    return static_cast<int>(std::clamp<std::int64_t>(nNote, 0, NOTE_COUNT - 1));
}
} // namespace quenbar
