/*
 * Parses a Scala keyboard mapping text and maps MIDI keys to scale degrees with it. ReadFromStream
 * reads seven header values and then the map entries, each as the first word of a line that is
 * neither a comment nor blank, and checks every field as it comes. Every failure goes through
 * Fail, which restores the default mapping and records a message with its line. MapKey splits a
 * key's distance from the middle note into whole repetitions of the map and an index into it; the
 * last step of a read uses it to check the reference note.
 */
#include "scala/CKeyboardMapping.h"

#include <fstream>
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
// The seven values in front of the map entries, in file order.
enum EHeaderField
{
    FIELD_MAP_SIZE,
    FIELD_FIRST_NOTE,
    FIELD_LAST_NOTE,
    FIELD_MIDDLE_NOTE,
    FIELD_REFERENCE_NOTE,
    FIELD_REFERENCE_FREQ,
    FIELD_FORMAL_OCTAVE,
    // FIELD_COUNT sizes FIELD_TEXTS and bounds the header loop.
    FIELD_COUNT
};

// "The keyboard mapping ends before its ..." and "... expected: ..." per field.
struct SFieldText
{
    const char* pszMissing;
    const char* pszExpected;
};

// Indexed by EHeaderField, so the rows must stay in the enum's order.
constexpr SFieldText FIELD_TEXTS[FIELD_COUNT] = {
    {"The keyboard mapping ends before its map size.",
     "Map size expected: a whole number of 0 or more."},
    {"The keyboard mapping ends before its first note.",
     "First note expected: a MIDI note number 0-127."},
    {"The keyboard mapping ends before its last note.",
     "Last note expected: a MIDI note number 0-127."},
    {"The keyboard mapping ends before its middle note.",
     "Middle note expected: a MIDI note number 0-127."},
    {"The keyboard mapping ends before its reference note.",
     "Reference note expected: a MIDI note number 0-127."},
    {"The keyboard mapping ends before its reference frequency.",
     "Reference frequency expected: a positive number of Hz."},
    {"The keyboard mapping ends before its formal octave.",
     "Formal octave expected: a whole number of scale degrees."},
};

// The range is checked on the 64-bit value before narrowing, so a word beyond the int range fails
// instead of wrapping.
bool ReadInt32(const std::string& strWord, int nLow, int nHigh, int& nResult)
{
    std::int64_t nValue = 0;
    if (ParseWholeNumber(strWord, nValue, EPlusSign::ALLOWED) != ENumberRead::OK || nValue < nLow ||
        nValue > nHigh)
        return false;
    nResult = static_cast<int>(nValue);
    return true;
}

bool ReadFrequency(const std::string& strWord, double& dResult)
{
    double dValue = 0.0;
    // The negated comparison also rejects a NaN, since every comparison with NaN is false.
    if (ParseDecimal(strWord, dValue, EPlusSign::ALLOWED) != ENumberRead::OK || !(dValue > 0.0))
        return false;
    dResult = dValue;
    return true;
}

// Reads the value of header field nField (the fields before the map
// entries) from its first word into Mapping; false when it is no such value.
bool ReadHeaderField(CKeyboardMapping& Mapping, int nField, const std::string& strWord)
{
    constexpr int ANY = std::numeric_limits<int>::max();
    switch (nField)
    {
    case FIELD_MAP_SIZE:
        return ReadInt32(strWord, 0, ANY, Mapping.m_nMapSize);
    case FIELD_FIRST_NOTE:
        return ReadInt32(strWord, 0, 127, Mapping.m_nFirstNote);
    case FIELD_LAST_NOTE:
        return ReadInt32(strWord, 0, 127, Mapping.m_nLastNote);
    case FIELD_MIDDLE_NOTE:
        return ReadInt32(strWord, 0, 127, Mapping.m_nMiddleNote);
    case FIELD_REFERENCE_NOTE:
        return ReadInt32(strWord, 0, 127, Mapping.m_nReferenceNote);
    case FIELD_REFERENCE_FREQ:
        return ReadFrequency(strWord, Mapping.m_dReferenceFreq);
    case FIELD_FORMAL_OCTAVE:
    default:
        return ReadInt32(strWord, -ANY, ANY, Mapping.m_nFormalOctave);
    }
}
} // namespace

void CKeyboardMapping::SetDefault()
{
    *this = CKeyboardMapping();
}

// Resetting before recording the error means a failed read never leaves a partly filled mapping;
// -1 is the result every read method returns for an error in the text.
int CKeyboardMapping::Fail(const char* pszMessage, int nLine)
{
    SetDefault();
    m_Error.SetError(pszMessage, nLine);
    return -1;
}

int CKeyboardMapping::ReadFromFile(const std::string& strPath)
{
    std::ifstream Stream;
    // An unopenable file returns 0, unlike the -1 for a file whose text is wrong.
    if (!OpenRegularFileForReading(strPath, Stream))
    {
        SetDefault();
        m_Error.SetError(ERROR_OPENING_FILE);
        return 0;
    }
    return ReadFromStream(Stream);
}

