#pragma once
// One MIDI port as the MIDI systems of this machine list it: the system (ALSA
// sequencer or JACK), its position in that system's list, and its name.

#include <string>
#include <vector>

namespace quenbar::midi
{
enum class EMidiSystem
{
    ALSA,
    JACK,
};

/// "ALSA" or "JACK".
std::string SystemName(EMidiSystem eSystem);

class CMidiPortInfo
{
public:
    virtual ~CMidiPortInfo() = default;
    bool operator==(const CMidiPortInfo&) const = default;

    /// "NAME (JACK)": unique across systems, shown in lists and menus.
    std::string DisplayName() const { return m_strName + " (" + SystemName(m_eSystem) + ")"; }

    EMidiSystem m_eSystem = EMidiSystem::JACK;
    unsigned int m_nIndex = 0;
    std::string m_strName;
};

/// The port that strWanted names among vPorts: its number in the list
/// (counted from 1), its display name, or its plain name. False with strError
/// when none or more than one port fits.
bool FindPort(const std::vector<CMidiPortInfo>& vPorts, const std::string& strWanted,
              CMidiPortInfo& Port, std::string& strError);
} // namespace quenbar::midi
