// The tuning file reader: one dataset from a stream, checked line by line, with
// every error reported by the number of the line where it was found.

#include <algorithm>
#include <array>
#include <cmath>
#include <fstream>
#include <istream>

#include "scale/CScaleDataset.h"
#include "scale/EqualTemperamentTable.h"
#include "scale/TuningMath.h"
#include "text/IntToString.h"
#include "text/NumberText.h"
#include "text/TextUtil.h"
#include "tunfile/CLineReader.h"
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

// A dataset without a format declaration is a version 1.00 file; brackets and
// the newer sections came with version 2.00.
constexpr int VERSION_WITHOUT_DECLARATION = 100;
constexpr int VERSION_WITH_BRACKETS = 200;

constexpr int COMPOSITION_BARS = 4;

bool IsTuningSection(int nSection)
{
    return nSection == SECTION_TUNING || nSection == SECTION_EXACT_TUNING ||
           nSection == SECTION_FUNCTIONAL_TUNING;
}

std::string CScaleDataset::*InfoTextField(int nKey)
{
    switch (nKey)
    {
    case KEY_NAME:
        return &CScaleDataset::m_strName;
    case KEY_ID:
        return &CScaleDataset::m_strID;
    case KEY_FILENAME:
        return &CScaleDataset::m_strFilename;
    case KEY_AUTHOR:
        return &CScaleDataset::m_strAuthor;
    case KEY_LOCATION:
        return &CScaleDataset::m_strLocation;
    case KEY_CONTACT:
        return &CScaleDataset::m_strContact;
    case KEY_EDITOR:
        return &CScaleDataset::m_strEditor;
    case KEY_EDITOR_SPECS:
        return &CScaleDataset::m_strEditorSpecs;
    case KEY_DESCRIPTION:
        return &CScaleDataset::m_strDescription;
    case KEY_HISTORY:
        return &CScaleDataset::m_strHistory;
    case KEY_GEOGRAPHY:
        return &CScaleDataset::m_strGeography;
    case KEY_INSTRUMENT:
        return &CScaleDataset::m_strInstrument;
    case KEY_COMMENTS:
        return &CScaleDataset::m_strComments;
    default:
        return nullptr;
    }
}

std::size_t SkipSpace(const std::string& strText, std::size_t nPos)
{
    while (nPos < strText.size() && IsSpaceChar(strText[nPos]))
        ++nPos;
    return nPos;
}

// What one call of ReadFromStream gathers before the dataset is finished.
struct CReadState
{
    CReadState()
    {
        for (int n = 0; n < NOTE_COUNT; ++n)
        {
            anCents[static_cast<std::size_t>(n)] = 100 * n;
            adCents[static_cast<std::size_t>(n)] = 100.0 * n;
        }
    }

    int nSection = SECTION_NONE;
    int nHighestTuning = SECTION_NONE;
    bool bSectionSeen = false;
    std::array<int, NOTE_COUNT> anCents{};
    std::array<double, NOTE_COUNT> adCents{};
    double dExactBaseFreq = NOTE0_FREQ;
    int nHighestExactNote = -1;
};

// Absolute tunings are kept as formulas too, so that the writer can describe
// them in [Functional Tuning]: note n = note 0 raised by its cents. Note 0 comes
// last, so every other formula still sees note 0 at the base frequency.
template <typename TCents>
void RebuildFormulas(std::list<CTuningFormula>& lstFormulas,
                     const std::array<TCents, NOTE_COUNT>& aCents)
{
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
} // namespace

namespace
{
// InitEqualTemperament with the cached powers: the same table, base and empty
// formula list, without 128 calls of pow for every dataset of a file.
void InitEqualTemperamentCached(CScaleDataset& Dataset, int nBaseNote, double dBaseFreq)
{
    Dataset.m_dBaseFreq = dBaseFreq;
    Dataset.m_nBaseNote = nBaseNote;
    FillEqualTemperament(Dataset.m_vdFreq, nBaseNote, dBaseFreq);
    Dataset.m_lstFormulas.clear();
}
} // namespace

int CScaleDataset::ReadFromFile(const std::string& strPath)
{
    std::ifstream Stream;
    if (!OpenRegularFileForReading(strPath, Stream))
    {
        m_Error.SetError(ERROR_OPENING_FILE);
        return 0;
    }
    CLineReader Reader;
    return ReadFromStream(Stream, Reader);
}

