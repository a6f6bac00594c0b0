#include "scale/CTuningFormula.h"

#include <array>
#include <cmath>
#include <cstdint>

#include "scale/CScaleDataset.h"
#include "scale/TuningMath.h"
#include "text/FormulaNumberText.h"
#include "text/IntToString.h"
#include "text/NumberText.h"
#include "text/TextUtil.h"

namespace quenbar
{
namespace
{
// A count is saturated to these when it reaches beyond the table, so the text
// shows at a glance that the formula runs to the end.
constexpr int COUNT_DOWN_TO_END = -999;
constexpr int COUNT_UP_TO_END = 999;

bool IsNoteIndex(std::int64_t nNote)
{
    return nNote >= 0 && nNote < NOTE_COUNT;
}

// The notes a formula covers form one contiguous run that starts at its own note
// and stops at the edge of the table. False when it covers no note at all.
bool CoveredRun(const CTuningFormula& Formula, std::int64_t& nLow, std::int64_t& nHigh)
{
    const std::int64_t nNote = Formula.m_nNote;
    if (!IsNoteIndex(nNote))
        return false;
    std::int64_t nCount = Formula.m_nCount;
    const std::int64_t nStep = nCount < 0 ? -1 : 1;
    nCount = nCount < 0 ? -nCount : nCount;
    if (nCount < 1)
        nCount = 1;
    const std::int64_t nLast = nNote + (nCount - 1) * nStep;
    nLow = nStep > 0 ? nNote : (nLast < 0 ? 0 : nLast);
    nHigh = nStep > 0 ? (nLast >= NOTE_COUNT ? NOTE_COUNT - 1 : nLast) : nNote;
    return true;
}

bool ParamReachesValidNotes(const CFormulaParam& Param, bool bCovers, std::int64_t nLow,
                            std::int64_t nHigh)
{
    if (Param.m_nKind == PARAM_ABS_NOTE)
        return IsNoteIndex(Param.m_nNote);
    if (Param.m_nKind == PARAM_REL_NOTE && bCovers)
        return IsNoteIndex(nLow + Param.m_nNote) && IsNoteIndex(nHigh + Param.m_nNote);
    return true;
}

// The operand's value for covered note b; false when it would read outside the
// table, which only a formula that Parse never made can do.
bool ParamValue(const CFormulaParam& Param, std::int64_t nNote, const std::vector<double>& vdFreq,
                double& dValue)
{
    std::int64_t nIndex = 0;
    switch (Param.m_nKind)
    {
    case PARAM_ABS_NOTE:
        nIndex = Param.m_nNote;
        break;
    case PARAM_REL_NOTE:
        nIndex = nNote + Param.m_nNote;
        break;
    default:
        dValue = Param.m_dValue;
        return true;
    }
    if (!IsNoteIndex(nIndex))
        return false;
    dValue = vdFreq[static_cast<std::size_t>(nIndex)];
    return true;
}

bool ParamIsWritable(const CFormulaParam& Param)
{
    if (Param.m_nKind == PARAM_VALUE)
        return std::isfinite(Param.m_dValue);
    return Param.m_nKind == PARAM_ABS_NOTE || Param.m_nKind == PARAM_REL_NOTE;
}
} // namespace

void CTuningFormula::Reset()
{
    const int nNote = m_nNote;
    *this = CTuningFormula();
    m_nNote = nNote;
}

bool CTuningFormula::Parse(std::string_view strText)
{
    return ParseInPlace(strText) || ParseWithoutBlanks(strText);
}

// Why a text taken here reads as its copy without blanks: the operand of an
// item ends where its scanner stops, and ParseItems then takes only blanks and
// an operator, or the end, after it. Without the blanks, that operator (or the
// end) stands right behind the same operand, and no scanner reads on into an
// operator: a number takes a '+' only right after its 'e', and a number never
// ends in 'e'. So an operand with a blank inside stops at the blank, the byte
// after the blanks is no operator, and the text is refused. Blanks before an
// operand are passed over by the number scanners, which then read the same
// bytes as in the copy; a note operand ("=N", ">N") behind a blank is refused.
// The rescale form is left to ParseWithoutBlanks: it looks at nothing after its
// frequency, so a blank inside that frequency would go unnoticed.
bool CTuningFormula::ParseInPlace(std::string_view strText)
{
    Reset();
    // The table's shape holds no '!' and needs no search for one.
    if (ParseTableOfCents(strText))
        return true;
    // The cursor is an int.
    if (strText.size() > static_cast<std::size_t>(INT32_MAX) ||
        strText.find('!') != std::string_view::npos)
        return false;
    return ParseItems(strText);
}

// A table of cents, as the writer puts it, is one formula per note: "#=N %C",
// note N's frequency C cents above that of note N, where N is a note index in
// up to three digits. ParseItems would read N with ScanInteger, which reads
// those digits as they are read here, and C with ScanFloat, as here; and it
// would find a note 0..127 valid. So this gives ParseItems' formula, without
// its loop over the items and the operand checks.
bool CTuningFormula::ParseTableOfCents(std::string_view strText)
{
    constexpr std::size_t NOTE_DIGITS_MAX = 3;
    constexpr std::string_view HEAD = "#=";
    constexpr std::string_view CENTS = " %";
    if (!strText.starts_with(HEAD))
        return false;
    std::size_t i = HEAD.size();
    int nOperand = 0;
    while (i < strText.size() && i < HEAD.size() + NOTE_DIGITS_MAX && IsDigitChar(strText[i]))
        nOperand = nOperand * 10 + (strText[i++] - '0');
    if (i == HEAD.size() || nOperand >= NOTE_COUNT || strText.substr(i, CENTS.size()) != CENTS)
        return false;
    int nPos = static_cast<int>(i + CENTS.size());
    double dCents = 0.0;
    if (!ScanFloat(strText, nPos, dCents) || static_cast<std::size_t>(nPos) != strText.size())
        return false;
    m_Param1 = CFormulaParam(PARAM_ABS_NOTE, nOperand, 0.0);
    m_dCents = dCents;
    return true;
}

bool CTuningFormula::ParseWithoutBlanks(std::string_view strWritten)
{
    Reset();
    // White space may stand anywhere, even inside numbers, so it goes before
    // parsing. Formula texts are short: the copy without it stays on the stack
    // unless the text is long.
    constexpr std::size_t STACK_TEXT = 256;
    std::array<char, STACK_TEXT> achStack;
    std::string strLong;
    char* const pOut =
        strWritten.size() <= STACK_TEXT ? achStack.data() : strLong.assign(strWritten).data();
    // Every byte is stored and the blanks are written over: no branch per byte.
    std::size_t nLength = 0;
    for (const char ch : strWritten)
    {
        pOut[nLength] = ch;
        nLength += IsSpaceChar(ch) ? 0 : 1;
    }
    // The cursor is an int; a formula that long is no formula.
    if (nLength > static_cast<std::size_t>(INT32_MAX))
        return false;
    return ParseItems(std::string_view(pOut, nLength));
}

bool CTuningFormula::ParseItems(std::string_view strText)
{
    const int nLength = static_cast<int>(strText.size());
    int nPos = 0;
    while (true)
    {
        while (nPos < nLength && IsSpaceChar(strText[static_cast<std::size_t>(nPos)]))
            ++nPos;
        if (nPos == nLength)
            break;
        const char chOperator = strText[static_cast<std::size_t>(nPos++)];
        switch (chOperator)
        {
        case '!':
            // The rescale form stands alone: what came before is forgotten and
            // what follows the frequency is not looked at.
            Reset();
            if (!ScanFloat(strText, nPos, m_dFreq))
                return false;
            nPos = nLength;
            break;
        case '#':
            if (!m_Param1.Parse(strText, nPos))
                return false;
            break;
        case '+':
            if (!m_Param2.Parse(strText, nPos))
                return false;
            break;
        case '*':
            if (!ScanFloat(strText, nPos, m_dMul))
                return false;
            break;
        case '/':
            if (!ScanFloat(strText, nPos, m_dDiv))
                return false;
            break;
        case '%':
            if (!ScanFloat(strText, nPos, m_dCents))
                return false;
            break;
        case '~':
        {
            if (!ScanInteger(strText, nPos, m_nCount))
                return false;
            // In 64 bits: the count may have saturated at the 32-bit limits.
            if (static_cast<std::int64_t>(m_nNote) + m_nCount < 0)
                m_nCount = COUNT_DOWN_TO_END;
            if (static_cast<std::int64_t>(m_nNote) + m_nCount >= NOTE_COUNT)
                m_nCount = COUNT_UP_TO_END;
            break;
        }
        default:
            return false;
        }
    }
    return ReachesOnlyValidNotes();
}

bool CTuningFormula::ReachesOnlyValidNotes() const
{
    if (m_dFreq > 0.0)
        return true;
    std::int64_t nLow = 0;
    std::int64_t nHigh = 0;
    const bool bCovers = CoveredRun(*this, nLow, nHigh);
    return ParamReachesValidNotes(m_Param1, bCovers, nLow, nHigh) &&
           ParamReachesValidNotes(m_Param2, bCovers, nLow, nHigh);
}

bool CTuningFormula::IsWritable() const
{
    if (!IsNoteIndex(m_nNote))
        return false;
    // The text of the rescale form holds the frequency alone: it reads back as a
    // formula that rescales once.
    if (m_dFreq > 0.0)
        return std::isfinite(m_dFreq) && m_nCount >= -1 && m_nCount <= 1;
    return std::isfinite(m_dMul) && std::isfinite(m_dDiv) && std::isfinite(m_dCents) &&
           ParamIsWritable(m_Param1) && ParamIsWritable(m_Param2) && ReachesOnlyValidNotes();
}

std::string CTuningFormula::ToText() const
{
    std::string strText;
    AppendText(strText);
    return strText;
}

void CTuningFormula::AppendText(std::string& strOut) const
{
    if (m_dFreq > 0.0)
    {
        strOut += '!';
        AppendFormulaNumberText(strOut, m_dFreq);
        return;
    }
    // Items of an operator and its operand, a blank between two of them.
    const std::size_t nStart = strOut.size();
    const auto Operator = [&strOut, nStart](char chOperator)
    {
        if (strOut.size() != nStart)
            strOut += ' ';
        strOut += chOperator;
    };
    if (!(m_Param1.m_nKind == PARAM_REL_NOTE && m_Param1.m_nNote == 0))
    {
        Operator('#');
        m_Param1.AppendText(strOut);
    }
    if (m_dMul != 1.0)
    {
        Operator('*');
        AppendFormulaNumberText(strOut, m_dMul);
    }
    if (m_dDiv != 1.0)
    {
        Operator('/');
        AppendFormulaNumberText(strOut, m_dDiv);
    }
    if (m_dCents != 0.0)
    {
        Operator('%');
        AppendFormulaNumberText(strOut, m_dCents);
    }
    if (!(m_Param2.m_nKind == PARAM_VALUE && m_Param2.m_dValue == 0.0))
    {
        Operator('+');
        m_Param2.AppendText(strOut);
    }
    if (m_nCount != 0)
    {
        Operator('~');
        AppendInteger(strOut, m_nCount);
    }
}

void CTuningFormula::ApplyTo(std::vector<double>& vdFreq) const
{
    if (vdFreq.size() < static_cast<std::size_t>(NOTE_COUNT))
        return;
    std::int64_t nLow = 0;
    std::int64_t nHigh = 0;
    if (!CoveredRun(*this, nLow, nHigh))
        return;
    const std::int64_t nStep = m_nCount < 0 ? -1 : 1;
    const std::int64_t nFirst = nStep > 0 ? nLow : nHigh;
    const std::int64_t nEnd = nStep > 0 ? nHigh + 1 : nLow - 1;

    if (m_dFreq > 0.0)
    {
        for (std::int64_t b = nFirst; b != nEnd; b += nStep)
        {
            const double dFactor = m_dFreq / vdFreq[static_cast<std::size_t>(b)];
            for (int i = 0; i < NOTE_COUNT; ++i)
                vdFreq[static_cast<std::size_t>(i)] *= dFactor;
        }
        return;
    }

    const double dRatio = CentsToRatio(m_dCents);
    for (std::int64_t b = nFirst; b != nEnd; b += nStep)
    {
        double dP1 = 0.0;
        double dP2 = 0.0;
        // Both operands are read before the note is written.
        if (!ParamValue(m_Param1, b, vdFreq, dP1) || !ParamValue(m_Param2, b, vdFreq, dP2))
            continue;
        vdFreq[static_cast<std::size_t>(b)] = dRatio * (dP1 * m_dMul / m_dDiv) + dP2;
    }
}

void CScaleDataset::AddFormula(const CTuningFormula& Formula)
{
    Formula.ApplyTo(m_vdFreq);
    m_lstFormulas.push_back(Formula);
}
} // namespace quenbar
