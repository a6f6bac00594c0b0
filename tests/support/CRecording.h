#pragma once
// A recording of a test's JACK client, and where it is whole. Under load a
// client can miss a cycle; the recording then skips or repeats a buffer, or
// holds a silent one, and a pitch measured across that place is off although
// every buffer was in tune.

#include <cstddef>
#include <utility>
#include <vector>

namespace quenbar::test
{
/// What a recorder holds: the samples, the frames at which it missed a cycle
/// (the frame clock jumped), and the length of its buffers.
class CRecording
{
public:
    virtual ~CRecording() = default;

    /// The stretches [first, second) from nFrom on in which every buffer
    /// follows the one before: cut where a cycle was missed, at a silent buffer
    /// and at a buffer that repeats the one before.
    std::vector<std::pair<std::size_t, std::size_t>> WholeStretches(std::size_t nFrom) const;
    /// The first whole stretch from nFrom on of at least nLength frames,
    /// shortened to nLength; {0, 0} when there is none.
    std::pair<std::size_t, std::size_t> WholeStretch(std::size_t nFrom, std::size_t nLength) const;

    std::vector<float> m_vfSamples;
    std::vector<std::size_t> m_vnBreaks;
    std::size_t m_nBufferFrames = 256;
    double m_dRate = 0.0;
};
} // namespace quenbar::test