int CKeyboardMapping::ReadFromText(const std::string& strText)
{
    std::istringstream Stream(strText);
    return ReadFromStream(Stream);
}

int CKeyboardMapping::ReadFromStream(std::istream& Stream)
{
    SetDefault();
    m_vnMap.clear();
    CScalaLineReader Reader(Stream);

    // Comments and blank lines may stand anywhere; every other line holds one
    // value as its first word, and what follows the word is a remark.
    auto NextValueLine = [&Reader](std::string& strWord)
    {
        while (Reader.ReadLine())
        {
            if (IsScalaComment(Reader.m_strLine) || IsBlankLine(Reader.m_strLine))
                continue;
            strWord = FirstWord(Reader.m_strLine);
            return true;
        }
        return false;
    };

    // Remembered so that the final reference check can report the line the reference note stood
    // on.
    int nReferenceLine = -1;
    std::string strWord;
    for (int nField = 0; nField < FIELD_COUNT; ++nField)
    {
        // Running out of lines counts as a read error when the stream failed; otherwise the
        // message names the missing field.
        if (!NextValueLine(strWord))
        {
            if (Reader.HadReadError())
                return Fail(ERROR_READING_FILE, -1);
            return Fail(FIELD_TEXTS[nField].pszMissing, Reader.m_nLine);
        }
        if (!ReadHeaderField(*this, nField, strWord))
            return Fail(FIELD_TEXTS[nField].pszExpected, Reader.m_nLine);
        // Checked as soon as the last note is read, since the first note is already known: first
        // 60 and last 59 fail on the last note's line.
        if (nField == FIELD_LAST_NOTE && m_nLastNote < m_nFirstNote)
            return Fail("The last note to retune lies below the first.", Reader.m_nLine);
        if (nField == FIELD_REFERENCE_NOTE)
            nReferenceLine = Reader.m_nLine;
    }

    // Map entries; the vector grows with the file, never with the map size.
    while (static_cast<int>(m_vnMap.size()) < m_nMapSize && NextValueLine(strWord))
    {
        int nEntry = 0;
        // Only x or X yields KEY_UNMAPPED. Numbers are limited to -INT_MAX..INT_MAX, so no numeric
        // entry can equal INT_MIN.
        if (strWord == "x" || strWord == "X")
            nEntry = KEY_UNMAPPED;
        else if (!ReadInt32(strWord, -std::numeric_limits<int>::max(),
                            std::numeric_limits<int>::max(), nEntry))
            return Fail("Map entry expected: a scale degree or x.", Reader.m_nLine);
        m_vnMap.push_back(nEntry);
    }
    // Any value line after the expected entries is an error, including when the map size is 0.
    if (NextValueLine(strWord))
        return Fail("Unexpected text after the last map entry.", Reader.m_nLine);
    if (Reader.HadReadError())
        return Fail(ERROR_READING_FILE, -1);

    // Whether the reference lies on an "x" does not depend on the scale's size.
    std::int64_t nDegree = 0;
    // The degree found is discarded; only whether one exists matters here.
    if (!MapKey(m_nReferenceNote, 0, nDegree))
        return Fail("The reference note maps to no scale degree.", nReferenceLine);

    m_Error.SetError();
    return 1;
}

std::int64_t CKeyboardMapping::GetRepeatDegrees(int nScaleSize) const
{
    // For example, a formal octave of 0 with a 7-note scale repeats every 7 degrees.
    return m_nFormalOctave != 0 ? m_nFormalOctave : nScaleSize;
}

bool CKeyboardMapping::MapKey(int nKey, int nScaleSize, std::int64_t& nDegree) const
{
    // Kept in 64 bits so that later products with the repeat degrees cannot overflow an int.
    const std::int64_t nOffset = static_cast<std::int64_t>(nKey) - m_nMiddleNote;
    // A linear mapping makes each key its own degree: key 62 with middle note 60 gives degree 2.
    if (m_nMapSize <= 0)
    {
        nDegree = nOffset;
        return true;
    }
    // C++ division truncates toward zero, so a negative remainder is moved up by one map and the
    // repeat count down by one. Offset -1 with map size 12 gives index 11 and repeats -1.
    std::int64_t nRepeats = nOffset / m_nMapSize;
    std::int64_t nIndex = nOffset % m_nMapSize;
    if (nIndex < 0)
    {
        nIndex += m_nMapSize;
        --nRepeats;
    }
    // An index past the entries given counts as unmapped.
    if (nIndex >= static_cast<std::int64_t>(m_vnMap.size()))
        return false;
    const int nEntry = m_vnMap[static_cast<std::size_t>(nIndex)];
    if (nEntry == KEY_UNMAPPED)
        return false;
    // For example, map size 12 and offset 16 give repeats 1 and index 4; with entry 4 there,
    // formal octave 0 and a 7-note scale, the degree is 4 + 7 = 11.
    nDegree = nEntry + nRepeats * GetRepeatDegrees(nScaleSize);
    return true;
}
} // namespace quenbar
