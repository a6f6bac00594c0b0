/*
 * Keeps the last error text, with a line number in front when one is given; construction starts
 * with an empty text.
 */
#include "scale/CErrorInfo.h"

#include "text/IntToString.h"

namespace quenbar
{
CErrorInfo::CErrorInfo()
{
    SetError();
}

bool CErrorInfo::SetError(const char* pszMessage, int nLine)
{
    if (pszMessage == nullptr)
        m_strError.clear();
    else if (nLine < 0)
        m_strError = pszMessage;
    else
        m_strError = "Line " + IntToString(nLine) + ": " + pszMessage;
    return m_strError.empty();
}
} // namespace quenbar
