/*
 * Builds a tab-separated table of the frequencies a dataset plays, key by key, and writes it as
 * one file. MakeKeyTableText checks every key before it writes a single line, so the text is
 * either whole or empty. WriteKeyTableFile builds the whole text first and only then starts the
 * save.
 */
#include "scalefile/KeyTableText.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <ostream>

#include "scala/CScalaExport.h"
#include "scale/CScaleDataset.h"
#include "scale/NoteName.h"
#include "scale/TuningMath.h"
#include "text/IntToString.h"
#include "text/TextDecoding.h"
#include "tunfile/SafeFile.h"

namespace quenbar
{
namespace
{
// Formats with fixed decimals. A value that rounds to zero loses any minus sign and never gets a
// plus, so -0.00003 at 4 decimals gives "0.0000", while 3.5 with bSign gives "+3.5000".
std::string Fixed(double dValue, int nDecimals, bool bSign)
{
    char szBuffer[400];
    char* pBegin = szBuffer + 1;
    const auto Result = std::to_chars(pBegin, szBuffer + sizeof szBuffer, dValue,
                                      std::chars_format::fixed, nDecimals);
    std::string strText(pBegin, Result.ptr);
    if (strText.find_first_not_of("-0.") == std::string::npos)
        return std::string(strText.front() == '-' ? strText.substr(1) : strText);
    if (bSign && strText.front() != '-')
        strText.insert(0, 1, '+');
    return strText;
}

// Keeps a name on one comment line: after decoding, carriage returns, line feeds and NULs become
// spaces, so they cannot start a line that lacks the leading "#".
std::string OneLine(const std::string& strText)
{
    std::string strLine = DecodeText(strText);
    std::replace_if(
        strLine.begin(), strLine.end(),
        [](char ch) { return ch == '\r' || ch == '\n' || ch == '\0'; }, ' ');
    return strLine;
}
} // namespace

bool MakeKeyTableText(const CScaleDataset& Dataset, const std::string& strSource,
                      std::string& strText, std::string& strError)
{
    strText.clear();
    const std::vector<double> vdFreq = CScalaExport::PlayedFrequencies(Dataset);
    for (int nKey = 0; nKey < NOTE_COUNT; ++nKey)
    {
        const double dFreq = vdFreq[static_cast<std::size_t>(nKey)];
        if (!(std::isfinite(dFreq) && dFreq > 0.0))
        {
            strError =
                "Frequency of note " + IntToString(nKey) + " cannot be written - file not written.";
            return false;
        }
    }
    strText = "# " + OneLine(Dataset.m_strName) + "\n# Keys exported by Quenbar from " +
              OneLine(strSource) + "\n# Key\tNote\tHz\tCents from 12-TET (A4 = 440 Hz)\n";
    for (int nKey = 0; nKey < NOTE_COUNT; ++nKey)
    {
        const double dFreq = vdFreq[static_cast<std::size_t>(nKey)];
        // Cents above NOTE0_FREQ, less 100 per key: a key 69 that lies 6903 cents up writes
        // +3.0000.
        const double dCents = FreqToCents(dFreq, NOTE0_FREQ) - 100.0 * nKey;
        strText += IntToString(nKey) + "\t" + NoteName(nKey) + "\t" + Fixed(dFreq, 6, false) +
                   "\t" + Fixed(dCents, 4, true) + "\n";
    }
    return true;
}

bool WriteKeyTableFile(const CScaleDataset& Dataset, const std::string& strSource,
                       const std::string& strPath, std::string& strError)
{
    std::string strText;
    if (!MakeKeyTableText(Dataset, strSource, strText, strError))
        return false;
    return SaveFileSafely(
        strPath,
        [&strText](std::ostream& Stream)
        {
            Stream.write(strText.data(), static_cast<std::streamsize>(strText.size()));
            return true;
        },
        strError);
}
} // namespace quenbar
