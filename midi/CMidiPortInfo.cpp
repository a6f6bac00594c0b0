/*
 * Names the MIDI systems and finds the port a user means among listed ones: a number counted from
 * 1 comes first, then an exact display name, then a plain name that only one system has.
 */
#include "midi/CMidiPortInfo.h"

#include "text/NumberText.h"

namespace quenbar::midi
{
std::string SystemName(EMidiSystem eSystem)
{
    return eSystem == EMidiSystem::ALSA ? "ALSA" : "JACK";
}

bool FindPort(const std::vector<CMidiPortInfo>& vPorts, const std::string& strWanted,
              CMidiPortInfo& Port, std::string& strError)
{
    std::size_t nNumber = 0;
    if (ParseWholeNumber(strWanted, nNumber) == ENumberRead::OK)
    {
        // A number is never read as a name: with three ports, "2" gives vPorts[1], while "0" or
        // "4" fail here.
        if (nNumber >= 1 && nNumber <= vPorts.size())
        {
            Port = vPorts[nNumber - 1];
            return true;
        }
        strError = "There is no MIDI output port " + strWanted + "; " +
                   std::to_string(vPorts.size()) + " port(s) are listed.";
        return false;
    }
    for (const CMidiPortInfo& Candidate : vPorts)
    {
        if (Candidate.DisplayName() == strWanted)
        {
            Port = Candidate;
            return true;
        }
    }
    std::vector<CMidiPortInfo> vNamed;
    for (const CMidiPortInfo& Candidate : vPorts)
    {
        if (Candidate.m_strName == strWanted)
            vNamed.push_back(Candidate);
    }
    if (vNamed.size() == 1)
    {
        Port = vNamed.front();
        return true;
    }
    // Several plain matches mean that more than one system has a port of that name, so the error
    // suggests the first one's display name.
    strError = vNamed.empty()
                   ? "No MIDI output port is named \"" + strWanted + "\"."
                   : "More than one MIDI system has a port named \"" + strWanted +
                         "\"; add the system as in \"" + vNamed.front().DisplayName() + "\".";
    return false;
}
} // namespace quenbar::midi
