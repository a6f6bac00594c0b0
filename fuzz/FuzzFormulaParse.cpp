// Parses a formula text for a note chosen by the first byte and applies what
// parses to a frequency table. Every operand that Parse lets through must be
// safe to evaluate.

#include <vector>

#include "FuzzTarget.h"
#include "scale/CScaleDataset.h"
#include "scale/CTuningFormula.h"
#include "scale/TuningMath.h"

using namespace quenbar;
using namespace quenbar::fuzz;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* pData, std::size_t nSize)
{
    if (nSize == 0)
        return 0;
    CTuningFormula Formula;
    Formula.m_nNote = pData[0] % NOTE_COUNT;
    const int nNote = Formula.m_nNote;
    if (!Formula.Parse(InputText(pData + 1, nSize - 1)))
        return 0;
    CheckProperty(Formula.m_nNote == nNote, "Parse keeps the note it was given");
    (void)Formula.ToText();

    // Through the dataset, as the reader does it: the formula is applied and kept.
    CScaleDataset Dataset;
    Dataset.AddFormula(Formula);
    CheckProperty(Dataset.m_vdFreq.size() == static_cast<std::size_t>(NOTE_COUNT),
                  "a formula leaves 128 frequencies");
    CheckProperty(Dataset.m_lstFormulas.size() == 1, "the formula is kept");

    // And on a table that holds zeros, where divisions and rescales meet 0.
    std::vector<double> vdFreq(NOTE_COUNT, 0.0);
    Formula.ApplyTo(vdFreq);
    CheckProperty(vdFreq.size() == static_cast<std::size_t>(NOTE_COUNT),
                  "ApplyTo keeps the table size");
    return 0;
}
