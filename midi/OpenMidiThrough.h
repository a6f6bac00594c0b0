#pragma once
// Opens a MIDI through connection between two ports named as a user names
// them: inside one JACK client where both are JACK ports, else through the
// MIDI systems' own ports. Lists the ports afresh, so a name chosen from an
// earlier list still finds its port when the ALSA numbering moved. May take
// as long as the MIDI systems take to answer: not for a thread that must not wait.

#include <memory>
#include <string>

#include "midi/IMidiThrough.h"

namespace quenbar::midi
{
/// The connection from the input port strIn to the output port strOut (each
/// its number in the list counted from 1, its display name or its name)
/// through Filter, which must outlive it; null with strError, and strWarning
/// when a MIDI system listed no port. strInName and strOutName get the
/// display names. Throws what the MIDI systems throw (RtMidiError).
std::unique_ptr<IMidiThrough> OpenMidiThrough(const std::string& strClientName,
                                              const std::string& strIn, const std::string& strOut,
                                              IMidiFilter& Filter, std::string& strInName,
                                              std::string& strOutName, std::string& strError,
                                              std::string& strWarning);
} // namespace quenbar::midi
