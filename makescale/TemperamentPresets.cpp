/*
 * Builds twelve-note temperaments from a chain of fifths. Each note is that many pure 3/2 fifths
 * from C, less the comma parts taken off the fifths between C and it, folded into the octave. A
 * static table holds each preset's public description, its lowest chain position and its
 * narrowings. MakePreset turns an entry into a scale, and PresetFifthCents gives the single fifth
 * of a chain preset.
 */
#include "makescale/TemperamentPresets.h"

#include <algorithm>
#include <array>

#include "makescale/Rank2Scale.h"

namespace quenbar
{
namespace
{
// The commas a fifth can be narrowed by; Comma gives the ratio of each.
enum class EComma
{
    PYTHAGOREAN,
    SYNTONIC,
    SCHISMA
};

// Narrowings are counted in 84ths of a comma: 84 is the least common multiple
// of the fractions in use (1/4, 1/3, 2/7, 1/6), so that every one is whole.
constexpr int PARTS = 84;

// One fifth narrowed by m_nParts / PARTS of one comma. Entries naming the same fifth and comma add
// up in NarrowingOf.
struct CNarrowing
{
    /// The fifth from chain position k to k + 1 (C = 0, G = 1, F = -1).
    int m_nFifth;
    EComma m_eComma;
    /// Parts of PARTS of the comma.
    int m_nParts;
};

// Chain presets narrow every fifth through m_nAllParts, which NarrowingOf applies to the syntonic
// comma only; well presets list single fifths in m_vNarrowings.
struct CPresetData
{
    CTemperamentPreset m_Preset;
    /// The chain positions of the twelve notes: m_nLowest .. m_nLowest + 11.
    int m_nLowest;
    /// Every fifth of the chain narrowed by this (for a chain preset).
    int m_nAllParts;
    std::vector<CNarrowing> m_vNarrowings;
};

// Gives each listed fifth the same comma and number of parts.
std::vector<CNarrowing> Fifths(std::initializer_list<int> lstFifths, EComma eComma, int nParts)
{
    std::vector<CNarrowing> vNarrowings;
    for (int nFifth : lstFifths)
        vNarrowings.push_back({nFifth, eComma, nParts});
    return vNarrowings;
}

const std::vector<CPresetData>& PresetData()
{
    static const std::vector<CPresetData> DATA = []
    {
        // The vData[6] below has to be Kirnberger III, so inserting an entry before it would move
        // the schisma onto another preset.
        std::vector<CPresetData> vData = {
            {{"pythagorean", "Pythagorean: pure fifths 3/2, Eb to G#", EPresetKind::CHAIN},
             -3,
             0,
             {}},
            {{"meantone-1/4",
              "Quarter-comma meantone: fifths narrowed by 1/4 syntonic comma (5^(1/4)), Eb to G#",
              EPresetKind::CHAIN},
             -3,
             PARTS / 4,
             {}},
            {{"meantone-1/3",
              "Third-comma meantone: fifths narrowed by 1/3 syntonic comma, Eb to G#",
              EPresetKind::CHAIN},
             -3,
             PARTS / 3,
             {}},
            {{"meantone-2/7", "2/7-comma meantone: fifths narrowed by 2/7 syntonic comma, Eb to G#",
              EPresetKind::CHAIN},
             -3,
             2 * PARTS / 7,
             {}},
            {{"meantone-1/6",
              "Sixth-comma meantone: fifths narrowed by 1/6 syntonic comma, Eb to G#",
              EPresetKind::CHAIN},
             -3,
             PARTS / 6,
             {}},
            {{"werckmeister3",
              "Werckmeister III: C-G, G-D, D-A and B-F# narrowed by 1/4 Pythagorean comma",
              EPresetKind::WELL},
             0,
             0,
             Fifths({0, 1, 2, 5}, EComma::PYTHAGOREAN, PARTS / 4)},
            {{"kirnberger3",
              "Kirnberger III: C-G, G-D, D-A, A-E narrowed by 1/4 syntonic comma, F#-C# by a "
              "schisma",
              EPresetKind::WELL},
             0,
             0,
             Fifths({0, 1, 2, 3}, EComma::SYNTONIC, PARTS / 4)},
            {{"vallotti", "Vallotti: F-C-G-D-A-E-B narrowed by 1/6 Pythagorean comma each",
              EPresetKind::WELL},
             -1,
             0,
             Fifths({-1, 0, 1, 2, 3, 4}, EComma::PYTHAGOREAN, PARTS / 6)},
            {{"young", "Young's second: C-G-D-A-E-B-F# narrowed by 1/6 Pythagorean comma each",
              EPresetKind::WELL},
             0,
             0,
             Fifths({0, 1, 2, 3, 4, 5}, EComma::PYTHAGOREAN, PARTS / 6)},
        };
        // Kirnberger's F#-C# (chain position 6 to 7) loses a whole schisma.
        vData[6].m_vNarrowings.push_back({6, EComma::SCHISMA, PARTS});
        return vData;
    }();
    return DATA;
}

// Exact name match by linear search. The pointer refers into the static table and stays valid for
// the rest of the program.
const CPresetData* FindPreset(std::string_view strName)
{
    for (const CPresetData& Data : PresetData())
    {
        if (strName == Data.m_Preset.m_pszName)
            return &Data;
    }
    return nullptr;
}

// SCHISMA breaks out of the switch and is served by the final return.
CInterval Comma(EComma eComma)
{
    switch (eComma)
    {
    case EComma::PYTHAGOREAN:
        return CInterval::FromRatio(531441, 524288);
    case EComma::SYNTONIC:
        return CInterval::FromRatio(81, 80);
    case EComma::SCHISMA:
        break;
    }
    return CInterval::FromRatio(32805, 32768);
}

// The parts of a comma by which the fifth from chain position k to k + 1 is narrowed.
int NarrowingOf(const CPresetData& Data, int nFifth, EComma eComma)
{
    // In meantone-1/4, every fifth gets 21 parts of the syntonic comma.
    int nParts = Data.m_nAllParts != 0 && eComma == EComma::SYNTONIC ? Data.m_nAllParts : 0;
    for (const CNarrowing& Narrowing : Data.m_vNarrowings)
    {
        if (Narrowing.m_nFifth == nFifth && Narrowing.m_eComma == eComma)
            nParts += Narrowing.m_nParts;
    }
    return nParts;
}

// The note at chain position k: k pure fifths, less the narrowings of the
// fifths between C and it, within the octave.
CInterval ChainNote(const CPresetData& Data, int nPosition)
{
    CInterval Note = CInterval::FromRatio(3, 2).Times(nPosition);
    for (EComma eComma : {EComma::PYTHAGOREAN, EComma::SYNTONIC, EComma::SCHISMA})
    {
        int nParts = 0;
        // For a negative position such as Eb at -3, the fifths counted are -3, -2 and -1.
        // Descending through narrowed fifths raises the note, which is why the sign flips next.
        for (int k = std::min(0, nPosition); k < std::max(0, nPosition); ++k)
            nParts += NarrowingOf(Data, k, eComma);
        if (nPosition < 0)
            nParts = -nParts;
        if (nParts == 0)
            continue;
        const CInterval Comma_ = Comma(eComma);
        // Whole commas are taken off exactly. In quarter-comma meantone, E at position 4 loses 84
        // parts, one syntonic comma, so 81/16 ÷ 81/80 folds to an exact 5/4. Fractional parts fall
        // back to cents.
        if (nParts % PARTS == 0)
            Note = Note.Minus(Comma_.Times(nParts / PARTS));
        else
            Note = Note.Minus(CInterval::FromCents(Comma_.m_dCents * nParts / PARTS));
    }
    return ReduceIntoPeriod(Note, CInterval::FromRatio(2, 1));
}
} // namespace

const std::vector<CTemperamentPreset>& TemperamentPresets()
{
    static const std::vector<CTemperamentPreset> PRESETS = []
    {
        std::vector<CTemperamentPreset> vPresets;
        for (const CPresetData& Data : PresetData())
            vPresets.push_back(Data.m_Preset);
        return vPresets;
    }();
    return PRESETS;
}

std::optional<CPeriodicScale> MakePreset(std::string_view strName, std::string& strError)
{
    strError.clear();
    const CPresetData* pData = FindPreset(strName);
    if (pData == nullptr)
    {
        // The unknown name is cut to 40 characters in the message.
        strError =
            "There is no preset \"" + std::string(strName.substr(0, 40)) + "\"; the presets are";
        for (const CPresetData& Data : PresetData())
            strError +=
                std::string(&Data == &PresetData().front() ? " " : ", ") + Data.m_Preset.m_pszName;
        strError += ".";
        return std::nullopt;
    }
    std::vector<CInterval> vNotes;
    // Every preset's twelve positions include 0, so skipping C leaves 11 notes, and the appended
    // octave makes 12 degrees.
    for (int k = pData->m_nLowest; k < pData->m_nLowest + 12; ++k)
    {
        if (k != 0)
            vNotes.push_back(ChainNote(*pData, k));
    }
    // Sorting by cents turns chain order into pitch order; the stable sort keeps chain order for
    // equal cents.
    std::stable_sort(vNotes.begin(), vNotes.end(),
                     [](const CInterval& a, const CInterval& b)
                     { return a.m_dCents < b.m_dCents; });
    CPeriodicScale Scale;
    Scale.m_vDegrees = std::move(vNotes);
    Scale.m_vDegrees.push_back(CInterval::FromRatio(2, 1));
    return Scale;
}

std::optional<double> PresetFifthCents(std::string_view strName)
{
    const CPresetData* pData = FindPreset(strName);
    if (pData == nullptr || pData->m_Preset.m_eKind != EPresetKind::CHAIN)
        return std::nullopt;
    // Pure fifth less m_nAllParts / 84 of a syntonic comma. For pythagorean, m_nAllParts is 0, so
    // the fifth stays pure at about 701.955 cents.
    return CInterval::FromRatio(3, 2).m_dCents -
           Comma(EComma::SYNTONIC).m_dCents * pData->m_nAllParts / PARTS;
}
} // namespace quenbar
