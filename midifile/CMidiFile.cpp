#include "midifile/CMidiFile.h"

#include <algorithm>
#include <utility>

namespace quenbar::midifile
{
CMidiTrack MergedTrack(const CMidiFile& File)
{
    // Each track is in time order already, so a stable sort of the events
    // taken track after track by time alone gives the order of the tracks at
    // equal times.
    std::vector<std::pair<std::size_t, std::size_t>> vOrder;
    std::size_t nBytes = 0;
    std::uint64_t nEnd = 0;
    for (std::size_t t = 0; t < File.m_lstTracks.size(); ++t)
    {
        const CMidiTrack& Track = File.m_lstTracks[t];
        for (std::size_t e = 0; e < Track.m_lstEvents.size(); ++e)
            vOrder.emplace_back(t, e);
        nBytes += Track.m_vnBytes.size();
        nEnd = std::max(nEnd, Track.EndTick());
    }
    const auto TickOf = [&File](const std::pair<std::size_t, std::size_t>& Where)
    { return File.m_lstTracks[Where.first].m_lstEvents[Where.second].m_nTick; };
    std::stable_sort(vOrder.begin(), vOrder.end(),
                     [&TickOf](const auto& A, const auto& B) { return TickOf(A) < TickOf(B); });

    CMidiTrack Merged;
    Merged.m_lstEvents.reserve(vOrder.size());
    Merged.m_vnBytes.reserve(nBytes);
    for (const auto& [t, e] : vOrder)
        Merged.AddCopy(File.m_lstTracks[t], File.m_lstTracks[t].m_lstEvents[e]);
    Merged.m_nEndTick = nEnd;
    return Merged;
}
} // namespace quenbar::midifile
