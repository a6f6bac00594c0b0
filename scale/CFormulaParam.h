#pragma once
// One operand of a functional tuning formula: a constant, or the current
// frequency of an absolute note or of a note at an offset from the computed one.

#include <string>
#include <string_view>

namespace quenbar
{
inline constexpr int PARAM_VALUE = 0;
inline constexpr int PARAM_ABS_NOTE = 1;
inline constexpr int PARAM_REL_NOTE = 2;

class CFormulaParam
{
public:
    CFormulaParam() = default;
    CFormulaParam(int nKind, int nNote, double dValue)
        : m_nKind(nKind), m_nNote(nNote), m_dValue(dValue)
    {
    }
    virtual ~CFormulaParam() = default;
    CFormulaParam(const CFormulaParam&) = default;
    CFormulaParam& operator=(const CFormulaParam&) = default;

    /// Reads "=N", ">N" or a number at nPos of strText (white space already
    /// removed) and advances nPos past it. False when no number was read.
    bool Parse(std::string_view strText, int& nPos);
    /// "=N", ">N" or the number as FloatToString writes it.
    std::string ToText() const;
    /// ToText's text appended to strOut.
    void AppendText(std::string& strOut) const;

    bool operator==(const CFormulaParam&) const = default;

    int m_nKind = PARAM_VALUE;
    int m_nNote = 0;
    double m_dValue = 0.0;
};
} // namespace quenbar
