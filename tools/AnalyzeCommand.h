#pragma once
// "quenbar-tool analyze": the structure of the scales of a file (or of the
// one of --index): interval matrix, modes and step pattern, the lattice of a
// just scale, and with --compare the degrees against another scale of the
// file; as tab-separated tables or as one JSON object.

#include <iosfwd>
#include <string>

#include "ToolOptions.h"

namespace CLI
{
class App;
}

namespace quenbar::tool
{
class CAnalyzeOptions
{
public:
    virtual ~CAnalyzeOptions() = default;
    std::string m_strInput;
    /// The scale to analyse, counted from 1; 0 analyses every scale.
    int m_nIndex = 0;
    /// The scale to compare with, counted from 1; 0 for none.
    int m_nCompare = 0;
    /// How far a tempered interval may lie from the ratio named for it.
    double m_dToleranceCents = 5.0;
    bool m_bJson = false;
};

/// Adds "analyze" to App; returns it.
CLI::App* AddAnalyzeCommand(CLI::App& App, CAnalyzeOptions& Options, CCommonOptions& Common);

/// Reads the input and writes the analysis of its scales to Out.
int RunAnalyze(const CAnalyzeOptions& Options, const CCommonOptions& Common, std::ostream& Out,
               std::ostream& Err);
} // namespace quenbar::tool
