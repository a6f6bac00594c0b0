#pragma once
// What each of the 128 keys of a scale plays, as the scale window lists and
// plots it: the scale note the key reaches through the keyboard map, its
// frequency, how far it lies from 12-tone equal temperament with A4 (note 69)
// at 440 Hz, and the step from the key below; with the texts shown for each
// and the tab-separated form that a spreadsheet takes.

#include <string>
#include <vector>

namespace quenbar
{
class CScaleDataset;

/// One key of the table.
struct CNoteRow
{
    int m_nKey = 0;          ///< MIDI note number 0..127
    int m_nNote = 0;         ///< the scale note the key plays
    double m_dFreq = 0.0;    ///< Hz; NaN when the key plays nothing
    double m_dCents = 0.0;   ///< from the key's 12-tone equal-tempered pitch; NaN when undefined
    double m_dStep = 0.0;    ///< cents above the key below; NaN for key 0 or when undefined
    bool m_bAudible = false; ///< within AUDIBLE_LOW_HZ..AUDIBLE_HIGH_HZ
};

class CNoteTable
{
public:
    /// Columns of the table; COL_PLAYS only when the scale maps its keys.
    enum EColumn
    {
        COL_KEY,
        COL_NAME,
        COL_FREQ,
        COL_CENTS,
        COL_STEP,
        COL_PLAYS,
        COLUMN_COUNT
    };

    static constexpr double AUDIBLE_LOW_HZ = 20.0;
    static constexpr double AUDIBLE_HIGH_HZ = 20000.0;

    /// An empty table: no rows.
    CNoteTable() = default;
    /// The 128 rows of a dataset.
    explicit CNoteTable(const CScaleDataset& Dataset);

    const std::vector<CNoteRow>& Rows() const { return m_vRows; }
    /// True when some key plays another note than its own number, or a loop is set.
    bool HasKeyboardMap() const { return m_bKeyboardMap; }
    /// Number of columns shown: COL_PLAYS is left out without a keyboard map.
    int ColumnCount() const { return m_bKeyboardMap ? COLUMN_COUNT : COL_PLAYS; }

    /// The header of a column: "Note", "Name", "Hz", "Cents", "Step", "Plays".
    static std::string HeaderText(int nColumn);
    /// The text of one cell as shown; empty for an undefined value.
    std::string CellText(int nRow, int nColumn) const;
    /// A header line and the given rows (in table order, each once), cells
    /// separated by tabs, every line ending in a line feed.
    std::string TabSeparatedText(std::vector<int> vnRows) const;

    /// Hz with 3 decimals: "440.000".
    static std::string FormatFreq(double dFreq);
    /// Signed cents with 2 decimals: "+3.86", "-13.69", "0.00"; "" when undefined.
    static std::string FormatCents(double dCents);
    /// Cents with 2 decimals, a sign only when negative: "100.00"; "" when undefined.
    static std::string FormatStep(double dCents);

private:
    std::vector<CNoteRow> m_vRows;
    bool m_bKeyboardMap = false;
};
} // namespace quenbar
