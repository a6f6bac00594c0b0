#include "CRecording.h"

#include <algorithm>
#include <cmath>

namespace quenbar::test
{
namespace
{
// Below this a buffer amid a note is taken for a missing one.
constexpr float SILENCE = 1e-6f;

bool IsSilent(const float* pBuffer, std::size_t nFrames)
{
    return std::all_of(pBuffer, pBuffer + nFrames,
                       [](float fSample) { return std::fabs(fSample) < SILENCE; });
}
} // namespace

std::vector<std::pair<std::size_t, std::size_t>> CRecording::WholeStretches(std::size_t nFrom) const
{
    std::vector<std::pair<std::size_t, std::size_t>> vStretches;
    const std::size_t nBuffer = std::max<std::size_t>(1, m_nBufferFrames);
    const std::size_t nEnd = m_vfSamples.size() - m_vfSamples.size() % nBuffer;
    // Buffers start where the recording starts; a stretch begins at a buffer start.
    std::size_t nStart = (nFrom + nBuffer - 1) / nBuffer * nBuffer;
    for (std::size_t nAt = nStart; nAt < nEnd; nAt += nBuffer)
    {
        const float* pBuffer = m_vfSamples.data() + nAt;
        const bool bMissed =
            std::find(m_vnBreaks.begin(), m_vnBreaks.end(), nAt) != m_vnBreaks.end();
        const bool bSilent = IsSilent(pBuffer, nBuffer);
        const bool bRepeated =
            nAt >= nBuffer && std::equal(pBuffer, pBuffer + nBuffer, pBuffer - nBuffer);
        if (bMissed || bRepeated)
        {
            // The buffer itself may be whole; the stretch before it ends here.
            if (nAt > nStart)
                vStretches.emplace_back(nStart, nAt);
            nStart = bRepeated ? nAt + nBuffer : nAt;
        }
        if (bSilent)
        {
            if (nAt > nStart)
                vStretches.emplace_back(nStart, nAt);
            nStart = nAt + nBuffer;
        }
    }
    if (nEnd > nStart)
        vStretches.emplace_back(nStart, nEnd);
    return vStretches;
}

std::pair<std::size_t, std::size_t> CRecording::WholeStretch(std::size_t nFrom,
                                                             std::size_t nLength) const
{
    for (const auto& [nFirst, nLast] : WholeStretches(nFrom))
    {
        if (nLast - nFirst >= nLength)
            return {nFirst, nFirst + nLength};
    }
    return {0, 0};
}
} // namespace quenbar::test
