#pragma once
// What the command line of quenbar-tool asks for, and the readers of the
// option texts that need more than a number.

#include <iosfwd>
#include <string>
#include <utility>
#include <vector>

namespace quenbar::tool
{
/// Exit status: done, some input could not be read or some output not written,
/// the command line itself was wrong.
inline constexpr int EXIT_DONE = 0;
inline constexpr int EXIT_FAILED = 1;
inline constexpr int EXIT_USAGE = 2;

/// Options that every command takes.
class CCommonOptions
{
public:
    virtual ~CCommonOptions() = default;
    /// "tun", "msf" or "scl" to override the kind the file names imply; "" for none.
    std::string m_strAs;
    /// Keyboard mapping for Scala scales; "" for the default mapping.
    std::string m_strKbm;
};

class CConvertOptions
{
public:
    virtual ~CConvertOptions() = default;
    std::string m_strOutput;
    std::vector<std::string> m_vstrInputs;
    /// The dataset a .tun output receives, counted from 1; 0 when not given.
    int m_nIndex = 0;
    /// "LOW-HIGH" as given to --versions.
    std::string m_strVersions = "0-200";
    /// "K=TEXT" as given to --channels, in order.
    std::vector<std::string> m_vstrChannels;
};

/// Writes "quenbar-tool: MESSAGE" and the hint to --help to Err; EXIT_USAGE.
int UsageError(std::ostream& Err, const std::string& strMessage);

/// "LOW-HIGH" with two decimal integers, each with an optional sign ("0-200",
/// "-50-500"). False for any other text.
bool ParseVersionRange(const std::string& strText, int& nLow, int& nHigh);
/// "K=TEXT" with K a dataset number of 1 or more; TEXT may be empty (all
/// channels). False when there is no "=" or K is no such number.
bool ParseChannelOption(const std::string& strText, int& nDataset, std::string& strChannels);
} // namespace quenbar::tool
