// Reads a multiple-scale stream through the collection, then writes what was
// read and reads it back: the same number of datasets with the same names,
// texts and channel assignments. The same bytes handed out in small pieces
// give the very same collection.

#include <istream>
#include <iterator>
#include <sstream>

#include "CTrickleStreamBuf.h"
#include "FuzzCompare.h"
#include "FuzzTarget.h"
#include "tunfile/CLineReader.h"
#include "tunfile/CScaleCollection.h"

using namespace quenbar;
using namespace quenbar::fuzz;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* pData, std::size_t nSize)
{
    // The same text feeds both the whole-stream read and the trickled read, so any difference
    // comes from how the bytes arrive.
    const std::string strInput = InputText(pData, nSize);
    std::istringstream Stream(strInput);
    CLineReader Reader;
    CScaleCollection Collection;
    const int nResult = Collection.ReadFromStream(Stream, Reader);
    const std::string strError = Collection.m_Error.GetError();
    const auto nCount = static_cast<int>(Collection.m_lstDatasets.size());

    // The reader's result is the count of datasets appended, 0, or -1; anything below -1 breaks
    // the property.
    CheckProperty(nResult >= -1, "the collection reader returns a count, 0 or -1");
    if (nResult > 0)
    {
        // The collection starts empty, so a positive result must equal its list size.
        CheckProperty(nResult == nCount, "the count is the number of datasets appended");
        CheckProperty(strError.empty(), "no message after success: " + strError);
    }
    else
    {
        CheckProperty(!strError.empty(), "a message after 0 or -1");
        // Only 0 promises an empty list; after -1 the datasets read before the error may remain.
        if (nResult == 0)
            CheckProperty(nCount == 0, "0 appends nothing");
    }
    for (const CScaleDataset& Dataset : Collection.m_lstDatasets)
        CheckProperty(Dataset.m_Error.GetError().empty(), "only complete datasets are appended");

    // CTrickleStreamBuf hands the same bytes out in pieces of 1 to 1000 bytes, so line ends fall
    // on every kind of refill boundary.
    CTrickleStreamBuf Pieces(strInput);
    std::istream Trickle(&Pieces);
    CLineReader TrickleReader;
    CScaleCollection TrickleCollection;
    CheckProperty(TrickleCollection.ReadFromStream(Trickle, TrickleReader) == nResult,
                  "the same count from a stream that comes in pieces");
    CheckProperty(TrickleCollection.m_Error.GetError() == strError &&
                      SameDatasetLists(TrickleCollection.m_lstDatasets, Collection.m_lstDatasets),
                  "the same datasets from a stream that comes in pieces");
    // Line numbers count on through the whole stream, never beyond its end.
    const long long nLine = MessageLineNumber(strError);
    // CountLineEnds counts every CR, LF and NUL, so the message's line may not exceed it; a
    // message without a line gives -1 and always passes.
    CheckProperty(nLine <= CountLineEnds(strInput), "the message names a line of the input");
    if (nCount == 0)
        return 0;

    // Whatever was appended, also before an error, must survive a save.
    std::ostringstream Out;
    // A refused save ends the run, but only after its message is checked.
    if (!Collection.WriteToStream(Out, 0, 200))
    {
        CheckProperty(!Collection.m_Error.GetError().empty(), "a refused save has a message");
        return 0;
    }
    const std::string strWritten = Out.str();
    std::istringstream Back(strWritten);
    CLineReader BackReader;
    CScaleCollection Reread;
    const int nReread = Reread.ReadFromStream(Back, BackReader);
    // CheckProperty aborts on failure, so past this check both lists have nCount entries and
    // itBack stays in range in the loop.
    CheckProperty(nReread == nCount, "the saved collection reads back with as many datasets: " +
                                         Reread.m_Error.GetError() + "\n" + Excerpt(strWritten));

    auto itBack = Reread.m_lstDatasets.begin();
    for (const CScaleDataset& Dataset : Collection.m_lstDatasets)
    {
        CheckProperty(Dataset.m_strName == itBack->m_strName, "the same name after a save");
        CheckProperty(Dataset.m_lstKeyword == itBack->m_lstKeyword,
                      "the same keywords after a save");
        CheckProperty(Dataset.m_lstChannelRanges == itBack->m_lstChannelRanges,
                      "the same channels after a save");
        // Only formulas with a text are written, so the originals are filtered the same way before
        // comparing with what came back.
        CheckProperty(
            SameFormulaLists(WrittenFormulas(Dataset.m_lstFormulas), itBack->m_lstFormulas),
            "the same formulas after a save");
        ++itBack;
    }
    return 0;
}
