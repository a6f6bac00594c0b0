// The tuning file writer: one dataset as tuning-file text for a range of format
// versions, newest generation of tuning data first. A dataset that would not
// read back is refused before anything is written.

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <optional>
#include <ostream>
#include <string_view>
#include <vector>

#include "scale/CDescriptiveField.h"
#include "scale/CScaleDataset.h"
#include "scale/EqualTemperamentTable.h"
#include "scale/KeyFrequency.h"
#include "scale/TuningMath.h"
#include "text/IntToString.h"
#include "text/NumberText.h"
#include "text/TextUtil.h"
#include "tunfile/DatasetFile.h"
#include "tunfile/FormatRules.h"
#include "tunfile/Lexer.h"
#include "tunfile/SafeFile.h"

namespace quenbar
{
namespace
{
constexpr char NOT_WRITTEN[] = " cannot be written - file not written.";

// Cents this close to zero are rounding residue and are written as 0.
constexpr double SMALLEST_WRITTEN_VALUE = 1e-8;

bool IsKeyNumber(int nKey)
{
    return nKey >= 1 && nKey < KEY_COUNT;
}

void AppendLine(std::string& strOut, const char* pszLine)
{
    strOut += pszLine;
    strOut += '\n';
}

// Two empty lines close every block.
void AppendBlockEnd(std::string& strOut)
{
    strOut += "\n\n";
}

void AppendComments(std::string& strOut, std::initializer_list<const char*> lstLines)
{
    for (const char* pszLine : lstLines)
        AppendLine(strOut, pszLine);
}

void AppendSection(std::string& strOut, int nSection)
{
    if (nSection < 1 || nSection >= SECTION_COUNT)
        return;
    strOut += '[';
    strOut += CScaleDataset::SectionNames()[static_cast<std::size_t>(nSection)];
    strOut += "]\n";
}

// A key line put together on the stack and appended to the text at once: the
// sections of notes are most of a file, and a string append for every piece
// of their lines showed in the writer's profile.
class CKeyLine
{
public:
    /// "Key = " or "Key N = " for the keys of a note.
    CKeyLine(int nKey, int nNote)
    {
        const std::string& strName = CScaleDataset::KeyNames()[static_cast<std::size_t>(nKey)];
        m_pEnd = std::copy(strName.begin(), strName.end(), m_pEnd);
        if (nKey == KEY_NOTE || nKey == KEY_KEYBOARD)
        {
            *m_pEnd++ = ' ';
            Integer(nNote);
        }
        m_pEnd = std::copy_n(" = ", 3, m_pEnd);
    }

