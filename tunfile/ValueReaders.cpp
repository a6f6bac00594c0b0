// The typed value readers of a dataset: they turn the value text of a key line
// into a String, Float or Integer and report a mismatch with the line number.

#include "scale/CScaleDataset.h"
#include "text/NumberText.h"
#include "text/TextUtil.h"
#include "tunfile/DatasetFile.h"

namespace quenbar
{
namespace
{
constexpr char STRING_MISMATCH[] = "Value type mismatch. String expected!";
constexpr char FLOAT_MISMATCH[] = "Value type mismatch. Float expected!";
constexpr char INTEGER_MISMATCH[] = "Value type mismatch. Integer expected!";
} // namespace

bool ReadStringValue(CScaleDataset& Dataset, const std::string& strValue, std::string& strTarget)
{
    // UnquoteString on a copy of the value, without copying the quotes first.
    const std::size_t nSize = strValue.size();
    if (nSize < 2 || strValue.front() != '"' || strValue.back() != '"')
    {
        strTarget = strValue;
        return Dataset.m_Error.SetError(STRING_MISMATCH, Dataset.m_nLine);
    }
    strTarget.assign(strValue, 1, nSize - 2);
    UnescapeString(strTarget);
    return Dataset.m_Error.SetError();
}

bool ReadFloatValue(CScaleDataset& Dataset, const std::string& strValue, double& dTarget)
{
    int nPos = 0;
    if (!ScanFloat(strValue, nPos, dTarget) || static_cast<std::size_t>(nPos) != strValue.size())
        return Dataset.m_Error.SetError(FLOAT_MISMATCH, Dataset.m_nLine);
    return Dataset.m_Error.SetError();
}

bool ReadIntegerValue(CScaleDataset& Dataset, const std::string& strValue, int& nTarget)
{
    int nPos = 0;
    if (!ScanInteger(strValue, nPos, nTarget) || static_cast<std::size_t>(nPos) != strValue.size())
        return Dataset.m_Error.SetError(INTEGER_MISMATCH, Dataset.m_nLine);
    return Dataset.m_Error.SetError();
}
} // namespace quenbar
