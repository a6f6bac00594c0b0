#pragma once
// "quenbar-tool modify": one change to the scales of a file (transpose,
// retune, stretch, rotate, approximate by ratios, equalize), written to a
// file of the kind its name gives.

#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string>

#include "MapOption.h"
#include "ToolOptions.h"

namespace quenbar::tool
{
class CModifyOptions
{
public:
    virtual ~CModifyOptions() = default;
    std::string m_strInput;
    std::string m_strOutput;
    /// The one scale to change, counted from 1; 0 changes every scale.
    int m_nIndex = 0;
    /// The texts of the change options given, each optional.
    std::optional<std::string> m_strTranspose;
    std::optional<std::string> m_strRetune;
    std::optional<std::string> m_strStretch;
    std::optional<std::string> m_strRotate;
    std::optional<std::string> m_strApproximate;
    std::optional<std::string> m_strEqualize;
    CMapOptions m_Map;
};

/// Tolerance of --approximate when the option names none.
inline constexpr double DEFAULT_APPROXIMATE_CENTS = 5.0;

/// "KEY=HZ": a key 0..127 and a frequency a tuning file can hold. False for
/// any other text.
bool ParseRetuneOption(const std::string& strText, int& nKey, double& dFreq);
/// "LIMIT[,CENTS]": an odd limit (0 for none) and a tolerance above 0 cents,
/// DEFAULT_APPROXIMATE_CENTS when left out. False for any other text.
bool ParseApproximateOption(const std::string& strText, std::int64_t& nOddLimit,
                            double& dToleranceCents);

/// Reads the input, changes the scale of --index (or every scale), and writes
/// the output by its name: every scale to an .msf file, the changed scale to a
/// .tun file or a Scala scale with its mapping. Nothing is written unless
/// every change could be made.
int RunModify(const CModifyOptions& Options, const CCommonOptions& Common, std::ostream& Out,
              std::ostream& Err);
} // namespace quenbar::tool
