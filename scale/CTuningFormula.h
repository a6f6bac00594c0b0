#pragma once
// One functional tuning formula: computes the frequency of a note, or of a run
// of neighbouring notes, from constants and the current frequencies of others.
//
//   f[b] = 2^(cents/1200) * (P1 * mul / div) + P2     for the covered notes b
//   or the rescale form "!F": scale the whole table so that note b sounds at F.

#include <string>
#include <string_view>
#include <vector>

#include "scale/CFormulaParam.h"

namespace quenbar
{
class CTuningFormula
{
public:
    CTuningFormula() = default;
    virtual ~CTuningFormula() = default;
    CTuningFormula(const CTuningFormula&) = default;
    CTuningFormula& operator=(const CTuningFormula&) = default;

    /// Every field except m_nNote back to its default (the identity formula).
    void Reset();
    /// Reads a formula text for the note in m_nNote, which the caller sets first.
    /// False when the text is no formula or an operand reaches outside 0..127.
    /// ParseInPlace when it takes the text, else ParseWithoutBlanks.
    bool Parse(std::string_view strText);
    /// Parse for the texts whose blanks stand only before an operator or at the
    /// ends, as writers put them, read where they stand; false for any other text
    /// and for every text Parse refuses. What it takes, it reads as
    /// ParseWithoutBlanks does, to the bit.
    bool ParseInPlace(std::string_view strText);
    /// Parse of any text: the blanks dropped from a copy, then the items read.
    bool ParseWithoutBlanks(std::string_view strText);
    /// The formula text as written to files; "" for the identity formula.
    std::string ToText() const;
    /// ToText's text appended to strOut.
    void AppendText(std::string& strOut) const;
    /// Applies the formula in place to a table of NOTE_COUNT frequencies.
    void ApplyTo(std::vector<double>& vdFreq) const;
    /// True when every operand note that ApplyTo reads lies in 0..127 (always
    /// true for the rescale form). Parse refuses formulas that fail this.
    bool ReachesOnlyValidNotes() const;
    /// True when the formula's text reads back as the same formula: its note lies
    /// in 0..127, its numbers are finite and its operands reach only valid notes.
    bool IsWritable() const;

    bool operator==(const CTuningFormula&) const = default;

    int m_nNote = 0;
    double m_dFreq = 0.0;
    CFormulaParam m_Param1{PARAM_REL_NOTE, 0, 0.0};
    double m_dMul = 1.0;
    double m_dDiv = 1.0;
    double m_dCents = 0.0;
    CFormulaParam m_Param2{PARAM_VALUE, 0, 0.0};
    int m_nCount = 0;

private:
    /// ParseInPlace of the writer's table of cents, "#=N %C": false for any
    /// other text, which then goes through ParseItems.
    bool ParseTableOfCents(std::string_view strText);
    /// Reads the items of a text without blanks, or with blanks only before its
    /// operators and at its ends.
    bool ParseItems(std::string_view strText);
};
} // namespace quenbar
