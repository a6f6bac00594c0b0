#pragma once
// What the "Retune MIDI through" window remembers for the next start: the
// two ports by their display names, the method and every setting of it.

#include <QString>

#include "retune/CRetuneSettings.h"

namespace quenbar
{
struct CRetuneChoices
{
    QString m_strInPort;
    QString m_strOutPort;
    retune::CRetuneSettings m_Settings;
};

/// The choices last kept; the defaults where none were kept or a kept value
/// is out of range.
CRetuneChoices LoadRetuneChoices();
void SaveRetuneChoices(const CRetuneChoices& Choices);
} // namespace quenbar
