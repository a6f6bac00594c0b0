/*
 * Builds the equal-tempered table once and copies it into all 17 channels; for example, note 81
 * gets 440·2^(12/12) = 880 Hz.
 */
#include "sound/CChannelTables.h"

#include <cmath>

namespace quenbar
{
CChannelTables::CChannelTables()
{
    m_vTables.fill(EqualTemperament());
}

CChannelTables::CNoteTable CChannelTables::EqualTemperament()
{
    CNoteTable Table{};
    for (int nNote = 0; nNote < SYNTH_NOTE_COUNT; ++nNote)
        Table[static_cast<std::size_t>(nNote)] = 440.0 * std::exp2((nNote - 69) / 12.0);
    return Table;
}
} // namespace quenbar
