// Scale recipes in the lines of [Editor Specifics], and the intervals in them:
// an interval read gives its text back; a recipe read writes the same lines
// again and makes its scale, whatever the lines held.

#include <cmath>
#include <list>
#include <string>

#include "FuzzTarget.h"
#include "makescale/CInterval.h"
#include "makescale/CScaleRecipe.h"

using namespace quenbar;
using namespace quenbar::fuzz;

namespace
{
// A refused interval must carry a reason; an accepted one must be finite and must parse again from
// its own ToText. Ratios have to come back equal, while cents only have to come back within 5e-7
// (half a unit in the sixth decimal), and that is checked only when their size is below 1e9.
void CheckInterval(const std::string& strText)
{
    std::string strError;
    const std::optional<CInterval> Interval = CInterval::Parse(strText, strError);
    if (!Interval)
    {
        CheckProperty(!strError.empty(), "a refused interval says why");
        return;
    }
    CheckProperty(std::isfinite(Interval->m_dCents), "an interval read is finite");
    // strError is reused here, so it may still hold nothing or text from an earlier parse.
    const std::optional<CInterval> Again = CInterval::Parse(Interval->ToText(), strError);
    CheckProperty(Again.has_value(), "an interval's text reads back: " + Interval->ToText());
    if (Interval->HasRatio())
        CheckProperty(*Again == *Interval, "a ratio reads back as itself: " + Interval->ToText());
    else if (std::fabs(Interval->m_dCents) < 1e9)
        CheckProperty(std::fabs(Again->m_dCents - Interval->m_dCents) <= 5e-7,
                      "cents read back to six decimals: " + Interval->ToText());
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* pData, std::size_t nSize)
{
    const std::string strText = InputText(pData, nSize);
    std::list<std::string> lstLines;
    std::size_t nBegin = 0;
    // The loop splits on LF only, so a CR stays inside its line. Because it runs while nBegin <=
    // size, empty input yields one empty line, and "a\nb\n" yields "a", "b" and "".
    while (nBegin <= strText.size())
    {
        std::size_t nEnd = strText.find('\n', nBegin);
        if (nEnd == std::string::npos)
            nEnd = strText.size();
        lstLines.push_back(strText.substr(nBegin, nEnd - nBegin));
        nBegin = nEnd + 1;
    }
    // Each line is also tried as an interval, but only when the input has at most four lines.
    if (lstLines.size() <= 4)
    {
        for (const std::string& strLine : lstLines)
            CheckInterval(strLine);
    }

    const std::optional<CScaleRecipe> Recipe = CScaleRecipe::FromLines(lstLines);
    if (!Recipe)
        return 0;
    // The lines ToLines writes must read back to an equal recipe.
    const std::list<std::string> lstWritten = Recipe->ToLines();
    const std::optional<CScaleRecipe> Again = CScaleRecipe::FromLines(lstWritten);
    CheckProperty(Again.has_value() && *Again == *Recipe, "a recipe reads back from its lines");
    // Make must then succeed with 128 keys, and the recipe must describe the dataset it made.
    const CMadeScale Made = Recipe->Make();
    CheckProperty(Made.m_bOk, "a recipe read makes its scale: " + Made.m_strError);
    CheckProperty(Made.m_Dataset.m_vdFreq.size() == 128, "a made scale has 128 keys");
    CheckProperty(Recipe->Describes(Made.m_Dataset), "a made scale is described by its recipe");
    return 0;
}
