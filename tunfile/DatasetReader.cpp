// The tuning file reader: one dataset from a stream, checked line by line, with
// every error reported by the number of the line where it was found.

#include <algorithm>
#include <array>
#include <cmath>
#include <fstream>
#include <istream>
#include <optional>
#include <string_view>

#include "scale/CDescriptiveField.h"
#include "scale/CScaleDataset.h"
#include "scale/EqualTemperamentTable.h"
#include "scale/TuningMath.h"
#include "text/IntToString.h"
#include "text/NumberText.h"
#include "text/TextUtil.h"
#include "tunfile/CLineReader.h"
#include "tunfile/DatasetFile.h"
#include "tunfile/FormatRules.h"
#include "tunfile/Lexer.h"
#include "tunfile/SafeFile.h"

namespace quenbar
{
namespace
{
constexpr char NO_DATASET[] = "No scale dataset found";
constexpr char SCALE_END_MISSING[] = "[Scale End] missing at file end or read error.";
constexpr char NOT_VERSION_COMPLIANT[] = "Section not version compliant.";
constexpr char SYNTAX_ERROR[] = "Syntax error";
constexpr char FORMAT_NOT_SUPPORTED[] = "Format not supported.";
constexpr char DATE_MISMATCH[] = "Date format mismatch. YYYY-MM-DD expected!";
constexpr char COMPOSITION_MISMATCH[] =
    "Composition format mismatch. \"Musician or Band|Album|Title|Year|Misc\" expected!";
constexpr char BLOCK_EXPECTED[] = "Value type mismatch. Function parameter block expected!";
constexpr char COMMA_MISSING[] = "Coma after parameter 1 missing!";
constexpr char NO_MORE_DATA[] = "No more data expected after parameter 2!";
constexpr char FORMULA_ERROR[] = "Formula syntax error or parameter refers to invalid note index!";
constexpr char NO_TUNING_DATA[] = "No tuning data found!";

bool IsTuningSection(int nSection)
{
    return nSection == SECTION_TUNING || nSection == SECTION_EXACT_TUNING ||
           nSection == SECTION_FUNCTIONAL_TUNING;
}

// A String value that reads as its own inside: quoted, and no backslash in it.
bool IsQuotedWithoutEscape(std::string_view strValue)
{
    return strValue.size() >= 2 && strValue.front() == '"' && strValue.back() == '"' &&
           strValue.find('\\') == std::string_view::npos;
}

std::size_t SkipSpace(const std::string& strText, std::size_t nPos)
{
    while (nPos < strText.size() && IsSpaceChar(strText[nPos]))
        ++nPos;
    return nPos;
}

// Absolute tunings are kept as formulas too, so that the writer can describe
// them in [Functional Tuning]: note n = note 0 raised by its cents. Note 0 comes
// last, so every other formula still sees note 0 at the base frequency.
template <typename TCents>
void RebuildFormulas(CFormulaList& lstFormulas, const std::array<TCents, NOTE_COUNT>& aCents)
{
    // A run: one head, then the cents of each note.
    lstFormulas.reserve(1 + NOTE_COUNT);
    for (int n = NOTE_COUNT - 1; n >= 0; --n)
    {
        CTuningFormula Formula;
        Formula.m_nNote = n;
        Formula.Reset();
        Formula.m_Param1 = CFormulaParam(PARAM_ABS_NOTE, 0, 0.0);
        Formula.m_dCents = static_cast<double>(aCents[static_cast<std::size_t>(n)]);
        lstFormulas.push_back(Formula);
    }
}

// One call of ReadFromStream: what it gathers line by line, one reading
// function per section, and the finishing step that turns the deciding tuning
// section into frequencies. A function that returns false has set the message.
class CDatasetReader
{
public:
    explicit CDatasetReader(CScaleDataset& Dataset) : m_Dataset(Dataset)
    {
        for (int n = 0; n < NOTE_COUNT; ++n)
        {
            m_anCents[static_cast<std::size_t>(n)] = 100 * n;
            m_adCents[static_cast<std::size_t>(n)] = 100.0 * n;
        }
    }

