#pragma once
// "quenbar-tool retune": plays a MIDI keyboard in the list's tunings on a
// synthesizer that reads no tuning. Live, from a MIDI input port to an output
// port through the retuner (MPE, per-channel pitch bend or MTS just in time)
// until Ctrl+C or the input port goes away; every note ended and every bend
// centred at the end.

#include <iosfwd>
#include <string>

#include <CLI/CLI.hpp>

#include "ToolOptions.h"
#include "retune/CRetuneSettings.h"

namespace quenbar::tool
{
class CRetuneOptions
{
public:
    virtual ~CRetuneOptions() = default;
    /// The list whose channel rule gives each input channel its scale.
    std::string m_strList;
    /// A Standard MIDI File to rewrite instead of a live run, and where to write it.
    std::string m_strSong;
    std::string m_strOutput;

    std::string m_strInPort;
    std::string m_strOutPort;
    bool m_bListPorts = false;

    /// mpe, bend or mts.
    std::string m_strMethod = "mpe";
    int m_nMembers = retune::MPE_MAX_MEMBERS;
    /// The notes' bend range; 48 for MPE and 2 for per-channel bend when not given.
    double m_dRange = 0.0;
    double m_dMasterRange = 2.0;
    /// Per-channel bend: "A-B".
    std::string m_strChannels = "1-16";
    /// Per-channel bend: the synthesizer's range cannot be set; --range is what it uses.
    bool m_bFixedRange = false;
    int m_nDevice = 0x7F;
    int m_nProgram = 0;
    bool m_bNoProgramSelect = false;
};

/// Adds "retune" to App; returns it (the caller adds --as and --kbm).
CLI::App* AddRetuneCommand(CLI::App& App, CRetuneOptions& Options);

/// The retuner's settings from the options; false with a usage message.
bool RetuneSettingsOf(const CRetuneOptions& Options, retune::CRetuneSettings& Settings,
                      std::string& strError);

int RunRetune(const CRetuneOptions& Options, const CCommonOptions& Common, std::ostream& Out,
              std::ostream& Err);
} // namespace quenbar::tool
