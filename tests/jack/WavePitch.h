#pragma once
// The pitch of a steady note in a recording: the WAV file jack_capture writes
// (32-bit float or 16/24/32-bit integer samples), its channels summed, and the
// period found by autocorrelation.

#include <string>
#include <vector>

namespace quenbar::jack::test
{
class CWave
{
public:
    virtual ~CWave() = default;
    int m_nRate = 0;
    /// The channels summed, one value per frame.
    std::vector<double> m_vdSamples;
};

/// False with strError when the file is no WAV file this reader knows.
bool ReadWave(const std::string& strPath, CWave& Wave, std::string& strError);

/// The fundamental frequency (Hz) of the part from dSkip seconds on, dLength
/// seconds long; 0 when no period stands out (silence, noise, too short).
double MeasurePitch(const CWave& Wave, double dSkip, double dLength);
} // namespace quenbar::jack::test