    /// Reads up to the end of the dataset: the result of ReadFromStream.
    int ReadLines(std::istream& Stream, CLineReader& Reader);

private:
    /// The reader's result when the head ends the dataset; nothing when it goes on.
    std::optional<int> ReadSectionHead(const std::string& strName);
    bool ReadKeyLine(std::string_view strLine);
    /// The result at the end of the stream (or at a read error).
    int ReadStreamEnd(const CLineReader& Reader);
    bool ReadScaleBeginKey(int nKey);
    bool ReadInfoKey(int nKey);
    bool ReadTuningKey(int nKey, int nNote);
    bool ReadExactTuningKey(int nKey, int nNote);
    bool ReadFunctionalTuningKey(int nKey, int nNote);
    bool ReadInitEqual();
    bool ReadMappingKey(int nKey, int nNote);
    bool ReadAssignmentKey(int nKey);
    /// 1 when the dataset is complete, -1 with a message otherwise.
    int Finish();
    void FinishTuning();
    void FinishExactTuning();

    const std::string& ValueText()
    {
        m_strValueText.assign(m_strValue);
        return m_strValueText;
    }

    bool Fail(const char* pszMessage)
    {
        m_Dataset.m_Error.SetError(pszMessage, m_Dataset.m_nLine);
        return false;
    }

