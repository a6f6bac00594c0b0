/*
 * Writes the plain-text dump of one dataset and provides the number formatters ShortestDouble and
 * SignedFixed. WriteDatasetText prints only the descriptive fields that hold text, each
 * editor-specifics line, the channels and format, then one row per stored frequency. Each row
 * gives the note number, the frequency and its deviation in cents from a grid of 100 cents per
 * note.
 */
#include "DatasetText.h"

#include <charconv>
#include <cmath>
#include <ostream>
#include <system_error>

#include "scale/Scale.h"

namespace quenbar::tool
{
namespace
{
void WriteField(std::ostream& Out, const char* pszLabel, const std::string& strValue)
{
    // An empty value takes no line, so unset fields disappear from the dump.
    if (!strValue.empty())
        Out << "  " << pszLabel << ": " << DecodeText(strValue) << '\n';
}

std::string PadRight(const std::string& strText, std::size_t nWidth)
{
    // Always leaves at least one space after the text, so columns never touch: "abc" at width 5
    // gives "abc  ", at width 2 "abc ".
    return strText.size() >= nWidth ? strText + ' '
                                    : strText + std::string(nWidth - strText.size(), ' ');
}

std::string PadLeft(const std::string& strText, std::size_t nWidth)
{
    // Never truncates: text as long as the width or longer is returned unchanged.
    return strText.size() >= nWidth ? strText : std::string(nWidth - strText.size(), ' ') + strText;
}
} // namespace

std::string ShortestDouble(double dValue)
{
    char achBuffer[64];
    // to_chars without a format writes the shortest text that reads back to the same double; "?"
    // appears only if the buffer were too small.
    const auto Result = std::to_chars(achBuffer, achBuffer + sizeof achBuffer, dValue);
    if (Result.ec != std::errc())
        return "?";
    return std::string(achBuffer, Result.ptr);
}

std::string SignedFixed(double dValue, int nDecimals)
{
    // The sign goes in front of the digits in the buffer itself; inserting it
    // into the string afterwards trips a false -Wrestrict alarm of GCC 12 at -O3.
    char achBuffer[400];
    // Writing starts at achBuffer + 1, leaving slot 0 free for a '+'. 400 bytes hold the fixed
    // form of the largest finite double, over 300 digits, plus a few decimals.
    const auto Result = std::to_chars(achBuffer + 1, achBuffer + sizeof achBuffer, dValue,
                                      std::chars_format::fixed, nDecimals);
    if (Result.ec != std::errc())
        return ShortestDouble(dValue);
    // Only finite, non-negative values get '+'; negatives already carry '-', and inf or nan stay
    // unsigned. Example: 1.5 at 4 decimals gives "+1.5000", -0.25 gives "-0.2500".
    const bool bPlus = std::isfinite(dValue) && achBuffer[1] != '-';
    achBuffer[0] = '+';
    return bPlus ? std::string(achBuffer, Result.ptr) : std::string(achBuffer + 1, Result.ptr);
}

void WriteDatasetText(std::ostream& Out, const CScaleDataset& Dataset, int nNumber, int nCount)
{
    Out << "Scale " << nNumber << " of " << nCount << '\n';
    for (const CDescriptiveField& Field : DESCRIPTIVE_FIELDS)
    {
        if (!Field.IsList())
        {
            WriteField(Out, Field.m_pszKeyName, Dataset.*Field.m_pstrText);
            continue;
        }
        for (const std::string& strText : Dataset.*Field.m_plstTexts)
            WriteField(Out, Field.m_pszKeyName, strText);
    }
    // Every line, as the file holds it; blanks at its ends show as they are.
    for (const std::string& strLine : Dataset.m_lstEditorSpecifics)
        Out << "  Editor Specifics: " << DecodeText(strLine) << '\n';

    const std::string strChannels = Dataset.GetChannelAssignmentText();
    // An empty channel assignment text is shown as ALL.
    Out << "  Channels: " << (strChannels.empty() ? "ALL" : strChannels) << '\n';
    Out << "  Format: "
        << (Dataset.m_strFormat.empty() ? "(none)" : DecodeText(Dataset.m_strFormat))
        << ", version " << Dataset.m_nFormatVersion << '\n';
    WriteField(Out, "FormatSpecs", Dataset.m_strFormatSpecs);

    Out << "  Note  Frequency (Hz)          Cents from 12-TET (A4 = 440 Hz)\n";
    for (std::size_t i = 0; i < Dataset.m_vdFreq.size(); ++i)
    {
        const double dFreq = Dataset.m_vdFreq[i];
        // Cents above NOTE0_FREQ minus 100 per note index. Example: note 1 lying 101.5 cents above
        // NOTE0_FREQ gives 101.5 - 100 = +1.5000.
        const double dCents = FreqToCents(dFreq, NOTE0_FREQ) - 100.0 * static_cast<double>(i);
        Out << "  " << PadLeft(std::to_string(i), 4) << "  " << PadRight(ShortestDouble(dFreq), 24)
            << SignedFixed(dCents, 4) << '\n';
    }
}
} // namespace quenbar::tool
