#pragma once
// "quenbar-tool retune LIST SONG.mid -o OUT.mid": a Standard MIDI File
// rewritten so that it plays in the list's tunings on a synthesizer that
// reads no tuning; nothing is written when the song or the output fails.

#include <iosfwd>
#include <string>

#include "ToolOptions.h"
#include "retune/CRetuneSettings.h"

namespace quenbar::tool
{
/// bPortsGiven: --in or --out was given as well, which a file does not take.
int RetuneSongFile(const std::string& strList, const std::string& strSong,
                   const std::string& strOutput, bool bPortsGiven,
                   const retune::CRetuneSettings& Settings, const CCommonOptions& Common,
                   std::ostream& Out, std::ostream& Err);
} // namespace quenbar::tool
