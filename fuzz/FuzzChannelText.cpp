// Channel-assignment texts: what SetChannelAssignment accepts is a list of
// valid ranges whose text reads back to the same list; what it refuses carries
// the channel message.

#include <string>

#include "FuzzTarget.h"
#include "scale/CChannelRange.h"
#include "scale/CScaleDataset.h"

using namespace quenbar;
using namespace quenbar::fuzz;

namespace
{
// The exact text that a refused assignment must leave as the dataset's error; any other wording
// breaks the property.
constexpr char CHANNEL_MESSAGE[] =
    "Error in MIDI channel range: syntax error or values exceed the range 1-65535!";
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* pData, std::size_t nSize)
{
    const std::string strText = InputText(pData, nSize);

    CChannelRange Range;
    // Parse takes the whole input as one range; the checks in this block hold for that single
    // range, before the list form is tried.
    if (Range.Parse(strText))
    {
        CheckProperty(1 <= Range.m_nFirst && Range.m_nFirst <= Range.m_nLast &&
                          Range.m_nLast <= MAX_MIDI_CHANNEL,
                      "an accepted range lies within 1..65535");
        // A fresh range, so nothing of the first parse can carry over into the comparison.
        CChannelRange Again;
        CheckProperty(Again.Parse(Range.ToText()) && Again == Range,
                      "a range reads back from its text: " + Range.ToText());
    }
    else
    {
        CheckProperty(Range.m_nFirst == 0 && Range.m_nLast == 0, "a refused range holds 0 and 0");
    }

    CScaleDataset Dataset;
    // SetChannelAssignment reads the text as a list of ranges; on refusal only the message is
    // checked.
    if (!Dataset.SetChannelAssignment(strText))
    {
        CheckProperty(Dataset.m_Error.GetError() == CHANNEL_MESSAGE,
                      "the channel message: " + Dataset.m_Error.GetError());
        return 0;
    }
    for (const CChannelRange& Accepted : Dataset.m_lstChannelRanges)
    {
        CheckProperty(1 <= Accepted.m_nFirst && Accepted.m_nFirst <= Accepted.m_nLast &&
                          Accepted.m_nLast <= MAX_MIDI_CHANNEL,
                      "every accepted range lies within 1..65535");
    }
    // The written text must read back to equal ranges and then write the same bytes again, so one
    // round makes it a fixed point.
    const std::string strWritten = Dataset.GetChannelAssignmentText();
    CScaleDataset Again;
    CheckProperty(Again.SetChannelAssignment(strWritten),
                  "the written text is accepted: " + strWritten);
    CheckProperty(Again.m_lstChannelRanges == Dataset.m_lstChannelRanges,
                  "the same ranges after their text: " + strWritten);
    CheckProperty(Again.GetChannelAssignmentText() == strWritten, "the same text twice");
    return 0;
}
