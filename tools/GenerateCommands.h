#pragma once
// The commands that make scales: "new" (equal, intervals, harmonics, rank2,
// preset) writes one generated scale, "layout" lays a scale across MIDI
// channels. Each writes its report to Out and its messages to Err and returns
// the exit status (ToolOptions.h); nothing is written after a bad value.

#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include "ToolOptions.h"
#include "makescale/CScaleRecipe.h"

namespace CLI
{
class App;
}

namespace quenbar::tool
{
class CNewOptions
{
public:
    virtual ~CNewOptions() = default;
    /// The generator and its fields, and the placement (made from the options below).
    CScaleRecipe m_Recipe;
    std::string m_strOutput;
    /// "new equal": the count of steps as typed ("" with --step).
    std::string m_strSteps;
    /// --period and --step as given; nothing when not given.
    std::optional<std::string> m_strPeriod;
    std::optional<std::string> m_strStep;
    /// "new harmonics --sub".
    bool m_bSub = false;
    /// "new intervals": the intervals, one or more arguments.
    std::vector<std::string> m_vstrIntervals;
    /// Placement: --base-key, --base-freq, --reference-key as given; nothing
    /// when not given.
    std::optional<std::string> m_strBaseKey;
    std::optional<std::string> m_strFreq;
    std::optional<std::string> m_strReferenceKey;
    /// --name as given; nothing for the name that says how the scale was made.
    std::optional<std::string> m_strName;
    /// "new rank2 --mos": print the moment-of-symmetry sizes.
    bool m_bMos = false;
    /// "new preset --list".
    bool m_bList = false;
};

class CLayoutOptions
{
public:
    virtual ~CLayoutOptions() = default;
    std::string m_strInput;
    std::string m_strOutput;
    /// The scale of the input, counted from 1; 0 when not given.
    int m_nIndex = 0;
    std::string m_strChannels = "1-16";
    int m_nCenter = 0;
    /// --step as an interval, or --degrees, or --block.
    std::string m_strStep;
    int m_nDegrees = 0;
    int m_nBlock = 0;
};

/// Adds "new" with its five commands to App; returns it.
CLI::App* AddNewCommand(CLI::App& App, CNewOptions& Options);
/// Adds "layout" to App; returns it.
CLI::App* AddLayoutCommand(CLI::App& App, CLayoutOptions& Layout, CCommonOptions& Common);

/// Makes the scale of Options and writes it by the output's suffix.
int RunNew(CNewOptions Options, std::ostream& Out, std::ostream& Err);
/// Reads the input, lays its scale across the channels and writes the list.
int RunLayout(const CLayoutOptions& Layout, const CCommonOptions& Common, std::ostream& Out,
              std::ostream& Err);
} // namespace quenbar::tool
