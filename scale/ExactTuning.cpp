/*
 * Converts a reference frequency into one a tuning file can hold, computes standard pitches, and
 * loads a dataset from per-note cents so that its frequencies, equal grid and formula list agree.
 */
#include "scale/ExactTuning.h"

#include <cfloat>
#include <cmath>

#include "scale/CScaleDataset.h"
#include "text/NumberText.h"

namespace quenbar
{
bool IsFileFrequency(double dFreq)
{
    // DBL_MIN is the smallest normal positive double, so zero, negatives, denormals, infinities
    // and NaN all fail.
    return std::isfinite(dFreq) && dFreq >= DBL_MIN;
}

double WritableBase(double dFreq)
{
    const std::string strText = FormatGeneral10(dFreq);
    int nCursor = 0;
    double dBase = 0.0;
    // The formatted text is kept only when scanning consumes all of it and the result is itself a
    // file frequency; otherwise the input is returned unchanged.
    if (ScanFloat(strText, nCursor, dBase) && nCursor == static_cast<int>(strText.size()) &&
        IsFileFrequency(dBase))
        return dBase;
    return dFreq;
}

double StandardPitch(int nKey)
{
    // Key 69 gives an exponent of zero and so exactly 440 Hz; key 81 gives about 880 Hz.
    return std::pow(2.0, static_cast<double>(nKey - DEFAULT_BASE_NOTE) * TWELFTH) *
           DEFAULT_BASE_FREQ;
}

void SetExactTuning(CScaleDataset& Dataset, const std::array<double, NOTE_COUNT>& adCents,
                    double dBase)
{
    Dataset.InitEqualTemperament(0, dBase);
    for (int nKey = 0; nKey < NOTE_COUNT; ++nKey)
        Dataset.m_vdFreq[static_cast<std::size_t>(nKey)] =
            CentsToFreq(adCents[static_cast<std::size_t>(nKey)], dBase);
    // Note 127 first, note 0 last, each "note 0 times its cents": a replay
    // from the grid with note 0 at the base sees note 0 untouched until the end.
    Dataset.m_lstFormulas.reserve(1 + NOTE_COUNT);
    for (int nNote = NOTE_COUNT - 1; nNote >= 0; --nNote)
    {
        CTuningFormula Formula;
        Formula.m_nNote = nNote;
        Formula.Reset();
        Formula.m_Param1 = CFormulaParam(PARAM_ABS_NOTE, 0, 0.0);
        Formula.m_dCents = adCents[static_cast<std::size_t>(nNote)];
        Dataset.m_lstFormulas.push_back(Formula);
    }
}
} // namespace quenbar
