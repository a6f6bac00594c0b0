// Shared objects that quenbar-tool must refuse as its MIDI plugin: one without
// the entry, and one whose entry answers for another version of the interface.

#include "midi/IMidiPorts.h"

#if defined(QUENBAR_FAKE_PLUGIN_WITH_ENTRY)
extern "C" __attribute__((visibility("default"))) quenbar::midi::IMidiPorts*
QuenbarMidiPortsPlugin(int /*nVersion*/, const char* /*pszClientName*/)
{
    return nullptr;
}
#else
extern "C" __attribute__((visibility("default"))) int QuenbarSomethingElse()
{
    return quenbar::midi::MIDI_PLUGIN_VERSION;
}
#endif
