/*
 * Resolves both port names against fresh lists, then picks the kind of connection: a
 * CJackMidiThrough when both ports are JACK ports, else a CPortMidiThrough that works over either
 * system.
 */
#include "midi/OpenMidiThrough.h"

#include <vector>

#include "midi/CJackMidiThrough.h"
#include "midi/CMidiInput.h"
#include "midi/CMidiOutput.h"
#include "midi/CMidiPortInfo.h"
#include "midi/CPortMidiThrough.h"

namespace quenbar::midi
{
std::unique_ptr<IMidiThrough> OpenMidiThrough(const std::string& strClientName,
                                              const std::string& strIn, const std::string& strOut,
                                              IMidiFilter& Filter, std::string& strInName,
                                              std::string& strOutName, std::string& strError,
                                              std::string& strWarning)
{
    const std::vector<CMidiPortInfo> vInputs = CMidiInput::ListPorts(strClientName);
    CMidiOutput Lister(strClientName);
    const std::vector<CMidiPortInfo> vOutputs = Lister.ListPorts();
    // Only the output lister's warning is at hand, and it is passed on when either list is empty.
    if (vInputs.empty() || vOutputs.empty())
        strWarning = Lister.m_strWarning;
    CMidiPortInfo In;
    CMidiPortInfo Out;
    // The input is looked up first, so when it fails the output is never tried; both lookups share
    // strError.
    if (!FindPort(vInputs, strIn, In, strError) || !FindPort(vOutputs, strOut, Out, strError))
        return nullptr;
    strInName = In.DisplayName();
    strOutName = Out.DisplayName();
    // The JACK connection is given plain names, not display names. A mixed pair, such as an ALSA
    // input and a JACK output, takes the port-based path below.
    if (In.m_eSystem == EMidiSystem::JACK && Out.m_eSystem == EMidiSystem::JACK)
    {
        auto pThrough = std::make_unique<CJackMidiThrough>();
        if (!pThrough->Open(strClientName, In.m_strName, Out.m_strName, Filter, strError))
            return nullptr;
        return pThrough;
    }
    auto pThrough = std::make_unique<CPortMidiThrough>(strClientName);
    if (!pThrough->Open(In, Out, Filter, strError))
        return nullptr;
    return pThrough;
}
} // namespace quenbar::midi
