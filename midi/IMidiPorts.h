#pragma once
// The MIDI output ports as the MIDI plugin offers them to a program that loads
// the MIDI systems (RtMidi with ALSA and JACK) only when it needs a port: the
// command-line tool, whose other commands then start without them. Only
// standard types cross, and no exception does.

#include <cstdint>
#include <string>
#include <vector>

namespace quenbar::midi
{
/// Changes with this interface, so that a program refuses a plugin of another build.
inline constexpr int MIDI_PLUGIN_VERSION = 1;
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
};

/// A plugin's entry: a new IMidiPorts whose clients other programs see under
/// pszClientName, owned by the caller; null when nVersion is not the plugin's.
using MidiPluginEntry = IMidiPorts* (*)(int nVersion, const char* pszClientName);
} // namespace quenbar::midi
