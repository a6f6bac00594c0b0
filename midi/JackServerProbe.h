#pragma once
// Whether a JACK server takes clients right now. RtMidi's JACK back end
// allocates buffers each time it fails to reach a server and never frees
// them, so the wrappers ask here first instead of letting it try.

namespace quenbar::midi
{
/// Opens and closes a client without starting a server.
bool JackServerRunning();
} // namespace quenbar::midi
