#include "scale/CScaleDataset.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>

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
    static const std::vector<std::string> s_vstrNames = {"",
                                                         "Format",
                                                         "FormatVersion",
                                                         "FormatSpecs",
                                                         "Name",
                                                         "ID",
                                                         "Filename",
                                                         "Author",
                                                         "Location",
                                                         "Contact",
                                                         "Date",
                                                         "Editor",
                                                         "EditorSpecs",
                                                         "Description",
                                                         "Keyword",
                                                         "History",
                                                         "Geography",
                                                         "Instrument",
                                                         "Composition",
                                                         "Comments",
                                                         "Note",
                                                         "BaseFreq",
                                                         "InitEqual",
                                                         "LoopSize",
                                                         "Keyboard",
                                                         "MIDIChannel",
                                                         "AllData"};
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

    m_strName.clear();
    m_strID.clear();
    m_strFilename.clear();
    m_strAuthor.clear();
    m_strLocation.clear();
    m_strContact.clear();
    m_strDate.clear();
    m_strEditor.clear();
    m_strEditorSpecs.clear();
    m_strDescription.clear();
    m_lstKeyword.clear();
    m_strHistory.clear();
    m_strGeography.clear();
    m_strInstrument.clear();
    m_lstComposition.clear();
    m_strComments.clear();

    m_vdFreq.resize(NOTE_COUNT, 0.0);
    InitEqualTemperament(DEFAULT_BASE_NOTE, DEFAULT_BASE_FREQ);
    ResetKeyboardMapping();
}

void CScaleDataset::InitEqualTemperament(int nBaseNote, double dBaseFreq)
{
    m_dBaseFreq = dBaseFreq;
    m_nBaseNote = nBaseNote;
    m_vdFreq.resize(NOTE_COUNT, 0.0);
    for (int i = 0; i < NOTE_COUNT; ++i)
    {
        // The difference is formed in 64 bits: a file may give any 32-bit base note.
        const std::int64_t nSteps = static_cast<std::int64_t>(i) - nBaseNote;
        // Multiplying by the twelfth (not dividing by 12) keeps the table bit-identical
        // to the one the format's other programs compute.
        const double dExponent = static_cast<double>(nSteps) * TWELFTH;
        m_vdFreq.at(static_cast<std::size_t>(i)) = std::pow(2.0, dExponent) * m_dBaseFreq;
    }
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
