#pragma once
// The samples of a WAV file as FluidSynth renders it with "-O float": 32-bit
// float (format 3) or 16-bit integer samples, channels summed to one.

#include <string>
#include <vector>

namespace quenbar::midifile::test
{
class CWaveFile
{
public:
    virtual ~CWaveFile() = default;
    /// False with m_strError set when the file is no WAV file of that kind.
    bool Load(const std::string& strPath);

    std::vector<float> m_vfSamples;
    double m_dRate = 0.0;
    std::string m_strError;
};
} // namespace quenbar::midifile::test