    void Integer(long long nValue) { m_pEnd = std::to_chars(m_pEnd, m_pEnd + 24, nValue).ptr; }
    void General10(double dValue) { m_pEnd = WriteGeneral10(m_pEnd, dValue); }
    void Char(char ch) { *m_pEnd++ = ch; }
    void AppendTo(std::string& strOut) const
    {
        strOut.append(m_achLine, static_cast<std::size_t>(m_pEnd - m_achLine));
    }

private:
    // The longest key name, a note index, " = " and a number fit many times.
    char m_achLine[192];
    char* m_pEnd = m_achLine;
};

void AppendKeyStart(std::string& strOut, int nKey, int nNote)
{
    CKeyLine(nKey, nNote).AppendTo(strOut);
}

// The bytes that EscapeString leaves as they are.
bool IsPlainByte(char ch)
{
    const unsigned char nByte = static_cast<unsigned char>(ch);
    return nByte >= 32 && nByte != 255 && ch != '"' && ch != '\'' && ch != '?' && ch != '\\';
}

void AppendQuoted(std::string& strOut, std::string_view strText)
{
    strOut += '"';
    if (std::all_of(strText.begin(), strText.end(), IsPlainByte))
    {
        strOut += strText;
    }
    else
    {
        std::string strEscaped(strText);
        strOut += EscapeString(strEscaped);
    }
    strOut += '"';
}

void AppendStringKey(std::string& strOut, int nKey, std::string_view strText, int nNote)
{
    if (strText.empty() || !IsKeyNumber(nKey))
        return;
    AppendKeyStart(strOut, nKey, nNote);
    AppendQuoted(strOut, strText);
    strOut += '\n';
}

void AppendStringListKey(std::string& strOut, int nKey, const std::list<std::string>& lstTexts)
{
    for (const std::string& strText : lstTexts)
        AppendStringKey(strOut, nKey, strText, -1);
}

double WrittenFloat(double dValue)
{
    return std::fabs(dValue) < SMALLEST_WRITTEN_VALUE ? 0.0 : dValue;
}

void AppendFloatKey(std::string& strOut, int nKey, double dValue, int nNote)
{
    if (!IsKeyNumber(nKey))
        return;
    CKeyLine Line(nKey, nNote);
    Line.General10(WrittenFloat(dValue));
    Line.Char('\n');
    Line.AppendTo(strOut);
}

void AppendIntegerKey(std::string& strOut, int nKey, long long nValue, int nNote)
{
    if (!IsKeyNumber(nKey))
        return;
    CKeyLine Line(nKey, nNote);
    Line.Integer(nValue);
    Line.Char('\n');
    Line.AppendTo(strOut);
}

void WriteText(std::ostream& Stream, const std::string& strText)
{
    Stream.write(strText.data(), static_cast<std::streamsize>(strText.size()));
}

// The value a reader gets from the 10-digit text of dValue; false when that
// text would not read back as a finite number.
bool ReadBackGeneral10(double dValue, double& dReadBack)
{
    return ScanGeneral10(dValue, dReadBack) && std::isfinite(dReadBack);
}

// Cents of any two finite frequencies stay far below this, so their 10-digit
// text always reads back as a finite number.
constexpr double LARGEST_CENTS = 1e300;

bool IsWritableCents(double dCents)
{
    return std::isfinite(dCents) && std::fabs(dCents) < LARGEST_CENTS;
}

bool IsPlayableFrequency(double dFreq)
{
    return std::isfinite(dFreq) && dFreq > 0.0;
}

std::string NoteError(const char* pszWhat, int nNote)
{
    return std::string(pszWhat) + IntToString(nNote) + NOT_WRITTEN;
}

// Whether dFreq can stand as the BaseFreq of [Exact Tuning]: a frequency whose
// 10-digit text reads back as one, and that is not so small that it is written
// as 0, and against which the cents of every frequency played are finite.
bool IsExactReference(const CScaleDataset& Dataset, double dFreq)
{
    double dReadBack = 0.0;
    if (!IsPlayableFrequency(dFreq) || WrittenFloat(dFreq) != dFreq ||
        !ReadBackGeneral10(dFreq, dReadBack) || !IsPlayableFrequency(dReadBack))
        return false;
    return std::all_of(Dataset.m_vdFreq.begin(), Dataset.m_vdFreq.end(),
                       [dFreq](double dNote)
                       { return IsWritableCents(FreqToCents(dNote, dFreq)); });
}

// The frequency the cents of [Exact Tuning] are relative to: note 0 of the equal
// temperament that InitEqual describes, computed as the grid computes it. A
// grid can be far off the frequencies played (its notes may all be rescaled or
// set by formulas), even 0 Hz or below; then the cents are given against the
// reference of [Tuning] instead, so the section still reads back to the notes.
double ExactTuningReference(const CScaleDataset& Dataset)
{
    const std::int64_t nSteps = -static_cast<std::int64_t>(Dataset.m_nBaseNote);
    const double dNote0 = EqualTemperedFactor(nSteps) * Dataset.m_dBaseFreq;
    return IsExactReference(Dataset, dNote0) ? dNote0 : NOTE0_FREQ;
}

// The format versions a writer was asked for.
struct CVersions
{
    bool bV0 = false;
    bool bV1 = false;
    bool bV2 = false;

