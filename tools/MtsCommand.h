#pragma once
// "quenbar-tool mts": MIDI tuning messages for the scales of some files,
// written to a .syx or Standard MIDI File and/or sent to a MIDI port; and the
// list of MIDI output ports.

#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include "ToolOptions.h"

namespace quenbar::tool
{
class CMtsOptions
{
public:
    virtual ~CMtsOptions() = default;
    std::vector<std::string> m_vstrInputs;
    /// .syx or .mid; "" for none.
    std::string m_strOutput;
    /// The one scale to send, counted from 1 over all inputs; 0 for the list.
    int m_nIndex = 0;
    /// bulk, bank, notes, octave1 or octave2.
    std::string m_strMessage = "bulk";
    int m_nDevice = 0x7F;
    std::optional<int> m_nProgram;
    std::optional<int> m_nBank;
    /// Port number, display name or name; "" for no live send.
    std::string m_strSendPort;
    bool m_bListPorts = false;
};

int RunMts(const CMtsOptions& Options, const CCommonOptions& Common, std::ostream& Out,
           std::ostream& Err);
} // namespace quenbar::tool