    CScaleDataset& m_Dataset;
    int m_nSection = SECTION_NONE;
    int m_nHighestTuning = SECTION_NONE;
    bool m_bSectionSeen = false;
    std::array<int, NOTE_COUNT> m_anCents{};
    std::array<double, NOTE_COUNT> m_adCents{};
    double m_dExactBaseFreq = NOTE0_FREQ;
    int m_nHighestExactNote = -1;
    // The value of the key line being read, in the line reader's line, and
    // as a string for the typed value readers.
    std::string_view m_strValue;
    std::string m_strValueText;
    std::string m_strText;
    // A line that may be a section head, as ParseSectionHead changes it.
    std::string m_strHead;
};

std::optional<int> CDatasetReader::ReadSectionHead(const std::string& strName)
{
    const int nSection = LookupSection(strName);
    m_nSection = nSection;
    if (nSection != SECTION_SCALE_BEGIN)
    {
        if (!m_bSectionSeen)
        {
            // A dataset without a format declaration is a version 1.00 file.
            m_Dataset.m_strFormat = FORMAT_TAG;
            m_Dataset.m_nFormatVersion = FORMAT_VERSION_1;
            m_Dataset.m_strFormatSpecs = FORMAT_SPECS_ADDRESS;
        }
        if (!IsSectionVersionCompliant(nSection, m_Dataset.m_nFormatVersion))
        {
            Fail(NOT_VERSION_COMPLIANT);
            return -1;
        }
    }
    m_bSectionSeen = true;
    if (nSection == SECTION_SCALE_END)
        return Finish();
    if (IsTuningSection(nSection))
    {
        // The newest generation of tuning data decides; an older one after it
        // is skipped unread.
        if (m_nHighestTuning > nSection)
            m_nSection = SECTION_NONE;
        else
            m_nHighestTuning = nSection;
    }
    return std::nullopt;
}

bool CDatasetReader::ReadKeyLine(std::string_view strLine)
{
    if (m_nSection == SECTION_NONE)
        return true;
    std::string_view strKey;
    if (!SplitKeyValue(strLine, strKey, m_strValue))
        return Fail(SYNTAX_ERROR);
    int nNote = 0;
    const int nKey = LookupKeyOfAnyCase(strKey, nNote);

    switch (m_nSection)
    {
    case SECTION_SCALE_BEGIN:
        return ReadScaleBeginKey(nKey);
    case SECTION_INFO:
        return ReadInfoKey(nKey);
    case SECTION_TUNING:
        return ReadTuningKey(nKey, nNote);
    case SECTION_EXACT_TUNING:
        return ReadExactTuningKey(nKey, nNote);
    case SECTION_FUNCTIONAL_TUNING:
        return ReadFunctionalTuningKey(nKey, nNote);
    case SECTION_MAPPING:
        return ReadMappingKey(nKey, nNote);
    case SECTION_ASSIGNMENT:
        return ReadAssignmentKey(nKey);
    default:
        return true;
    }
}

bool CDatasetReader::ReadScaleBeginKey(int nKey)
{
    CScaleDataset& D = m_Dataset;
    switch (nKey)
    {
    case KEY_FORMAT:
        if (!ReadStringValue(D, ValueText(), D.m_strFormat))
            return false;
        if (D.m_strFormat != FORMAT_TAG)
            return Fail(FORMAT_NOT_SUPPORTED);
        return true;
    case KEY_FORMAT_VERSION:
        return ReadIntegerValue(D, ValueText(), D.m_nFormatVersion);
    case KEY_FORMAT_SPECS:
        return ReadStringValue(D, ValueText(), D.m_strFormatSpecs);
    default:
        return true;
    }
}

bool CDatasetReader::ReadInfoKey(int nKey)
{
    const CDescriptiveField* pField = FindDescriptiveField(nKey);
    if (pField == nullptr)
        return true;
    CScaleDataset& D = m_Dataset;
    switch (pField->m_eKind)
    {
    case EFieldKind::Text:
        return ReadStringValue(D, ValueText(), D.*pField->m_pstrText);
    case EFieldKind::Date:
        if (!ReadStringValue(D, ValueText(), D.*pField->m_pstrText))
            return false;
        if (!IsIsoDate(D.*pField->m_pstrText))
            return Fail(DATE_MISMATCH);
        return true;
    case EFieldKind::TextList:
    case EFieldKind::Composition:
        if (!ReadStringValue(D, ValueText(), m_strText))
            return false;
        if (m_strText.empty())
            return true;
        if (pField->m_eKind == EFieldKind::Composition &&
            std::count(m_strText.begin(), m_strText.end(), '|') != COMPOSITION_BARS)
            return Fail(COMPOSITION_MISMATCH);
        (D.*pField->m_plstTexts).push_back(m_strText);
        return true;
    }
    return true;
}

bool CDatasetReader::ReadTuningKey(int nKey, int nNote)
{
    if (nKey != KEY_NOTE)
        return true;
    return ReadIntegerValue(m_Dataset, ValueText(), m_anCents[static_cast<std::size_t>(nNote)]);
}

bool CDatasetReader::ReadExactTuningKey(int nKey, int nNote)
{
    if (nKey == KEY_NOTE)
    {
        if (!ReadFloatValue(m_Dataset, ValueText(), m_adCents[static_cast<std::size_t>(nNote)]))
            return false;
        m_nHighestExactNote = std::max(m_nHighestExactNote, nNote);
    }
    else if (nKey == KEY_BASE_FREQ)
    {
        return ReadFloatValue(m_Dataset, ValueText(), m_dExactBaseFreq);
    }
    return true;
}

bool CDatasetReader::ReadFunctionalTuningKey(int nKey, int nNote)
{
    if (nKey == KEY_NOTE)
    {
        // A formula without escapes, as every writer writes it, is parsed where
        // it stands in the line. The error text is empty while a read goes on,
        // so there is none to clear.
        std::string_view strFormula;
        if (IsQuotedWithoutEscape(m_strValue))
        {
            strFormula = m_strValue.substr(1, m_strValue.size() - 2);
        }
        else
        {
            if (!ReadStringValue(m_Dataset, ValueText(), m_strText))
                return false;
            strFormula = m_strText;
        }
        CTuningFormula Formula;
        Formula.m_nNote = nNote;
        if (!Formula.Parse(strFormula))
            return Fail(FORMULA_ERROR);
        // Room for a table of cents, as written, at once: growing the list step
        // by step costs more allocations than the list itself. Finish gives back
        // what is left.
        if (m_Dataset.m_lstFormulas.empty())
            m_Dataset.m_lstFormulas.reserve(1 + NOTE_COUNT);
        m_Dataset.AddFormula(Formula);
    }
    else if (nKey == KEY_INIT_EQUAL)
    {
        return ReadInitEqual();
    }
    return true;
}

// "(base note, base frequency)"; an empty first parameter gives base note 0, an
// empty second one 0 Hz.
bool CDatasetReader::ReadInitEqual()
{
    CScaleDataset& D = m_Dataset;
    m_strText.assign(m_strValue);
    if (!StripParentheses(m_strText))
        return Fail(BLOCK_EXPECTED);
    int nPos = 0;
    if (!ScanInteger(m_strText, nPos, D.m_nBaseNote))
        nPos = 0;
    std::size_t nAt = SkipSpace(m_strText, static_cast<std::size_t>(nPos));
    if (nAt >= m_strText.size() || m_strText[nAt] != ',')
        return Fail(COMMA_MISSING);
    nPos = static_cast<int>(nAt + 1);
    if (!ScanFloat(m_strText, nPos, D.m_dBaseFreq))
        nPos = static_cast<int>(nAt + 1);
    nAt = SkipSpace(m_strText, static_cast<std::size_t>(nPos));
    if (nAt != m_strText.size())
        return Fail(NO_MORE_DATA);
    D.InitEqualTemperament(D.m_nBaseNote, D.m_dBaseFreq);
    return true;
}

bool CDatasetReader::ReadMappingKey(int nKey, int nNote)
{
    if (nKey == KEY_LOOP_SIZE)
        return ReadIntegerValue(m_Dataset, ValueText(), m_Dataset.m_nLoopSize);
    if (nKey == KEY_KEYBOARD)
        return ReadIntegerValue(m_Dataset, ValueText(),
                                m_Dataset.m_vnKeyMap[static_cast<std::size_t>(nNote)]);
    return true;
}

bool CDatasetReader::ReadAssignmentKey(int nKey)
{
    if (nKey != KEY_MIDI_CHANNEL)
        return true;
    return ReadStringValue(m_Dataset, ValueText(), m_strText) &&
           m_Dataset.SetChannelAssignment(m_strText);
}

// The listed frequencies already include any keyboard mapping.
void CDatasetReader::FinishTuning()
{
    CScaleDataset& D = m_Dataset;
    D.ResetKeyboardMapping();
    D.InitEqualTemperament(0, NOTE0_FREQ);
    for (std::size_t n = 0; n < NOTE_COUNT; ++n)
        D.m_vdFreq[n] = CentsToFreq(m_anCents[n], NOTE0_FREQ);
    RebuildFormulas(D.m_lstFormulas, m_anCents);
}

void CDatasetReader::FinishExactTuning()
{
    CScaleDataset& D = m_Dataset;
    D.ResetKeyboardMapping();
    // Notes above the highest one given repeat the pattern of the notes below
    // it, shifted by the cents of the highest note each period.
    const int nHigh = m_nHighestExactNote;
    if (nHigh >= 0 && nHigh < NOTE_COUNT - 1)
    {
        const double dPeriod = m_adCents[static_cast<std::size_t>(nHigh)];
        for (int k = nHigh; k < NOTE_COUNT; ++k)
            m_adCents[static_cast<std::size_t>(k)] =
                dPeriod + m_adCents[static_cast<std::size_t>(k - nHigh)];
    }
    D.InitEqualTemperament(0, m_dExactBaseFreq);
    for (std::size_t n = 0; n < NOTE_COUNT; ++n)
        D.m_vdFreq[n] = CentsToFreq(m_adCents[n], m_dExactBaseFreq);
    RebuildFormulas(D.m_lstFormulas, m_adCents);
}

int CDatasetReader::Finish()
{
    switch (m_nHighestTuning)
    {
    case SECTION_TUNING:
        FinishTuning();
        break;
    case SECTION_EXACT_TUNING:
        FinishExactTuning();
        break;
    case SECTION_FUNCTIONAL_TUNING:
        m_Dataset.m_lstFormulas.Compact();
        break;
    default:
        Fail(NO_TUNING_DATA);
        return -1;
    }
    // A note without a usable frequency could be neither played nor written back.
    const std::vector<double>& vdFreq = m_Dataset.m_vdFreq;
    for (std::size_t n = 0; n < NOTE_COUNT; ++n)
    {
        if (!std::isfinite(vdFreq[n]) || vdFreq[n] <= 0.0)
        {
            const std::string strMessage = "Frequency of note " + IntToString(static_cast<int>(n)) +
                                           " is zero, negative, infinite or not a number!";
            Fail(strMessage.c_str());
            return -1;
        }
    }
    m_Dataset.m_Error.SetError();
    return 1;
}

int CDatasetReader::ReadLines(std::istream& Stream, CLineReader& Reader)
{
    while (true)
    {
        // The lines of [Editor Specifics] belong to other programs: they are
        // kept as they stood, blanks included, and not checked.
        const bool bEditorSpecifics = m_nSection == SECTION_EDITOR_SPECIFICS;
        Reader.m_bKeepRawLine = bEditorSpecifics;
        // Outside the sections read, only a section head changes anything.
        const bool bRead = m_nSection == SECTION_NONE
                               ? Reader.ReadLineBeginningWith(Stream, m_Dataset.m_nLine, '[')
                               : Reader.ReadLineAfterEmpty(Stream, m_Dataset.m_nLine);
        if (!bRead)
            break;
        // Where the line lies in the reader: only a section head is copied.
        const std::string_view strLine = Reader.Line();
        if (strLine.empty() || strLine.front() == ';')
            continue;
        if (strLine.front() == '[')
        {
            m_strHead.assign(strLine);
            if (ParseSectionHead(m_strHead))
            {
                if (const std::optional<int> nResult = ReadSectionHead(m_strHead))
                    return *nResult;
                continue;
            }
        }
        if (bEditorSpecifics)
        {
            // A copy, so that each entry takes only the room of its line.
            m_Dataset.m_lstEditorSpecifics.push_back(Reader.m_strRawLine);
        }
        else if (!ReadKeyLine(strLine))
        {
            return -1;
        }
    }
    return ReadStreamEnd(Reader);
}

int CDatasetReader::ReadStreamEnd(const CLineReader& Reader)
{
    if (Reader.HadReadError())
    {
        Fail(ERROR_READING_FILE);
        return -1;
    }
    if (!m_bSectionSeen)
    {
        m_Dataset.m_Error.SetError(NO_DATASET, m_Dataset.m_nLine);
        return 0;
    }
    // Brackets around the end came with version 2.00.
    if (m_Dataset.m_nFormatVersion >= FORMAT_VERSION_2)
    {
        Fail(SCALE_END_MISSING);
        return -1;
    }
    return Finish();
}
} // namespace

int ReadFromFile(CScaleDataset& Dataset, const std::string& strPath)
{
    std::ifstream Stream;
    if (!OpenRegularFileForReading(strPath, Stream))
    {
        Dataset.m_Error.SetError(ERROR_OPENING_FILE);
        return 0;
    }
    CLineReader Reader;
    return ReadFromStream(Dataset, Stream, Reader);
}

int ReadFromStream(CScaleDataset& Dataset, std::istream& Stream, CLineReader& Reader)
{
    // The same as Reset(), without computing the default table of 128
    // frequencies again for every dataset of a file.
    static const CScaleDataset s_Default;
    const int nLine = Dataset.m_nLine;
    Dataset = s_Default;
    Dataset.m_nLine = nLine;

    CDatasetReader Reading(Dataset);
    Reader.m_bLineInPlace = true;
    const int nResult = Reading.ReadLines(Stream, Reader);
    Reader.m_bKeepRawLine = false;
    Reader.m_bLineInPlace = false;
    return nResult;
}
} // namespace quenbar
