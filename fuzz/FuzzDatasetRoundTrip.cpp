// Property: any dataset that the reader accepts can be written with all three
// generations, and read back it is the same dataset: texts, the lines of
// [Editor Specifics], channels, keyboard map and loop size exactly; formulas as
// the same formulas; frequencies exactly as the written InitEqual (base
// frequency with 10 significant digits, or 17 where 10 would lose a note) and
// the formulas (17 digits) recompute them. The older generations in the same
// text, [Exact Tuning] and [Tuning], read back as well, to the precision of
// their cents (10 significant digits, whole cents). The Scala scale and mapping
// exported from it import back to the keys it plays within 1e-6 cents, or name
// the keys they cannot give back.

#include <cmath>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "FuzzCompare.h"
#include "FuzzTarget.h"
#include "scala/CKeyboardMapping.h"
#include "scala/CScalaExport.h"
#include "scala/CScalaScale.h"
#include "scala/ScalaImport.h"
#include "scale/CScaleDataset.h"
#include "scale/TuningMath.h"
#include "text/NumberText.h"
#include "tunfile/CLineReader.h"
#include "tunfile/DatasetFile.h"

using namespace quenbar;
using namespace quenbar::fuzz;

namespace
{
int ReadText(const std::string& strText, CScaleDataset& Dataset)
{
    std::istringstream Stream(strText);
    CLineReader Reader;
    return ReadFromStream(Dataset, Stream, Reader);
}

/// The text minus one section: its head and every line up to the next head.
std::string DropSection(const std::string& strText, const std::string& strHead)
{
    std::istringstream Stream(strText);
    std::string strResult;
    std::string strLine;
    bool bDropping = false;
    while (std::getline(Stream, strLine))
    {
        if (!strLine.empty() && strLine.front() == '[')
            bDropping = strLine == strHead;
        if (!bDropping)
            strResult += strLine + "\n";
    }
    return strResult;
}

/// Where the key line strKey (from its line feed) stands in section strHead of
/// a written text: the lines of [Editor Specifics] before it may look alike.
std::size_t FindInSection(const std::string& strText, const std::string& strHead,
                          const std::string& strKey)
{
    const std::size_t nHead = strText.find("\n" + strHead + "\n");
    if (nHead == std::string::npos)
        return std::string::npos;
    return strText.find(strKey, nHead + 1);
}

/// The base frequency as the InitEqual line of a written text gives it.
bool WrittenBaseFrequency(const std::string& strText, int& nBaseNote, double& dBaseFreq)
{
    const std::string strKey = "\nInitEqual = (";
    const std::size_t nAt = FindInSection(strText, "[Functional Tuning]", strKey);
    if (nAt == std::string::npos)
        return false;
    const std::size_t nEnd = strText.find('\n', nAt + 1);
    const std::string strLine = strText.substr(nAt + strKey.size(), nEnd - nAt - strKey.size());
    int nPos = 0;
    if (!ScanInteger(strLine, nPos, nBaseNote) || strLine.compare(nPos, 2, ", ") != 0)
        return false;
    nPos += 2;
    return ScanFloat(strLine, nPos, dBaseFreq) && strLine.substr(nPos) == ")";
}

/// The number of the BaseFreq line of [Exact Tuning] in a written text.
bool WrittenExactBase(const std::string& strText, double& dBaseFreq)
{
    const std::string strKey = "\nBaseFreq = ";
    const std::size_t nAt = FindInSection(strText, "[Exact Tuning]", strKey);
    if (nAt == std::string::npos)
        return false;
    const std::size_t nEnd = strText.find('\n', nAt + 1);
    const std::string strValue = strText.substr(nAt + strKey.size(), nEnd - nAt - strKey.size());
    int nPos = 0;
    return ScanFloat(strValue, nPos, dBaseFreq) &&
           static_cast<std::size_t>(nPos) == strValue.size();
}

void CheckSameTexts(const CScaleDataset& A, const CScaleDataset& B)
{
    CheckProperty(A.m_strName == B.m_strName, "Name");
    CheckProperty(A.m_strID == B.m_strID, "ID");
    CheckProperty(A.m_strFilename == B.m_strFilename, "Filename");
    CheckProperty(A.m_strAuthor == B.m_strAuthor, "Author");
    CheckProperty(A.m_strLocation == B.m_strLocation, "Location");
    CheckProperty(A.m_strContact == B.m_strContact, "Contact");
    CheckProperty(A.m_strDate == B.m_strDate, "Date");
    CheckProperty(A.m_strEditor == B.m_strEditor, "Editor");
    CheckProperty(A.m_strEditorSpecs == B.m_strEditorSpecs, "EditorSpecs");
    CheckProperty(A.m_strDescription == B.m_strDescription, "Description");
    CheckProperty(A.m_lstKeyword == B.m_lstKeyword, "Keyword");
    CheckProperty(A.m_strHistory == B.m_strHistory, "History");
    CheckProperty(A.m_strGeography == B.m_strGeography, "Geography");
    CheckProperty(A.m_strInstrument == B.m_strInstrument, "Instrument");
    CheckProperty(A.m_lstComposition == B.m_lstComposition, "Composition");
    CheckProperty(A.m_strComments == B.m_strComments, "Comments");
    CheckProperty(A.m_lstEditorSpecifics == B.m_lstEditorSpecifics,
                  "the lines of [Editor Specifics], byte for byte");
    CheckProperty(A.m_lstChannelRanges == B.m_lstChannelRanges, "MIDI channels");
}

/// The map as it is written: [Mapping] carries the loop size and the entries
/// below it when one of them differs from its index, and nothing otherwise.
void CheckSameKeyboardMap(const CScaleDataset& A, const CScaleDataset& B)
{
    const int nUsed = A.m_nLoopSize >= 1 && A.m_nLoopSize <= 127 ? A.m_nLoopSize : NOTE_COUNT;
    bool bIdentity = true;
    for (int i = 0; i < nUsed; ++i)
        bIdentity = bIdentity && A.m_vnKeyMap[static_cast<std::size_t>(i)] == i;
    if (bIdentity)
    {
        CheckProperty(B.m_nLoopSize == 0, "no loop size without a mapping");
        for (int i = 0; i < NOTE_COUNT; ++i)
            CheckProperty(B.m_vnKeyMap[static_cast<std::size_t>(i)] == i, "identity map");
        return;
    }
    CheckProperty(A.m_nLoopSize == B.m_nLoopSize, "the same loop size");
    for (int i = 0; i < nUsed; ++i)
    {
        CheckProperty(A.m_vnKeyMap[static_cast<std::size_t>(i)] ==
                          B.m_vnKeyMap[static_cast<std::size_t>(i)],
                      "the same keyboard map entry " + std::to_string(i));
    }
    for (int i = 0; i < NOTE_COUNT; ++i)
        CheckProperty(A.MapKeyboardNote(i) == B.MapKeyboardNote(i), "the same keyboard mapping");
}

/// The frequencies of an older generation: keyboard note i sounds at the
/// frequency of scale note MapKeyboardNote(i), to within what the cents text
/// keeps. dReference is the frequency that the written cents are relative to.
void CheckOlderGeneration(const CScaleDataset& Original, const std::string& strText,
                          const char* pszGeneration, double dReference, bool bWholeCents)
{
    CScaleDataset Older;
    const int nResult = ReadText(strText, Older);
    CheckProperty(nResult == 1, std::string(pszGeneration) + " reads back: " +
                                    Older.m_Error.GetError() + "\n" + Excerpt(strText, 4000));
    for (int i = 0; i < NOTE_COUNT; ++i)
    {
        const double dWanted =
            Original.m_vdFreq[static_cast<std::size_t>(Original.MapKeyboardNote(i))];
        const double dRead = Older.m_vdFreq[static_cast<std::size_t>(i)];
        // Whole cents are off by half a cent at most; ten significant digits
        // by 5e-10 of the value, and the written BaseFreq by 5e-10 of itself
        // (under 1e-6 cents). A cents value below 1e-8 is written as 0.
        const double dCents = std::fabs(FreqToCents(dWanted, dReference));
        const double dBoundCents = (bWholeCents ? 0.5 : 0.0) + 2e-6 + 1e-9 * dCents;
        const double dOffCents = std::fabs(FreqToCents(dRead, dWanted));
        CheckProperty(dOffCents <= dBoundCents, std::string(pszGeneration) + ": keyboard note " +
                                                    std::to_string(i) + " off by " +
                                                    std::to_string(dOffCents) + " cents");
    }
}
/// The Scala scale and mapping of a dataset import back to the frequencies its
/// keys play, within the export's tolerance; a key that does not is named.
void CheckScalaExport(const CScaleDataset& Dataset)
{
    CScalaExport Export;
    CheckProperty(Export.Build(Dataset, "fuzz"),
                  "a dataset that reads is exported: " + Export.m_Error.GetError());
    CScalaScale Scale;
    CKeyboardMapping Mapping;
    CheckProperty(Scale.ReadFromText(Export.m_strScaleText) == 1,
                  "the exported scale reads: " + Scale.m_Error.GetError() + "\n" +
                      Excerpt(Export.m_strScaleText));
    CheckProperty(Mapping.ReadFromText(Export.m_strMappingText) == 1,
                  "the exported mapping reads: " + Mapping.m_Error.GetError());
    CheckProperty(Scale.GetNoteCount() == Export.m_nDegrees &&
                      (Export.m_nPeriod == 0 || Export.m_nPeriod == Export.m_nDegrees),
                  "as many degrees as the period");
    CScaleDataset Imported;
    const std::vector<double> vdPlayed = CScalaExport::PlayedFrequencies(Dataset);
    if (!BuildScalaDataset(Scale, Mapping, "", Imported))
    {
        CheckProperty(Export.m_vnLostKeys.size() == vdPlayed.size(),
                      "a pair that does not import names every key");
        return;
    }
    std::size_t nNamed = 0;
    for (int nKey = 0; nKey < NOTE_COUNT; ++nKey)
    {
        const std::size_t i = static_cast<std::size_t>(nKey);
        const bool bNamed =
            nNamed < Export.m_vnLostKeys.size() && Export.m_vnLostKeys[nNamed] == nKey;
        if (bNamed)
            ++nNamed;
        const double dOff = std::fabs(FreqToCents(Imported.m_vdFreq[i], vdPlayed[i]));
        CheckProperty(bNamed == !(dOff <= EXPORT_TOLERANCE_CENTS),
                      "Scala export: key " + std::to_string(nKey) + " off by " +
                          std::to_string(dOff) + " cents, named " + (bNamed ? "yes" : "no"));
    }
    CheckProperty(nNamed == Export.m_vnLostKeys.size(), "lost keys in order, each once");
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* pData, std::size_t nSize)
{
    CScaleDataset First;
    if (ReadText(InputText(pData, nSize), First) != 1)
        return 0;

    // Whatever reads also writes: a file the editor opens can always be saved.
    std::ostringstream Out;
    CheckProperty(WriteToStream(First, Out, 0, 200),
                  "a dataset that reads is written: " + First.m_Error.GetError());
    const std::string strWritten = Out.str();

    CScaleDataset Second;
    CheckProperty(ReadText(strWritten, Second) == 1,
                  "the written text reads back: " + Second.m_Error.GetError() + "\n" +
                      Excerpt(strWritten, 4000));
    CheckSameTexts(First, Second);
    CheckSameKeyboardMap(First, Second);

    // The grid: the base note exactly, the base frequency as written.
    int nWrittenNote = 0;
    double dWrittenFreq = 0.0;
    CheckProperty(WrittenBaseFrequency(strWritten, nWrittenNote, dWrittenFreq),
                  "an InitEqual line with a note and a number");
    CheckProperty(nWrittenNote == First.m_nBaseNote && Second.m_nBaseNote == First.m_nBaseNote,
                  "the same base note");
    CheckProperty(Second.m_dBaseFreq == dWrittenFreq, "the base frequency of the InitEqual line");
    CheckProperty(std::fabs(dWrittenFreq - First.m_dBaseFreq) <=
                      1e-9 * std::fabs(First.m_dBaseFreq),
                  "the base frequency to 10 significant digits or more");

    // The formulas, and the frequencies they give from the written grid.
    CheckProperty(SameFormulaLists(WrittenFormulas(First.m_lstFormulas), Second.m_lstFormulas),
                  "the same formulas");
    CScaleDataset Model;
    Model.InitEqualTemperament(First.m_nBaseNote, dWrittenFreq);
    for (const CTuningFormula& Formula : WrittenFormulas(First.m_lstFormulas))
        Model.AddFormula(Formula);
    int nIndex = -1;
    CheckProperty(SameFrequencies(Model.m_vdFreq, Second.m_vdFreq, nIndex),
                  "the frequencies that the written grid and formulas give, note " +
                      std::to_string(nIndex));
    if (dWrittenFreq == First.m_dBaseFreq)
    {
        CheckProperty(SameFrequencies(First.m_vdFreq, Second.m_vdFreq, nIndex),
                      "the same frequencies, note " + std::to_string(nIndex));
    }

    // From then on the text is a fixed point.
    std::ostringstream SecondOut;
    CheckProperty(WriteToStream(Second, SecondOut, 0, 200), "the dataset read back writes");
    CScaleDataset Third;
    CheckProperty(ReadText(SecondOut.str(), Third) == 1, "the second text reads back");
    std::ostringstream ThirdOut;
    CheckProperty(WriteToStream(Third, ThirdOut, 0, 200), "the third dataset writes");
    CheckProperty(ThirdOut.str() == SecondOut.str(), "writing is a fixed point after one round");

    // Every range of versions writes a text that reads back, or refuses with a message.
    for (const auto& [nLow, nHigh] :
         {std::pair{0, 0}, {0, 100}, {100, 100}, {100, 200}, {200, 200}})
    {
        std::ostringstream RangeOut;
        if (!WriteToStream(First, RangeOut, nLow, nHigh))
        {
            CheckProperty(!First.m_Error.GetError().empty(), "a refused range has a message");
            continue;
        }
        CScaleDataset Range;
        CheckProperty(ReadText(RangeOut.str(), Range) == 1,
                      "the text of versions " + std::to_string(nLow) + " to " +
                          std::to_string(nHigh) + " reads back: " + Range.m_Error.GetError());
    }

    // What older software reads from the same text. [Exact Tuning] is relative
    // to its BaseFreq: note 0 of the equal-tempered grid, or the reference of
    // [Tuning] where that grid lies below what the key holds or is no frequency.
    const double dNote0 =
        std::pow(2.0, -static_cast<double>(First.m_nBaseNote) * TWELFTH) * First.m_dBaseFreq;
    double dExactBase = 0.0;
    CheckProperty(WrittenExactBase(strWritten, dExactBase), "a BaseFreq line with a number");
    CheckProperty(std::fabs(dExactBase - dNote0) <= 1e-9 * std::fabs(dNote0) ||
                      std::fabs(dExactBase - NOTE0_FREQ) <= 1e-9 * NOTE0_FREQ,
                  "BaseFreq is note 0 of the grid or the reference of [Tuning]");
    CheckProperty(dExactBase > 0.0, "a BaseFreq that is a frequency");
    const std::string strExact = DropSection(strWritten, "[Functional Tuning]");
    CheckOlderGeneration(First, strExact, "[Exact Tuning]", dExactBase, false);
    CheckOlderGeneration(First, DropSection(strExact, "[Exact Tuning]"), "[Tuning]", NOTE0_FREQ,
                         true);

    CheckScalaExport(First);
    return 0;
}
