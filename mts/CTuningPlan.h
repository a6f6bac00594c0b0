#pragma once
// Everything a synthesizer needs to take a list of scales, or one scale of it:
// the tuning messages, and on every channel 1..16 the selects of the tuning
// that the channel rule gives it. Scale i of the list is tuning program
// i mod 128 in bank i div 128.

#include <list>
#include <optional>
#include <string>
#include <vector>

#include "mts/MidiMessage.h"
#include "scale/CScaleDataset.h"

namespace quenbar::mts
{
/// Which message carries the tunings.
enum class EMessageKind
{
    BULK,    ///< bulk tuning dump (08 01), bank 0 only
    BANK,    ///< key-based tuning dump with bank (08 04)
    NOTES,   ///< real-time single-note tuning changes (08 02, or 08 07 with a bank)
    OCTAVE1, ///< scale/octave tuning, 1-byte form (08 08), straight onto channels
    OCTAVE2, ///< scale/octave tuning, 2-byte form (08 09), straight onto channels
};

/// "bulk", "bank", "notes", "octave1", "octave2"; std::nullopt for another text.
std::optional<EMessageKind> MessageKindFromName(const std::string& strName);

class CPlanOptions
{
public:
    virtual ~CPlanOptions() = default;
    EMessageKind m_eKind = EMessageKind::BULK;
    int m_nDevice = DEVICE_ALL;
    /// For one scale: its tuning program and bank (default 0 and none, which
    /// means bank 0). A list numbers its scales itself.
    int m_nProgram = 0;
    std::optional<int> m_nBank;
};

class CTuningPlan
{
public:
    virtual ~CTuningPlan() = default;

    /// Messages of the whole list: every scale, then on every channel 1..16
    /// that the channel rule serves, the selects of its scale.
    static CTuningPlan ForList(const std::list<CScaleDataset>& lstScales,
                               const CPlanOptions& Options);
    /// Messages of the scale at nIndex (from 0) of the list with the options'
    /// program and bank, selected on the channels 1..16 its assignment names
    /// (every channel when it names none). A scale assigned to none of them
    /// gets its tuning without selects, and a note says so; only the octave
    /// forms, which tune channels themselves, refuse it.
    static CTuningPlan ForScale(const std::list<CScaleDataset>& lstScales, std::size_t nIndex,
                                const CPlanOptions& Options);

    /// System-exclusive and channel messages in sending order.
    std::vector<CMidiMessage> AllMessages() const;

    bool m_bOk = true;
    std::string m_strError;
    /// The tuning messages, in list order.
    std::vector<CMidiMessage> m_lstSysex;
    /// For each scale in order, how many tuning messages there are up to and
    /// including its last one (a scale may take several).
    std::vector<std::size_t> m_vnScaleEnds;
    /// Controller changes that select the tunings on channels.
    std::vector<CMidiMessage> m_lstSelects;
    /// Keys clamped to the range of the frequency bytes, over all scales.
    int m_nClamped = 0;
    /// Things the user should know: clamped keys, channels one port cannot
    /// reach, scales that tune no channel.
    std::vector<std::string> m_vstrNotes;
};
} // namespace quenbar::mts
