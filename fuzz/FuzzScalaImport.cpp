// Imports arbitrary bytes as a Scala scale, optionally with a keyboard mapping
// behind a line "!KBM!", and checks the importer's promises: a result of 1 or
// -1 with an error text exactly on failure, "Line N: " within the text, and on
// success 128 finite positive frequencies whose tuning file reads back to the
// very same doubles.

#include <cmath>
#include <sstream>
#include <string>

#include "FuzzCompare.h"
#include "FuzzTarget.h"
#include "scala/CKeyboardMapping.h"
#include "scala/ScalaImport.h"
#include "scale/CScaleDataset.h"
#include "scale/TuningMath.h"
#include "tunfile/CLineReader.h"
#include "tunfile/DatasetFile.h"

using namespace quenbar;
using namespace quenbar::fuzz;

namespace
{
constexpr char MAPPING_MARKER[] = "\n!KBM!\n";

/// Lines of a Scala text: LF, CR and CR LF each end one.
long long CountLines(const std::string& strText)
{
    long long nCount = 1;
    for (std::size_t i = 0; i < strText.size(); ++i)
    {
        if (strText[i] == '\n' ||
            (strText[i] == '\r' && (i + 1 == strText.size() || strText[i + 1] != '\n')))
            ++nCount;
    }
    return nCount;
}

/// Checks the "Line N: " form; returns N, or -1 for a message without a line.
long long LineOf(const std::string& strError)
{
    if (strError.compare(0, 5, "Line ") != 0)
        return -1;
    long long nLine = 0;
    std::size_t i = 5;
    for (; i < strError.size() && strError[i] >= '0' && strError[i] <= '9'; ++i)
        nLine = nLine * 10 + (strError[i] - '0');
    CheckProperty(i > 5 && strError.compare(i, 2, ": ") == 0 && i + 2 < strError.size(),
                  "a line message reads \"Line N: text\": " + strError);
    return nLine;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* pData, std::size_t nSize)
{
    const std::string strInput = InputText(pData, nSize);
    const std::size_t nMarker = strInput.find(MAPPING_MARKER);
    const std::string strScale = strInput.substr(0, nMarker);

    CKeyboardMapping Mapping;
    if (nMarker != std::string::npos)
    {
        const std::string strMapping = strInput.substr(nMarker + sizeof MAPPING_MARKER - 1);
        const int nRead = Mapping.ReadFromText(strMapping);
        CheckProperty(nRead == 1 || nRead == -1, "the mapping reader returns 1 or -1");
        CheckProperty((nRead == 1) == Mapping.m_Error.GetError().empty(),
                      "the mapping's error text is empty exactly on success");
        if (nRead != 1)
        {
            CheckProperty(LineOf(Mapping.m_Error.GetError()) <= CountLines(strMapping),
                          "a mapping error names a line of the text");
            CheckProperty(Mapping.m_nMapSize == 0 && Mapping.m_vnMap.empty() &&
                              Mapping.m_dReferenceFreq == MIDDLE_C_FREQ,
                          "a failed mapping falls back to the default");
        }
    }

    CScaleDataset Dataset;
    const int nResult = ImportScalaText(strScale, Mapping, "fallback", Dataset);
    const std::string strError = Dataset.m_Error.GetError();
    CheckProperty(nResult == 1 || nResult == -1, "the importer returns 1 or -1");
    CheckProperty((nResult == 1) == strError.empty(),
                  "the error text is empty exactly on success: " + strError);
    CheckProperty(Dataset.m_vdFreq.size() == static_cast<std::size_t>(NOTE_COUNT),
                  "128 frequencies");
    if (nResult != 1)
    {
        const long long nLine = LineOf(strError);
        CheckProperty(nLine >= 0, "a scale error names its line: " + strError);
        CheckProperty(nLine <= CountLines(strScale), "the line lies within the text: " + strError);
        return 0;
    }

    CheckProperty(!Dataset.m_strName.empty(), "an imported scale has a name");
    for (double dFreq : Dataset.m_vdFreq)
        CheckProperty(std::isfinite(dFreq) && dFreq > 0.0, "frequencies are finite and positive");
    CheckProperty(Dataset.m_lstFormulas.size() == static_cast<std::size_t>(NOTE_COUNT),
                  "one formula per note");
    CheckProperty(Dataset.m_nBaseNote == 0 && Dataset.m_nLoopSize == 0,
                  "base note 0 and no keyboard loop");

    // Written with all three generations and read back: the same frequencies.
    std::ostringstream Out;
    CheckProperty(WriteToStream(Dataset, Out, 0, 200), "the import can be written");
    std::istringstream In(Out.str());
    CLineReader Reader;
    CScaleDataset ReadBack;
    const int nReadBack = ReadFromStream(ReadBack, In, Reader);
    CheckProperty(nReadBack == 1, "the written import reads back: " + ReadBack.m_Error.GetError());
    int nIndex = -1;
    CheckProperty(SameFrequencies(ReadBack.m_vdFreq, Dataset.m_vdFreq, nIndex),
                  "the written import reads back to the same frequencies, note " +
                      std::to_string(nIndex) + "\n" + Excerpt(strInput));
    CheckProperty(ReadBack.m_strName == Dataset.m_strName, "the name reads back");
    return 0;
}
