#pragma once
// The MIDI ports of "mts --send" and "mts --list-ports", from the MIDI plugin
// that is installed with quenbar-tool: loaded only when a command needs a
// port, so that every other command starts without RtMidi, ALSA and JACK.

#include <memory>
#include <string>

#include "midi/IMidiPorts.h"

namespace quenbar::tool
{
/// The file name of the plugin.
inline constexpr char MIDI_PLUGIN_FILE[] = "quenbar-midi.so";

class CMidiPlugin
{
public:
    CMidiPlugin() = default;
    virtual ~CMidiPlugin();
    CMidiPlugin(const CMidiPlugin&) = delete;
    CMidiPlugin& operator=(const CMidiPlugin&) = delete;

    /// Loads the plugin beside the running program, or where it is installed
    /// relative to it; false with a message in strError.
    bool Load(const std::string& strClientName, std::string& strError);
    /// Loads the plugin of this path; false with a message in strError.
    bool LoadFile(const std::string& strPath, const std::string& strClientName,
                  std::string& strError);

    /// The ports, once loaded; null before.
    midi::IMidiPorts* Ports() const { return m_pPorts.get(); }

private:
    void Unload();

    void* m_pHandle = nullptr;
    std::unique_ptr<midi::IMidiPorts> m_pPorts;
};
} // namespace quenbar::tool
