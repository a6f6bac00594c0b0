#pragma once
// Small helpers shared by the synthesizer tests.

#include <cmath>
#include <cstddef>
#include <vector>

#include "scale/CScaleDataset.h"
#include "sound/CSynth.h"

namespace quenbar::test
{
inline constexpr double RATE = 48000.0;

/// Renders nFrames of the synthesizer in buffers of 256 frames, as a device asks for them.
inline std::vector<float> RenderFrames(CSynth& Synth, std::size_t nFrames)
{
    std::vector<float> vSamples(nFrames);
    for (std::size_t nDone = 0; nDone < nFrames; nDone += 256)
        Synth.Render(vSamples.data() + nDone, std::min<std::size_t>(256, nFrames - nDone));
    return vSamples;
}

inline double Peak(const std::vector<float>& vSamples, std::size_t nFrom = 0,
                   std::size_t nTo = static_cast<std::size_t>(-1))
{
    double dPeak = 0.0;
    for (std::size_t i = nFrom; i < std::min(nTo, vSamples.size()); ++i)
        dPeak = std::max(dPeak, static_cast<double>(std::fabs(vSamples[i])));
    return dPeak;
}

/// 12-tone equal temperament, note 69 at 440 Hz.
inline CScaleDataset EqualScale()
{
    CScaleDataset Dataset;
    Dataset.m_strName = "12-TET";
    return Dataset;
}

/// Just intonation on C (note 60 at 261.6255653 Hz), repeating by octaves.
inline CScaleDataset JustScale()
{
    static const double RATIOS[12] = {1.0,       16.0 / 15, 9.0 / 8, 6.0 / 5, 5.0 / 4, 4.0 / 3,
                                      45.0 / 32, 3.0 / 2,   8.0 / 5, 5.0 / 3, 9.0 / 5, 15.0 / 8};
    CScaleDataset Dataset;
    Dataset.m_strName = "Just C";
    for (int nNote = 0; nNote < 128; ++nNote)
    {
        const int nOctave = (nNote - 60 >= 0) ? (nNote - 60) / 12 : -((71 - nNote) / 12);
        const int nStep = nNote - 60 - 12 * nOctave;
        Dataset.m_vdFreq[static_cast<std::size_t>(nNote)] =
            261.6255653 * std::exp2(nOctave) * RATIOS[nStep];
    }
    return Dataset;
}

/// Seven equal steps to the octave around note 69 at 440 Hz.
inline CScaleDataset SevenEqualScale()
{
    CScaleDataset Dataset;
    Dataset.m_strName = "7-EDO";
    for (int nNote = 0; nNote < 128; ++nNote)
        Dataset.m_vdFreq[static_cast<std::size_t>(nNote)] = 440.0 * std::exp2((nNote - 69) / 7.0);
    return Dataset;
}
} // namespace quenbar::test
