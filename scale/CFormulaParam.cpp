/*
 * Reads and writes one formula operand: a leading "=" or ">" marks an absolute or relative note,
 * and anything else is read as a number.
 */
#include "scale/CFormulaParam.h"

#include "text/FormulaNumberText.h"
#include "text/IntToString.h"
#include "text/NumberText.h"

namespace quenbar
{
bool CFormulaParam::Parse(std::string_view strText, int& nPos)
{
    // A position outside the text reads nothing and leaves the operand unchanged.
    if (nPos < 0 || static_cast<std::size_t>(nPos) >= strText.size())
        return false;
    const char ch = strText[static_cast<std::size_t>(nPos)];
    if (ch == '=' || ch == '>')
    {
        m_nKind = ch == '=' ? PARAM_ABS_NOTE : PARAM_REL_NOTE;
        ++nPos;
        return ScanInteger(strText, nPos, m_nNote);
    }
    // The kind is set before the number is scanned, so a failed read still leaves the operand
    // marked as a value.
    m_nKind = PARAM_VALUE;
    return ScanFloat(strText, nPos, m_dValue);
}

void CFormulaParam::AppendText(std::string& strOut) const
{
    switch (m_nKind)
    {
    case PARAM_ABS_NOTE:
    case PARAM_REL_NOTE:
    {
        strOut += m_nKind == PARAM_ABS_NOTE ? '=' : '>';
        AppendInteger(strOut, m_nNote);
        break;
    }
    default:
        AppendFormulaNumberText(strOut, m_dValue);
        break;
    }
}

std::string CFormulaParam::ToText() const
{
    std::string strText;
    AppendText(strText);
    return strText;
}
} // namespace quenbar
