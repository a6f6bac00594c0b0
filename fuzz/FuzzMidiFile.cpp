// Reads arbitrary bytes as a Standard MIDI File and checks the reader's
// promises: a refusal reads "Byte N: text" with N inside the input (or at its
// end) and leaves no tracks; a file that is read is written back and read
// again to the very same format, division, events, ticks and track ends, and
// the merged track holds every event in time order.

#include <string>

#include "FuzzTarget.h"
#include "midifile/MidiFileReader.h"
#include "midifile/MidiFileWriter.h"

using namespace quenbar::midifile;
using namespace quenbar::fuzz;

namespace
{
void CheckRefusal(const CMidiFileRead& Read, std::size_t nSize)
{
    const std::string& strError = Read.m_strError;
    CheckProperty(strError.compare(0, 5, "Byte ") == 0, "a refusal names its byte: " + strError);
    std::size_t nOffset = 0;
    std::size_t i = 5;
    for (; i < strError.size() && strError[i] >= '0' && strError[i] <= '9' && i < 20; ++i)
        nOffset = nOffset * 10 + static_cast<std::size_t>(strError[i] - '0');
    CheckProperty(i > 5 && strError.compare(i, 2, ": ") == 0 && i + 2 < strError.size(),
                  "a refusal reads \"Byte N: text\": " + strError);
    CheckProperty(nOffset <= nSize, "the byte of a refusal lies in the file: " + strError);
    CheckProperty(Read.m_File.m_lstTracks.empty(), "a refused file leaves no tracks");
}

bool SameTrack(const CMidiTrack& A, const CMidiTrack& B)
{
    if (A.m_lstEvents.size() != B.m_lstEvents.size() || A.m_nEndTick != B.m_nEndTick)
        return false;
    for (std::size_t i = 0; i < A.m_lstEvents.size(); ++i)
    {
        const CMidiEvent& EventA = A.m_lstEvents[i];
        const CMidiEvent& EventB = B.m_lstEvents[i];
        const auto BytesA = A.Bytes(EventA);
        const auto BytesB = B.Bytes(EventB);
        if (EventA.m_nTick != EventB.m_nTick || EventA.m_eKind != EventB.m_eKind ||
            EventA.m_nMetaType != EventB.m_nMetaType ||
            !std::equal(BytesA.begin(), BytesA.end(), BytesB.begin(), BytesB.end()))
            return false;
    }
    return true;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* pData, std::size_t nSize)
{
    const CMidiFileRead Read = ReadMidiFile(std::span<const std::uint8_t>(pData, nSize));
    if (!Read.m_bOk)
    {
        CheckRefusal(Read, nSize);
        return 0;
    }
    const CMidiFile& File = Read.m_File;
    std::size_t nEvents = 0;
    for (const CMidiTrack& Track : File.m_lstTracks)
    {
        nEvents += Track.m_lstEvents.size();
        for (std::size_t i = 1; i < Track.m_lstEvents.size(); ++i)
            CheckProperty(Track.m_lstEvents[i - 1].m_nTick <= Track.m_lstEvents[i].m_nTick,
                          "events of a track come in time order");
    }
    // Every event takes at least two bytes of the file: memory in proportion.
    CheckProperty(2 * nEvents <= nSize, "no more events than the bytes hold");

    std::vector<std::uint8_t> Bytes;
    std::string strError;
    CheckProperty(WriteMidiFile(File, Bytes, strError), "a file read is written: " + strError);
    const CMidiFileRead Again = ReadMidiFile(Bytes);
    CheckProperty(Again.m_bOk, "a written file reads back: " + Again.m_strError);
    CheckProperty(Again.m_File.m_nFormat == File.m_nFormat &&
                      Again.m_File.m_nDivision == File.m_nDivision &&
                      Again.m_File.m_lstTracks.size() == File.m_lstTracks.size(),
                  "a written file keeps its format, division and tracks");
    for (std::size_t t = 0; t < File.m_lstTracks.size(); ++t)
        CheckProperty(SameTrack(File.m_lstTracks[t], Again.m_File.m_lstTracks[t]),
                      "a written track reads back event for event");

    const CMidiTrack Merged = MergedTrack(File);
    CheckProperty(Merged.m_lstEvents.size() == nEvents, "the merged track holds every event");
    for (std::size_t i = 1; i < Merged.m_lstEvents.size(); ++i)
        CheckProperty(Merged.m_lstEvents[i - 1].m_nTick <= Merged.m_lstEvents[i].m_nTick,
                      "the merged track comes in time order");
    return 0;
}
