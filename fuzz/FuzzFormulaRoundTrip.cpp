// Property: a formula that parses, written with ToText and parsed again for the
// same note, is the same formula, has the same text and has the same effect.

#include <string>
#include <vector>

#include "FuzzCompare.h"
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
    CTuningFormula First;
    First.m_nNote = pData[0] % NOTE_COUNT;
    if (!First.Parse(InputText(pData + 1, nSize - 1)))
        return 0;

    const std::string strText = First.ToText();
    CTuningFormula Second;
    Second.m_nNote = First.m_nNote;
    CheckProperty(Second.Parse(strText), "the written text parses: " + strText);
    CheckProperty(SameFormula(First, Second), "the same formula after its text: " + strText);
    CheckProperty(Second.ToText() == strText,
                  "the same text twice: " + strText + " / " + Second.ToText());

    // The same effect on the equal-tempered table.
    CScaleDataset Dataset;
    std::vector<double> vdFirst = Dataset.m_vdFreq;
    std::vector<double> vdSecond = Dataset.m_vdFreq;
    First.ApplyTo(vdFirst);
    Second.ApplyTo(vdSecond);
    int nIndex = -1;
    CheckProperty(SameFrequencies(vdFirst, vdSecond, nIndex),
                  "the same frequencies after its text: " + strText);
    return 0;
}