    /// Versions 1.00 and 2.00 share the declaration, [Info] and [Scale End].
    bool Declared() const { return bV1 || bV2; }
};

// Everything the text needs that could go wrong, computed before a line is written.
struct CWritePlan
{
    std::string strBaseFreq;
    // The texts of the formulas one after another, and for each its note and
    // the end of its text.
    std::string strFormulaTexts;
    std::vector<std::pair<int, std::size_t>> vFormulaLines;
    double dExactBaseFreq = 0.0;
    std::array<double, NOTE_COUNT> adExactCents{};
    std::array<long long, NOTE_COUNT> anTuningCents{};
};

// The checks below find what the text of the versions asked for could not hold
// so that it reads back: the reader accepts only finite positive frequencies,
// 32-bit whole cents, dates of the form YYYY-MM-DD, compositions of five fields
// and valid channels. Each returns the message, or an empty text.

std::string CheckFrequencies(const CScaleDataset& Dataset)
{
    if (Dataset.m_vdFreq.size() != static_cast<std::size_t>(NOTE_COUNT) ||
        Dataset.m_vnKeyMap.size() != static_cast<std::size_t>(NOTE_COUNT))
        return std::string("Scale data incomplete - file not written.");
    for (int n = 0; n < NOTE_COUNT; ++n)
    {
        if (!IsPlayableFrequency(Dataset.m_vdFreq[static_cast<std::size_t>(n)]))
            return NoteError("Frequency of note ", n);
    }
    return std::string();
}

std::string CheckInfo(const CScaleDataset& Dataset)
{
    for (const CDescriptiveField& Field : DESCRIPTIVE_FIELDS)
    {
        const auto Problem = [&Field] { return std::string(Field.m_pszKeyName) + NOT_WRITTEN; };
        if (Field.m_eKind == EFieldKind::Date)
        {
            const std::string& strDate = Dataset.*Field.m_pstrText;
            if (!strDate.empty() && !IsIsoDate(strDate))
                return Problem();
        }
        else if (Field.m_eKind == EFieldKind::Composition)
        {
            for (const std::string& strComposition : Dataset.*Field.m_plstTexts)
            {
                if (!strComposition.empty() &&
                    std::count(strComposition.begin(), strComposition.end(), '|') !=
                        COMPOSITION_BARS)
                    return Problem();
            }
        }
    }
    return std::string();
}

// A line of [Editor Specifics] reads back as the same line when it holds no line
// end and, trimmed, is neither empty, a comment nor a section head.
bool IsEditorSpecificsLine(std::string_view strLine)
{
    if (strLine.find_first_of(std::string_view("\0\r\n", 3)) != std::string_view::npos)
        return false;
    while (!strLine.empty() && IsSpaceChar(strLine.front()))
        strLine.remove_prefix(1);
    while (!strLine.empty() && IsSpaceChar(strLine.back()))
        strLine.remove_suffix(1);
    if (strLine.empty() || strLine.front() == ';')
        return false;
    return strLine.size() < 2 || strLine.front() != '[' || strLine.back() != ']';
}

std::string CheckEditorSpecifics(const CScaleDataset& Dataset)
{
    for (const std::string& strLine : Dataset.m_lstEditorSpecifics)
    {
        if (!IsEditorSpecificsLine(strLine))
            return std::string("Editor Specifics") + NOT_WRITTEN;
    }
    return std::string();
}

std::string CheckChannels(const CScaleDataset& Dataset)
{
    for (const CChannelRange& Range : Dataset.m_lstChannelRanges)
    {
        if (Range.m_nFirst < 1 || Range.m_nFirst > Range.m_nLast ||
            Range.m_nLast > MAX_MIDI_CHANNEL)
            return std::string("MIDI channel assignment") + NOT_WRITTEN;
    }
    return std::string();
}

// Replays what a reader computes from the InitEqual line, with the base
// frequency as Plan.strBaseFreq gives it back, and the formulas; keeps the
// formula texts in Plan. Gives the problem that stops writing, or nothing.
std::string ReplayFunctionalTuning(const CScaleDataset& Dataset, CWritePlan& Plan)
{
    double dBaseFreq = 0.0;
    int nPos = 0;
    if (!ScanFloat(Plan.strBaseFreq, nPos, dBaseFreq) ||
        static_cast<std::size_t>(nPos) != Plan.strBaseFreq.size())
        return std::string("Base frequency") + NOT_WRITTEN;
    std::vector<double> vdFreq;
    FillEqualTemperament(vdFreq, Dataset.m_nBaseNote, dBaseFreq);
    Plan.strFormulaTexts.clear();
    Plan.vFormulaLines.clear();
    Plan.vFormulaLines.reserve(Dataset.m_lstFormulas.size());
    for (const CTuningFormula& Formula : Dataset.m_lstFormulas)
    {
        const std::size_t nBegin = Plan.strFormulaTexts.size();
        Formula.AppendText(Plan.strFormulaTexts);
        if (Plan.strFormulaTexts.size() == nBegin)
            continue; // The identity formula changes nothing and gets no line.
        if (!Formula.IsWritable())
            return NoteError("Formula for note ", Formula.m_nNote);
        Formula.ApplyTo(vdFreq);
        Plan.vFormulaLines.emplace_back(Formula.m_nNote, Plan.strFormulaTexts.size());
    }
    for (int n = 0; n < NOTE_COUNT; ++n)
    {
        if (!IsPlayableFrequency(vdFreq[static_cast<std::size_t>(n)]))
            return NoteError("Frequency of note ", n);
    }
    return std::string();
}

// The base frequency is written with 10 significant digits, as every key value
// is. When the formulas replayed from that rounded base would lose a note (a
// difference of two notes that rounding makes zero or negative, a base that
// rounds beyond the largest double), it is written with 17 digits, which give
// back the very same double and so the same notes.
std::string PlanFunctionalTuning(const CScaleDataset& Dataset, CWritePlan& Plan)
{
    if (!std::isfinite(Dataset.m_dBaseFreq))
        return std::string("Base frequency") + NOT_WRITTEN;
    Plan.strBaseFreq = FormatGeneral10(Dataset.m_dBaseFreq);
    if (!ReplayFunctionalTuning(Dataset, Plan).empty())
        Plan.strBaseFreq = FloatToString(Dataset.m_dBaseFreq);
    return ReplayFunctionalTuning(Dataset, Plan);
}

// bDeciding: no newer section is written, so this is the one a reader takes.
std::string PlanExactTuning(const CScaleDataset& Dataset, bool bDeciding, CWritePlan& Plan)
{
    Plan.dExactBaseFreq = ExactTuningReference(Dataset);
    double dBaseReadBack = 0.0;
    ReadBackGeneral10(Plan.dExactBaseFreq, dBaseReadBack);
    for (int i = 0; i < NOTE_COUNT; ++i)
    {
        const int nScaleNote = Dataset.MapKeyboardNote(i);
        const std::optional<double> optFreq = KeyFrequency(Dataset, i);
        if (!optFreq) // a key that plays nothing cannot be written
            return NoteError("Frequency of note ", nScaleNote);
        const double dCents = FreqToCents(*optFreq, Plan.dExactBaseFreq);
        if (!IsWritableCents(dCents))
            return NoteError("Frequency of note ", nScaleNote);
        double dCentsReadBack = 0.0;
        if (bDeciding && (!ReadBackGeneral10(WrittenFloat(dCents), dCentsReadBack) ||
                          !IsPlayableFrequency(CentsToFreq(dCentsReadBack, dBaseReadBack))))
            return NoteError("Frequency of note ", nScaleNote);
        Plan.adExactCents[static_cast<std::size_t>(i)] = dCents;
    }
    return std::string();
}

std::string PlanTuning(const CScaleDataset& Dataset, bool bDeciding, CWritePlan& Plan)
{
    for (int i = 0; i < NOTE_COUNT; ++i)
    {
        const int nScaleNote = Dataset.MapKeyboardNote(i);
        const std::optional<double> optFreq = KeyFrequency(Dataset, i);
        if (!optFreq) // a key that plays nothing cannot be written
            return NoteError("Frequency of note ", nScaleNote);
        const double dCents = FreqToCents(*optFreq, NOTE0_FREQ);
        // A value exactly halfway goes to the larger whole cent.
        const double dRounded = std::floor(dCents + 0.5);
        if (!std::isfinite(dRounded) || dRounded < INT32_MIN || dRounded > INT32_MAX)
            return NoteError("Frequency of note ", nScaleNote);
        if (bDeciding && !IsPlayableFrequency(CentsToFreq(dRounded, NOTE0_FREQ)))
            return NoteError("Frequency of note ", nScaleNote);
        Plan.anTuningCents[static_cast<std::size_t>(i)] = static_cast<long long>(dRounded);
    }
    return std::string();
}

std::string PlanWrite(const CScaleDataset& Dataset, const CVersions& Versions, CWritePlan& Plan)
{
    std::string strProblem = CheckFrequencies(Dataset);
    if (strProblem.empty() && Versions.Declared())
        strProblem = CheckInfo(Dataset);
    if (strProblem.empty() && Versions.bV2)
        strProblem = CheckChannels(Dataset);
    if (strProblem.empty() && Versions.bV2)
        strProblem = CheckEditorSpecifics(Dataset);
    if (strProblem.empty() && Versions.bV2)
        strProblem = PlanFunctionalTuning(Dataset, Plan);
    if (strProblem.empty() && Versions.bV1)
        strProblem = PlanExactTuning(Dataset, !Versions.bV2, Plan);
    if (strProblem.empty() && Versions.bV0)
        strProblem = PlanTuning(Dataset, !Versions.bV1 && !Versions.bV2, Plan);
    return strProblem;
}

// The blocks of the text, in the order they are written.

void AppendHeader(std::string& strOut, bool bV2)
{
    AppendLine(strOut, ";");
    AppendLine(strOut, "; This is an Orvelia tuning map file V2.00");
    if (!bV2)
        AppendLine(strOut, "; written in V1.00 compatibility mode");
    AppendLine(strOut, ";");
    AppendLine(strOut, CREDIT_COMMENT);
    AppendLine(strOut, ";");
    AppendLine(strOut, SPECS_ANNOUNCE_COMMENT);
    AppendLine(strOut, SPECS_ADDRESS_COMMENT);
    AppendLine(strOut, ";");
    AppendBlockEnd(strOut);
}

void AppendFormatDeclaration(std::string& strOut)
{
    AppendComments(strOut, {";", "; Begin of tuning file and format declaration", ";"});
    AppendSection(strOut, SECTION_SCALE_BEGIN);
    AppendStringKey(strOut, KEY_FORMAT, FORMAT_TAG, -1);
    AppendIntegerKey(strOut, KEY_FORMAT_VERSION, WRITTEN_FORMAT_VERSION, -1);
    AppendStringKey(strOut, KEY_FORMAT_SPECS, FORMAT_SPECS_ADDRESS, -1);
    AppendBlockEnd(strOut);
}

void AppendAssignment(std::string& strOut, const CScaleDataset& Dataset)
{
    if (Dataset.m_lstChannelRanges.empty())
        return;
    AppendComments(strOut, {";", "; Assignment of scale dataset",
                            "; Note: This might be ignored, if this is not part of a MSF-File!",
                            "; See the documentation of the software you use for details.", ";"});
    AppendSection(strOut, SECTION_ASSIGNMENT);
    AppendStringKey(strOut, KEY_MIDI_CHANNEL, Dataset.GetChannelAssignmentText(), -1);
    AppendBlockEnd(strOut);
}

void AppendInfo(std::string& strOut, const CScaleDataset& Dataset)
{
    AppendComments(strOut, {";", "; Scale informations", ";"});
    AppendSection(strOut, SECTION_INFO);
    for (const CDescriptiveField& Field : DESCRIPTIVE_FIELDS)
    {
        if (Field.IsList())
            AppendStringListKey(strOut, Field.m_nKey, Dataset.*Field.m_plstTexts);
        else
            AppendStringKey(strOut, Field.m_nKey, Dataset.*Field.m_pstrText, -1);
    }
    AppendBlockEnd(strOut);
}

// The lines as they were read or given, all in one section; no section at all
// when there are none.
void AppendEditorSpecifics(std::string& strOut, const CScaleDataset& Dataset)
{
    if (Dataset.m_lstEditorSpecifics.empty())
        return;
    AppendComments(strOut, {";", "; Editor specifics", ";"});
    AppendSection(strOut, SECTION_EDITOR_SPECIFICS);
    for (const std::string& strLine : Dataset.m_lstEditorSpecifics)
    {
        strOut += strLine;
        strOut += '\n';
    }
    AppendBlockEnd(strOut);
}

void AppendFunctionalTuning(std::string& strOut, const CScaleDataset& Dataset,
                            const CWritePlan& Plan)
{
    AppendComments(strOut, {";", "; Version 2:", "; Functional tunings", ";"});
    AppendSection(strOut, SECTION_FUNCTIONAL_TUNING);
    AppendKeyStart(strOut, KEY_INIT_EQUAL, -1);
    strOut += '(';
    AppendInteger(strOut, Dataset.m_nBaseNote);
    strOut += ", ";
    strOut += Plan.strBaseFreq;
    strOut += ")\n";
    const std::string_view strTexts = Plan.strFormulaTexts;
    std::size_t nBegin = 0;
    for (const auto& [nNote, nEnd] : Plan.vFormulaLines)
    {
        AppendStringKey(strOut, KEY_NOTE, strTexts.substr(nBegin, nEnd - nBegin), nNote);
        nBegin = nEnd;
    }
    AppendBlockEnd(strOut);
}

void AppendExactTuning(std::string& strOut, const CWritePlan& Plan)
{
    AppendComments(strOut,
                   {";", "; Version 1:", "; Orvelia-specific section with exact tunings", ";"});
    AppendSection(strOut, SECTION_EXACT_TUNING);
    AppendFloatKey(strOut, KEY_BASE_FREQ, Plan.dExactBaseFreq, -1);
    for (int i = 0; i < NOTE_COUNT; ++i)
        AppendFloatKey(strOut, KEY_NOTE, Plan.adExactCents[static_cast<std::size_t>(i)], i);
    AppendBlockEnd(strOut);
}

void AppendTuning(std::string& strOut, const CWritePlan& Plan)
{
    AppendComments(strOut, {";", "; Version 0:", "; VAZ-section with quantized tunings", ";"});
    AppendSection(strOut, SECTION_TUNING);
    for (int i = 0; i < NOTE_COUNT; ++i)
        AppendIntegerKey(strOut, KEY_NOTE, Plan.anTuningCents[static_cast<std::size_t>(i)], i);
    AppendBlockEnd(strOut);
}

// Only the entries that differ from the identity, and nothing at all for an
// identity map.
void AppendMapping(std::string& strOut, const CScaleDataset& Dataset)
{
    const int nLoopSize = Dataset.m_nLoopSize;
    const std::vector<int>& vnKeyMap = Dataset.m_vnKeyMap;
    const int nMapped = nLoopSize >= 1 && nLoopSize < NOTE_COUNT ? nLoopSize : NOTE_COUNT;
    bool bMapped = false;
    for (int i = 0; i < nMapped && !bMapped; ++i)
        bMapped = vnKeyMap[static_cast<std::size_t>(i)] != i;
    if (!bMapped)
        return;
    AppendComments(strOut,
                   {";", "; Keyboard mapping: Keyboard note number -> scale note number", ";"});
    AppendSection(strOut, SECTION_MAPPING);
    AppendIntegerKey(strOut, KEY_LOOP_SIZE, nLoopSize, -1);
    for (int i = 0; i < nMapped; ++i)
    {
        const int nEntry = vnKeyMap[static_cast<std::size_t>(i)];
        if (nEntry != i)
            AppendIntegerKey(strOut, KEY_KEYBOARD, nEntry, i);
    }
    AppendBlockEnd(strOut);
}

void AppendMappingNoteOfVersion1(std::string& strOut)
{
    AppendComments(strOut,
                   {";", "; In V1.00 compatibility mode, there is no explicit keyboard mapping",
                    "; The order of frequencies above includes keyboard mapping settings.", ";"});
    AppendBlockEnd(strOut);
}

void AppendEnd(std::string& strOut)
{
    AppendComments(strOut, {";", "; End of tuning file", ";"});
    AppendSection(strOut, SECTION_SCALE_END);
    AppendBlockEnd(strOut);
}

// The whole text of a dataset whose plan succeeded, newest generation first.
void AppendDataset(std::string& strOut, const CScaleDataset& Dataset, const CVersions& Versions,
                   const CWritePlan& Plan)
{
    if (Versions.Declared())
    {
        AppendHeader(strOut, Versions.bV2);
        AppendFormatDeclaration(strOut);
    }
    if (Versions.bV2)
        AppendAssignment(strOut, Dataset);
    if (Versions.Declared())
        AppendInfo(strOut, Dataset);
    if (Versions.bV2)
        AppendEditorSpecifics(strOut, Dataset);
    if (Versions.bV2)
        AppendFunctionalTuning(strOut, Dataset, Plan);
    if (Versions.bV1)
        AppendExactTuning(strOut, Plan);
    if (Versions.bV0)
        AppendTuning(strOut, Plan);
    if (Versions.bV2)
        AppendMapping(strOut, Dataset);
    else if (Versions.bV1)
        AppendMappingNoteOfVersion1(strOut);
    if (Versions.Declared())
        AppendEnd(strOut);
}
} // namespace

bool WriteToStream(CScaleDataset& Dataset, std::ostream& Stream, int nLowVersion, int nHighVersion)
{
    nLowVersion = std::max(nLowVersion, FORMAT_VERSION_0);
    nHighVersion = std::min(nHighVersion, FORMAT_VERSION_2);
    if (nHighVersion < nLowVersion)
        return Dataset.m_Error.SetError(VERSION_SETTINGS_ERROR);
    const auto InRange = [&](int nVersion)
    { return nLowVersion <= nVersion && nVersion <= nHighVersion; };
    const CVersions Versions{InRange(FORMAT_VERSION_0), InRange(FORMAT_VERSION_1),
                             InRange(FORMAT_VERSION_2)};
    if (!Versions.bV0 && !Versions.Declared())
        return Dataset.m_Error.SetError();

    CWritePlan Plan;
    const std::string strProblem = PlanWrite(Dataset, Versions, Plan);
    if (!strProblem.empty())
        return Dataset.m_Error.SetError(strProblem);

    // The whole dataset is built in memory and handed to the stream at once.
    std::string strOut;
    strOut.reserve(16384 + 16 * Plan.vFormulaLines.size() + 2 * Plan.strFormulaTexts.size());
    AppendDataset(strOut, Dataset, Versions, Plan);
    if (Versions.Declared())
        Stream.precision(10); // As the format's number form has it; kept on the stream.
    WriteText(Stream, strOut);
    Stream.flush();
    // A full disk or a stream that was never opened is a failure, not a success.
    if (Stream.fail())
        return Dataset.m_Error.SetError(ERROR_WRITING_FILE);
    return Dataset.m_Error.SetError();
}

bool WriteToFile(CScaleDataset& Dataset, const std::string& strPath, int nLowVersion,
                 int nHighVersion)
{
    return SaveFileSafely(
        strPath,
        [&](std::ostream& Stream)
        { return WriteToStream(Dataset, Stream, nLowVersion, nHighVersion); },
        Dataset.m_Error);
}

void WriteSection(std::ostream& Stream, int nSection)
{
    std::string strLine;
    AppendSection(strLine, nSection);
    WriteText(Stream, strLine);
}

void WriteStringKey(std::ostream& Stream, int nKey, const std::string& strText, int nNote)
{
    std::string strLine;
    AppendStringKey(strLine, nKey, strText, nNote);
    WriteText(Stream, strLine);
}

void WriteStringListKey(std::ostream& Stream, int nKey, const std::list<std::string>& lstTexts)
{
    std::string strLines;
    AppendStringListKey(strLines, nKey, lstTexts);
    WriteText(Stream, strLines);
}

void WriteFloatKey(std::ostream& Stream, int nKey, double dValue, int nNote)
{
    std::string strLine;
    AppendFloatKey(strLine, nKey, dValue, nNote);
    WriteText(Stream, strLine);
}

void WriteIntegerKey(std::ostream& Stream, int nKey, long long nValue, int nNote)
{
    std::string strLine;
    AppendIntegerKey(strLine, nKey, nValue, nNote);
    WriteText(Stream, strLine);
}

std::string MakeSectionHead(const std::string& strName)
{
    return "[" + strName + "]";
}

std::string QuoteString(const std::string& strText)
{
    std::string strQuoted;
    AppendQuoted(strQuoted, strText);
    return strQuoted;
}
} // namespace quenbar
