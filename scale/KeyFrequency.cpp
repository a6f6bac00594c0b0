#include "scale/KeyFrequency.h"

#include <cmath>
#include <cstddef>

#include "scale/CScaleDataset.h"
#include "scale/TuningMath.h"

namespace quenbar
{
std::optional<double> KeyFrequency(const CScaleDataset& Dataset, int nKey)
{
    if (nKey < 0 || nKey >= NOTE_COUNT)
        return std::nullopt;
    // MapKeyboardNote always gives a note of 0..127; only a table shorter than
    // that leaves it without a frequency.
    const auto nNote = static_cast<std::size_t>(Dataset.MapKeyboardNote(nKey));
    if (nNote >= Dataset.m_vdFreq.size())
        return std::nullopt;
    const double dFreq = Dataset.m_vdFreq[nNote];
    if (!std::isfinite(dFreq) || !(dFreq > 0.0))
        return std::nullopt;
    return dFreq;
}
} // namespace quenbar
