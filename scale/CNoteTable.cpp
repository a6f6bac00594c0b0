/*
 * Builds one row per key from a dataset and formats the rows as table cells or tab-separated text.
 * The constructor computes each key's mapped note, frequency, deviation from 12-tone equal
 * temperament, step from the key below and audibility. CellText and TabSeparatedText only format
 * these stored values. Undefined values are quiet NaN and show as empty cells.
 */
#include "scale/CNoteTable.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

#include "scale/CScaleDataset.h"
#include "scale/KeyFrequency.h"
#include "scale/NoteName.h"
#include "scale/TuningMath.h"
#include "text/IntToString.h"

namespace quenbar
{
namespace
{
constexpr double UNDEFINED = std::numeric_limits<double>::quiet_NaN();

// Cents between two frequencies, undefined where either has no logarithm.
double CentsBetween(double dFreq, double dRefFreq)
{
    // The negated comparisons also catch NaN, so a key without a frequency gives an undefined
    // value instead of reaching the logarithm.
    if (!(dFreq > 0.0) || !(dRefFreq > 0.0) || !std::isfinite(dFreq) || !std::isfinite(dRefFreq))
        return UNDEFINED;
    return FreqToCents(dFreq, dRefFreq);
}

// Locale-free fixed-point text; the largest double needs 309 digits before the point.
std::string FormatFixed(double dValue, int nDecimals)
{
    char szBuffer[400];
    const auto Result = std::to_chars(szBuffer, szBuffer + sizeof(szBuffer), dValue,
                                      std::chars_format::fixed, nDecimals);
    // A conversion that does not fit the buffer yields an empty text.
    if (Result.ec != std::errc())
        return std::string();
    std::string strText(szBuffer, Result.ptr);
    // A value that rounds to zero shows no sign.
    if (strText.front() == '-' && strText.find_first_not_of("0.", 1) == std::string::npos)
        strText.erase(0, 1);
    return strText;
}
} // namespace

CNoteTable::CNoteTable(const CScaleDataset& Dataset)
{
    // A dataset with a loop size counts as mapped even when every key plays its own note;
    // otherwise any key that plays another note sets the flag.
    m_bKeyboardMap = Dataset.m_nLoopSize > 0;
    m_vRows.reserve(NOTE_COUNT);
    for (int nKey = 0; nKey < NOTE_COUNT; ++nKey)
    {
        CNoteRow Row;
        Row.m_nKey = nKey;
        Row.m_nNote = Dataset.MapKeyboardNote(nKey);
        if (Row.m_nNote != nKey)
            m_bKeyboardMap = true;
        // A key that plays nothing shows no frequency, cents or step.
        Row.m_dFreq = KeyFrequency(Dataset, nKey).value_or(UNDEFINED);
        // The key's pitch in 12-tone equal temperament, computed as the
        // dataset's own default grid is, so that such a scale shows exactly 0.
        const double dEqual =
            std::pow(2.0, static_cast<double>(nKey - DEFAULT_BASE_NOTE) * TWELFTH) *
            DEFAULT_BASE_FREQ;
        Row.m_dCents = CentsBetween(Row.m_dFreq, dEqual);
        // Key 0 has no key below it; every other key measures from the previous row, which exists
        // because rows are pushed in key order.
        Row.m_dStep = nKey == 0 ? UNDEFINED : CentsBetween(Row.m_dFreq, m_vRows.back().m_dFreq);
        // NaN fails both comparisons, so a key that plays nothing is never audible.
        Row.m_bAudible = Row.m_dFreq >= AUDIBLE_LOW_HZ && Row.m_dFreq <= AUDIBLE_HIGH_HZ;
        m_vRows.push_back(Row);
    }
}

std::string CNoteTable::HeaderText(int nColumn)
{
    switch (nColumn)
    {
    case COL_KEY:
        return "Note";
    case COL_NAME:
        return "Name";
    case COL_FREQ:
        return "Hz";
    case COL_CENTS:
        return "Cents";
    case COL_STEP:
        return "Step";
    case COL_PLAYS:
        return "Plays";
    default:
        return std::string();
    }
}

std::string CNoteTable::CellText(int nRow, int nColumn) const
{
    if (nRow < 0 || static_cast<std::size_t>(nRow) >= m_vRows.size())
        return std::string();
    const CNoteRow& Row = m_vRows[static_cast<std::size_t>(nRow)];
    switch (nColumn)
    {
    case COL_KEY:
        return IntToString(Row.m_nKey);
    case COL_NAME:
        return NoteName(Row.m_nKey);
    case COL_FREQ:
        // A NaN frequency shows as an empty cell instead of formatted text.
        return std::isnan(Row.m_dFreq) ? std::string() : FormatFreq(Row.m_dFreq);
    case COL_CENTS:
        return FormatCents(Row.m_dCents);
    case COL_STEP:
        return FormatStep(Row.m_dStep);
    case COL_PLAYS:
        return IntToString(Row.m_nNote);
    default:
        return std::string();
    }
}

std::string CNoteTable::TabSeparatedText(std::vector<int> vnRows) const
{
    // Rows are sorted and duplicates removed, so the text lists each selected row once in table
    // order; rows out of range are skipped below.
    std::sort(vnRows.begin(), vnRows.end());
    vnRows.erase(std::unique(vnRows.begin(), vnRows.end()), vnRows.end());
    const int nColumns = ColumnCount();
    std::string strText;
    // The header line is always written, even when no row is selected.
    for (int nColumn = 0; nColumn < nColumns; ++nColumn)
    {
        strText += nColumn == 0 ? "" : "\t";
        strText += HeaderText(nColumn);
    }
    strText += '\n';
    for (const int nRow : vnRows)
    {
        if (nRow < 0 || static_cast<std::size_t>(nRow) >= m_vRows.size())
            continue;
        for (int nColumn = 0; nColumn < nColumns; ++nColumn)
        {
            strText += nColumn == 0 ? "" : "\t";
            strText += CellText(nRow, nColumn);
        }
        strText += '\n';
    }
    return strText;
}

std::string CNoteTable::FormatFreq(double dFreq)
{
    return FormatFixed(dFreq, 3);
}

std::string CNoteTable::FormatCents(double dCents)
{
    if (std::isnan(dCents))
        return std::string();
    std::string strText = FormatFixed(dCents, 2);
    // Only positive deviations get a plus sign; a zero such as "0.00" gets none, and FormatFixed
    // has already dropped the minus of a value that rounds to zero. For example 3.456 gives
    // "+3.46", and -0.001 gives "0.00".
    if (!strText.empty() && strText.front() != '-' &&
        strText.find_first_not_of("0.") != std::string::npos)
        strText.insert(0, 1, '+');
    return strText;
}

std::string CNoteTable::FormatStep(double dCents)
{
    if (std::isnan(dCents))
        return std::string();
    // Steps carry no plus sign, unlike cents.
    return FormatFixed(dCents, 2);
}
} // namespace quenbar
