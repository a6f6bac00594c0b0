#pragma once
// Scales lifted out of a document, or on their way into it: the datasets with
// the stamps that tell their contents apart. A command keeps them while they
// are out, so that putting them back restores the very same contents.

#include <cstdint>
#include <list>
#include <vector>

#include "scale/Scale.h"

namespace quenbar
{
class CScaleEntries
{
public:
    CScaleEntries() = default;
    virtual ~CScaleEntries() = default;
    CScaleEntries(const CScaleEntries&) = default;
    CScaleEntries& operator=(const CScaleEntries&) = default;
    CScaleEntries(CScaleEntries&&) = default;
    CScaleEntries& operator=(CScaleEntries&&) = default;

    int GetCount() const { return static_cast<int>(m_lstDatasets.size()); }

    std::list<CScaleDataset> m_lstDatasets;
    /// One stamp per dataset, in the same order; 0 for datasets that have not
    /// been in a document yet, which get a fresh stamp when they go in.
    std::vector<std::uint64_t> m_vnStamps;
};
} // namespace quenbar
