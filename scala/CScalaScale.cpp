/*
 * Reads a Scala scale text into a description, the pitches in cents and the line each pitch came
 * from, and answers the cents and source line of any degree. ReadFromFile and ReadFromText both
 * lead into ReadFromStream, which clears the scale and then reads lines through CScalaLineReader
 * in a fixed order: the description, the note count, the announced pitches, and finally only
 * comments or blank lines. Each pitch goes through ReadPitch, which appends to the two parallel
 * vectors together. Degree queries split a degree into whole periods and a step within one by
 * floor division, so negative degrees count down from the unison.
 */
#include "scala/CScalaScale.h"

#include <fstream>
#include <limits>
#include <sstream>

#include "scala/CScalaLineReader.h"
#include "scala/ScalaText.h"
#include "text/NumberText.h"
#include "text/TextUtil.h"
#include "tunfile/SafeFile.h"

namespace quenbar
{
namespace
{
// Floor division and its non-negative remainder, for degrees below zero.
void DivideDegree(std::int64_t nDegree, std::int64_t nCount, std::int64_t& nPeriods,
                  std::int64_t& nStep)
{
    nPeriods = nDegree / nCount;
    nStep = nDegree % nCount;
    // Integer division truncates toward zero, so degree -1 with 5 pitches first gives 0 periods
    // and step -1; the correction turns that into -1 periods and step 4.
    if (nStep < 0)
    {
        nStep += nCount;
        --nPeriods;
    }
}
} // namespace

void CScalaScale::Clear()
{
    m_Error.SetError();
    m_strDescription.clear();
    m_vdCents.clear();
    m_vnPitchLines.clear();
}

int CScalaScale::ReadFromFile(const std::string& strPath)
{
    std::ifstream Stream;
    // ReadFromStream is never reached on this path, so the scale is cleared here. Returning 0
    // keeps an unopened file apart from an error in the text (-1).
    if (!OpenRegularFileForReading(strPath, Stream))
    {
        Clear();
        m_Error.SetError(ERROR_OPENING_FILE);
        return 0;
    }
    return ReadFromStream(Stream);
}

int CScalaScale::ReadFromText(const std::string& strText)
{
    std::istringstream Stream(strText);
    return ReadFromStream(Stream);
}

int CScalaScale::ReadFromStream(std::istream& Stream)
{
    // Clearing first matters because the pitch loop compares GetNoteCount, the size of m_vdCents,
    // with the announced count.
    Clear();
    CScalaLineReader Reader(Stream);
    // The end of the text is an error where a line is still due; a failed read
    // is reported as what it is, never as a short file.
    auto FailAtEnd = [this, &Reader](const std::string& strMessage)
    {
        // At the end of the text m_nLine holds the number the missing line would have had, so the
        // message points there.
        if (Reader.HadReadError())
            m_Error.SetError(ERROR_READING_FILE);
        else
            m_Error.SetError(strMessage, Reader.m_nLine);
        return -1;
    };

    // Description: the first line that is no comment, possibly empty.
    for (;;)
    {
        if (!Reader.ReadLine())
            return FailAtEnd("The scale file ends before its description line.");
        if (!IsScalaComment(Reader.m_strLine))
            break;
    }
    m_strDescription = Reader.m_strLine;
    TrimWhitespace(m_strDescription);

    // Note count: the next line that is no comment, a whole number alone.
    for (;;)
    {
        if (!Reader.ReadLine())
            return FailAtEnd("The scale file ends before its note count.");
        if (!IsScalaComment(Reader.m_strLine))
            break;
    }
    std::string strCount = Reader.m_strLine;
    TrimWhitespace(strCount);
    std::uint64_t nCount = 0;
    // Only plain digits pass this check, so "-1", "+3", "3.0" and "12 notes" are all refused as
    // malformed. A failure of ParseWholeNumber after it can then only mean overflow.
    const bool bDigitsOnly =
        !strCount.empty() && strCount.find_first_not_of("0123456789") == std::string::npos;
    if (!bDigitsOnly)
    {
        m_Error.SetError("Note count expected: a whole number of 0 or more.", Reader.m_nLine);
        return -1;
    }
    // For example, "3000000000" passes the digit check but exceeds the int range, so it is
    // reported as too large.
    if (ParseWholeNumber(strCount, nCount) != ENumberRead::OK ||
        nCount > static_cast<std::uint64_t>(std::numeric_limits<int>::max()))
    {
        m_Error.SetError("Note count too large.", Reader.m_nLine);
        return -1;
    }
    // A count of 0 skips the pitch loop and leaves a scale of the unison only.
    const int nExpected = static_cast<int>(nCount);

    // The pitches. Nothing is reserved from the count: a file that announces
    // two billion pitches and holds three must cost three.
    while (GetNoteCount() < nExpected)
    {
        if (!Reader.ReadLine())
            return FailAtEnd("The scale announces " + std::to_string(nExpected) +
                             " pitches, but the file ends after " + std::to_string(GetNoteCount()) +
                             ".");
        if (IsScalaComment(Reader.m_strLine))
            continue;
        // Every line that is no comment must hold a pitch; ReadPitch reports the first one that
        // does not.
        if (!ReadPitch(Reader.m_strLine, Reader.m_nLine))
            return -1;
    }

    // After the last pitch only comments and empty lines may follow.
    while (Reader.ReadLine())
    {
        if (IsScalaComment(Reader.m_strLine) || IsBlankLine(Reader.m_strLine))
            continue;
        m_Error.SetError("Unexpected text after the last pitch.", Reader.m_nLine);
        return -1;
    }
    // The empty message is never shown: with a read error, FailAtEnd reports ERROR_READING_FILE
    // instead.
    if (Reader.HadReadError())
        return FailAtEnd("");

    m_Error.SetError();
    return 1;
}

bool CScalaScale::ReadPitch(const std::string& strLine, int nLine)
{
    // Only this word is parsed, so anything after it on the line is not checked.
    const std::string strWord = FirstWord(strLine);
    if (strWord.empty())
        return m_Error.SetError("Pitch expected, but the line is empty.", nLine);

    double dCents = 0.0;
    switch (ParsePitch(strWord, dCents))
    {
    case EValueCheck::VALID:
        break;
    case EValueCheck::OUT_OF_RANGE:
        return m_Error.SetError("Pitch value too large.", nLine);
    case EValueCheck::NOT_POSITIVE:
        return m_Error.SetError("Ratio terms must be positive.", nLine);
    case EValueCheck::MALFORMED:
    default:
        return m_Error.SetError(
            "Pitch expected: cents with a decimal point, a ratio p/q or a whole number.", nLine);
    }

    // Both vectors grow together here and nowhere else, which keeps every pitch's line at the same
    // index as its cents.
    m_vdCents.push_back(dCents);
    m_vnPitchLines.push_back(nLine);
    return true;
}

double CScalaScale::GetPeriodCents() const
{
    return m_vdCents.empty() ? 0.0 : m_vdCents.back();
}

double CScalaScale::GetDegreeCents(std::int64_t nDegree) const
{
    if (m_vdCents.empty())
        return 0.0;
    std::int64_t nPeriods = 0;
    std::int64_t nStep = 0;
    DivideDegree(nDegree, static_cast<std::int64_t>(m_vdCents.size()), nPeriods, nStep);
    // Step 0 is the unison of its period and adds nothing. Step s is entry s - 1. With cents {204,
    // 386, 702, 1200}, degree 6 gives 1 period and step 2, so 1200 + 386 = 1586; degree -1 gives
    // -1200 + 702 = -498.
    const double dStep = nStep == 0 ? 0.0 : m_vdCents[static_cast<std::size_t>(nStep - 1)];
    return static_cast<double>(nPeriods) * GetPeriodCents() + dStep;
}

int CScalaScale::GetDegreeLine(std::int64_t nDegree) const
{
    if (m_vdCents.empty())
        return -1;
    std::int64_t nPeriods = 0;
    std::int64_t nStep = 0;
    DivideDegree(nDegree, static_cast<std::int64_t>(m_vdCents.size()), nPeriods, nStep);
    // Step 0 repeats the period, so it points at the line of the last pitch, which defines the
    // period.
    if (nStep == 0)
        return m_vnPitchLines.back();
    return m_vnPitchLines[static_cast<std::size_t>(nStep - 1)];
}
} // namespace quenbar
