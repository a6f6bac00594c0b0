/*
 * Probes for JACK by opening a client with JackNoStartServer, so a missing server is never
 * started.
 */
#include "midi/JackServerProbe.h"

#include <jack/jack.h>

namespace quenbar::midi
{
bool JackServerRunning()
{
    jack_status_t nStatus{};
    jack_client_t* pClient = jack_client_open("quenbar-probe", JackNoStartServer, &nStatus);
    if (pClient == nullptr)
        return false;
    jack_client_close(pClient);
    return true;
}
} // namespace quenbar::midi
