// Reads one dataset from arbitrary bytes, as adding a tuning file does, and
// checks the reader's promises about its result, its message and the record.
// The same bytes handed out in small pieces, as a file's buffer hands them out,
// must give the very same dataset.

#include <istream>
#include <sstream>

#include "CTrickleStreamBuf.h"
#include "FuzzCompare.h"
#include "FuzzTarget.h"
#include "scale/CScaleDataset.h"
#include "scale/TuningMath.h"
#include "tunfile/CLineReader.h"
#include "tunfile/DatasetFile.h"

using namespace quenbar;
using namespace quenbar::fuzz;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* pData, std::size_t nSize)
{
    const std::string strInput = InputText(pData, nSize);
    std::istringstream Stream(strInput);
    CLineReader Reader;
    CScaleDataset Dataset;
    const int nResult = ReadFromStream(Dataset, Stream, Reader);

    CheckProperty(nResult == 1 || nResult == 0 || nResult == -1, "the reader returns 1, 0 or -1");
    const std::string strError = Dataset.m_Error.GetError();
    CheckProperty((nResult == 1) == strError.empty(),
                  "the error text is empty exactly when a dataset was read: " + strError);
    CheckProperty(Dataset.m_vdFreq.size() == static_cast<std::size_t>(NOTE_COUNT),
                  "128 frequencies");
    CheckProperty(Dataset.m_vnKeyMap.size() == static_cast<std::size_t>(NOTE_COUNT),
                  "128 keyboard map entries");

    // A line number can only name a line that exists: the end of the stream
    // counts as the terminator of the last line.
    const long long nLine = MessageLineNumber(strError);
    CheckProperty(nLine <= CountLineEnds(strInput),
                  "the message names a line of the input: " + strError);
    if (nResult == 1)
    {
        // Whatever the reader accepts has playable notes.
        for (double dFreq : Dataset.m_vdFreq)
            CheckProperty(dFreq > 0 && dFreq <= 1.7976931348623157e308,
                          "a dataset read has finite positive frequencies");
    }

    CTrickleStreamBuf Pieces(strInput);
    std::istream Trickle(&Pieces);
    CLineReader TrickleReader;
    CScaleDataset TrickleDataset;
    CheckProperty(ReadFromStream(TrickleDataset, Trickle, TrickleReader) == nResult,
                  "the same result from a stream that comes in pieces");
    CheckProperty(SameDataset(TrickleDataset, Dataset),
                  "the same dataset from a stream that comes in pieces: " +
                      TrickleDataset.m_Error.GetError() + " / " + strError);
    return 0;
}