int CScaleDataset::ReadFromStream(std::istream& Stream, CLineReader& Reader)
{
    // The same as Reset(), without computing the default table of 128
    // frequencies again for every dataset of a file.
    static const CScaleDataset s_Default;
    const int nLine = m_nLine;
    *this = s_Default;
    m_nLine = nLine;
    CReadState State;
    std::string strKey;
    std::string strValue;
    std::string strText;
    const auto Fail = [this](const char* pszMessage)
    {
        m_Error.SetError(pszMessage, m_nLine);
        return -1;
    };

    // Returns 1 when the dataset is complete, -1 with a message otherwise.
    const auto Finish = [&]() -> int
    {
        switch (State.nHighestTuning)
        {
        case SECTION_TUNING:
            // The listed frequencies already include any keyboard mapping.
            ResetKeyboardMapping();
            InitEqualTemperamentCached(*this, 0, NOTE0_FREQ);
            for (std::size_t n = 0; n < NOTE_COUNT; ++n)
                m_vdFreq[n] = CentsToFreq(State.anCents[n], NOTE0_FREQ);
            RebuildFormulas(m_lstFormulas, State.anCents);
            break;
        case SECTION_EXACT_TUNING:
        {
            ResetKeyboardMapping();
            // Notes above the highest one given repeat the pattern of the notes
            // below it, shifted by the cents of the highest note each period.
            const int nHigh = State.nHighestExactNote;
            if (nHigh >= 0 && nHigh < NOTE_COUNT - 1)
            {
                const double dPeriod = State.adCents[static_cast<std::size_t>(nHigh)];
                for (int k = nHigh; k < NOTE_COUNT; ++k)
                    State.adCents[static_cast<std::size_t>(k)] =
                        dPeriod + State.adCents[static_cast<std::size_t>(k - nHigh)];
            }
            InitEqualTemperamentCached(*this, 0, State.dExactBaseFreq);
            for (std::size_t n = 0; n < NOTE_COUNT; ++n)
                m_vdFreq[n] = CentsToFreq(State.adCents[n], State.dExactBaseFreq);
            RebuildFormulas(m_lstFormulas, State.adCents);
            break;
        }
        case SECTION_FUNCTIONAL_TUNING:
            break;
        default:
            return Fail(NO_TUNING_DATA);
        }
        // A note without a usable frequency could be neither played nor written back.
        for (std::size_t n = 0; n < NOTE_COUNT; ++n)
        {
            if (!std::isfinite(m_vdFreq[n]) || m_vdFreq[n] <= 0.0)
            {
                const std::string strMessage = "Frequency of note " +
                                               IntToString(static_cast<int>(n)) +
                                               " is zero, negative, infinite or not a number!";
                return Fail(strMessage.c_str());
            }
        }
        m_Error.SetError();
        return 1;
    };

    std::string& strLine = Reader.m_strLine;
    while (Reader.ReadLine(Stream, m_nLine))
    {
        if (strLine.empty() || strLine.front() == ';')
            continue;

        if (ParseSectionHead(strLine))
        {
            const int nSection = LookupSection(strLine);
            State.nSection = nSection;
            if (nSection != SECTION_SCALE_BEGIN)
            {
                if (!State.bSectionSeen)
                {
                    m_strFormat = FORMAT_TAG;
                    m_nFormatVersion = VERSION_WITHOUT_DECLARATION;
                    m_strFormatSpecs = FORMAT_SPECS_ADDRESS;
                }
                if (!IsSectionVersionCompliant(nSection, m_nFormatVersion))
                    return Fail(NOT_VERSION_COMPLIANT);
            }
            State.bSectionSeen = true;
            if (nSection == SECTION_SCALE_END)
                return Finish();
            if (IsTuningSection(nSection))
            {
                // The newest generation of tuning data decides; an older one
                // after it is skipped unread.
                if (State.nHighestTuning > nSection)
                    State.nSection = SECTION_NONE;
                else
                    State.nHighestTuning = nSection;
            }
            continue;
        }

        if (State.nSection == SECTION_NONE || State.nSection == SECTION_EDITOR_SPECIFICS)
            continue;
        if (!SplitKeyValue(strLine, strKey, strValue))
            return Fail(SYNTAX_ERROR);
        int nNote = 0;
        const int nKey = LookupKey(strKey, nNote);
        const std::size_t nIndex = static_cast<std::size_t>(nNote);

        switch (State.nSection)
        {
        case SECTION_SCALE_BEGIN:
            if (nKey == KEY_FORMAT)
            {
                if (!ReadStringValue(strValue, m_strFormat))
                    return -1;
                if (m_strFormat != FORMAT_TAG)
                    return Fail(FORMAT_NOT_SUPPORTED);
            }
            else if (nKey == KEY_FORMAT_VERSION)
            {
                if (!ReadIntegerValue(strValue, m_nFormatVersion))
                    return -1;
            }
            else if (nKey == KEY_FORMAT_SPECS)
            {
                if (!ReadStringValue(strValue, m_strFormatSpecs))
                    return -1;
            }
            break;

        case SECTION_INFO:
            if (std::string CScaleDataset::*pField = InfoTextField(nKey))
            {
                if (!ReadStringValue(strValue, this->*pField))
                    return -1;
            }
            else if (nKey == KEY_DATE)
            {
                if (!ReadStringValue(strValue, m_strDate))
                    return -1;
                if (!IsIsoDate(m_strDate))
                    return Fail(DATE_MISMATCH);
            }
            else if (nKey == KEY_KEYWORD)
            {
                if (!ReadStringValue(strValue, strText))
                    return -1;
                if (!strText.empty())
                    m_lstKeyword.push_back(strText);
            }
            else if (nKey == KEY_COMPOSITION)
            {
                if (!ReadStringValue(strValue, strText))
                    return -1;
                if (!strText.empty())
                {
                    if (std::count(strText.begin(), strText.end(), '|') != COMPOSITION_BARS)
                        return Fail(COMPOSITION_MISMATCH);
                    m_lstComposition.push_back(strText);
                }
            }
            break;

        case SECTION_TUNING:
            if (nKey == KEY_NOTE && !ReadIntegerValue(strValue, State.anCents[nIndex]))
                return -1;
            break;

        case SECTION_EXACT_TUNING:
            if (nKey == KEY_NOTE)
            {
                if (!ReadFloatValue(strValue, State.adCents[nIndex]))
                    return -1;
                State.nHighestExactNote = std::max(State.nHighestExactNote, nNote);
            }
            else if (nKey == KEY_BASE_FREQ)
            {
                if (!ReadFloatValue(strValue, State.dExactBaseFreq))
                    return -1;
            }
            break;

        case SECTION_FUNCTIONAL_TUNING:
            if (nKey == KEY_NOTE)
            {
                if (!ReadStringValue(strValue, strText))
                    return -1;
                CTuningFormula Formula;
                Formula.m_nNote = nNote;
                if (!Formula.Parse(strText))
                    return Fail(FORMULA_ERROR);
                AddFormula(Formula);
            }
            else if (nKey == KEY_INIT_EQUAL)
            {
                strText = strValue;
                if (!StripParentheses(strText))
                    return Fail(BLOCK_EXPECTED);
                // An empty first parameter gives base note 0, an empty second one 0 Hz.
                int nPos = 0;
                if (!ScanInteger(strText, nPos, m_nBaseNote))
                    nPos = 0;
                std::size_t nAt = SkipSpace(strText, static_cast<std::size_t>(nPos));
                if (nAt >= strText.size() || strText[nAt] != ',')
                    return Fail(COMMA_MISSING);
                nPos = static_cast<int>(nAt + 1);
                if (!ScanFloat(strText, nPos, m_dBaseFreq))
                    nPos = static_cast<int>(nAt + 1);
                nAt = SkipSpace(strText, static_cast<std::size_t>(nPos));
                if (nAt != strText.size())
                    return Fail(NO_MORE_DATA);
                InitEqualTemperamentCached(*this, m_nBaseNote, m_dBaseFreq);
            }
            break;

        case SECTION_MAPPING:
            if (nKey == KEY_LOOP_SIZE)
            {
                if (!ReadIntegerValue(strValue, m_nLoopSize))
                    return -1;
            }
            else if (nKey == KEY_KEYBOARD)
            {
                if (!ReadIntegerValue(strValue, m_vnKeyMap[nIndex]))
                    return -1;
            }
            break;

        case SECTION_ASSIGNMENT:
            if (nKey == KEY_MIDI_CHANNEL)
            {
                if (!ReadStringValue(strValue, strText))
                    return -1;
                if (!SetChannelAssignment(strText))
                    return -1;
            }
            break;

        default:
            break;
        }
    }

    // The stream is exhausted, or it failed.
    if (Reader.HadReadError())
        return Fail(ERROR_READING_FILE);
    if (!State.bSectionSeen)
    {
        m_Error.SetError(NO_DATASET, m_nLine);
        return 0;
    }
    if (m_nFormatVersion >= VERSION_WITH_BRACKETS)
        return Fail(SCALE_END_MISSING);
    return Finish();
}
} // namespace quenbar
