#pragma once
// The MIDI output ports as the MIDI plugin offers them to a program that loads
// the MIDI systems (RtMidi with ALSA and JACK) only when it needs a port: the
// command-line tool, whose other commands then start without them. Only
// standard types cross, and no exception does.

#include <cstdint>
#include <string>
#include <vector>

#include "midi/IMidiThrough.h"

namespace quenbar::midi
{
/// Changes with this interface, so that a program refuses a plugin of another build.
inline constexpr int MIDI_PLUGIN_VERSION = 2;
/// The name under which a plugin exports its MidiPluginEntry.
inline constexpr char MIDI_PLUGIN_ENTRY[] = "QuenbarMidiPortsPlugin";

class IMidiPorts
{
public:
    virtual ~IMidiPorts() = default;

    /// Display names of the output ports of every MIDI system that runs here,
    /// ALSA's first; strWarning says why a system listed none.
    virtual std::vector<std::string> ListOutputPorts(std::string& strWarning) = 0;

    /// Sends the messages, paced, to the output port that strWanted names (its
    /// number in the list, counted from 1, its display name or its name) and
    /// closes it; strPortName gets its display name. False with strError, and
    /// with strWarning when no system listed a port.
    virtual bool SendToPort(const std::string& strWanted,
                            const std::vector<std::vector<std::uint8_t>>& lstMessages,
                            std::string& strPortName, std::string& strError,
                            std::string& strWarning) = 0;

    /// Display names of the ports that send MIDI (keyboards), as ListOutputPorts.
    virtual std::vector<std::string> ListInputPorts(std::string& strWarning)
    {
        strWarning = "this MIDI plugin lists no input ports";
        return {};
    }

    /// Passes every message of the input port strIn through Filter to the
    /// output port strOut (each named as SendToPort takes it), inside one JACK
    /// cycle where both are JACK ports. A new connection owned by the caller,
    /// to be ended by its Finish; null with strError (and strWarning when no
    /// system listed a port). strInName and strOutName get the display names.
    virtual IMidiThrough* OpenThrough(const std::string& strIn, const std::string& strOut,
                                      IMidiFilter& Filter, std::string& strInName,
                                      std::string& strOutName, std::string& strError,
                                      std::string& strWarning)
    {
        (void)strIn, (void)strOut, (void)Filter, (void)strInName, (void)strOutName;
        (void)strWarning;
        strError = "this MIDI plugin cannot pass MIDI through";
        return nullptr;
    }
};

/// A plugin's entry: a new IMidiPorts whose clients other programs see under
/// pszClientName, owned by the caller; null when nVersion is not the plugin's.
using MidiPluginEntry = IMidiPorts* (*)(int nVersion, const char* pszClientName);
} // namespace quenbar::midi
