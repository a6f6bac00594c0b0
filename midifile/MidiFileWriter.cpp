/*
 * Turns a CMidiFile into Standard MIDI File bytes. WriteMidiFile checks the format and track
 * count, writes the 14-byte MThd header into a local buffer, then has AppendTrack add one MTrk
 * chunk per track. The buffer moves into Bytes only when every track succeeds, so on failure Bytes
 * is untouched and strError names the track. Within a track, each delta time is the gap from the
 * previous written tick. Channel messages use running status, other events carry their length, and
 * an end-of-track event closes the chunk, whose length is filled in afterwards.
 */
#include "midifile/MidiFileWriter.h"

namespace quenbar::midifile
{
namespace
{
// The largest number four bytes of a variable-length number hold.
constexpr std::uint64_t MAX_VARIABLE_LENGTH = 0x0FFFFFFF;

// Splits the value into 7-bit groups from the least significant end, then writes them from the
// most significant end with the high bit set on all but the last. For 200, the groups are 0x48 and
// 0x01, written as 0x81 0x48. Only four groups are kept, so callers keep values at or below
// MAX_VARIABLE_LENGTH.
void AppendVariableLength(std::vector<std::uint8_t>& Bytes, std::uint32_t nValue)
{
    std::uint8_t anGroups[4];
    int nCount = 0;
    do
    {
        anGroups[nCount++] = static_cast<std::uint8_t>(nValue & 0x7F);
        nValue >>= 7;
    } while (nValue != 0 && nCount < 4);
    while (nCount > 1)
        Bytes.push_back(static_cast<std::uint8_t>(anGroups[--nCount] | 0x80));
    Bytes.push_back(anGroups[0]);
}

// The four letters of a chunk's type. Byte by byte: GCC 12 at -O3 takes an
// insert of a short list into a reserved vector for a write out of bounds.
void AppendChunkType(std::vector<std::uint8_t>& Bytes, const char (&szType)[5])
{
    for (int i = 0; i < 4; ++i)
        Bytes.push_back(static_cast<std::uint8_t>(szType[i]));
}

void AppendBigEndian(std::vector<std::uint8_t>& Bytes, std::uint32_t nValue, int nBytes)
{
    for (int i = nBytes - 1; i >= 0; --i)
        Bytes.push_back(static_cast<std::uint8_t>(nValue >> (8 * i)));
}

bool AppendTrack(const CMidiTrack& Track, std::size_t nIndex, std::vector<std::uint8_t>& Bytes,
                 std::string& strError)
{
    const auto Fail = [&](const std::string& strWhat)
    {
        strError = "Track " + std::to_string(nIndex + 1) + ": " + strWhat;
        return false;
    };
    // The chunk's start is remembered so that the four zero length bytes written now can be
    // overwritten once the track's size is known.
    const std::size_t nChunk = Bytes.size();
    AppendChunkType(Bytes, "MTrk");
    AppendBigEndian(Bytes, 0, 4);
    std::uint64_t nTick = 0;
    std::uint8_t nRunning = 0;
    const auto AppendDelta = [&](std::uint64_t nAt)
    {
        // Refuses a tick before the last one written and a gap that four bytes cannot hold. nTick
        // advances only when the delta is written.
        if (nAt < nTick)
            return Fail("an event at tick " + std::to_string(nAt) + " comes after one at tick " +
                        std::to_string(nTick) + ".");
        if (nAt - nTick > MAX_VARIABLE_LENGTH)
            return Fail("the " + std::to_string(nAt - nTick) + " ticks before tick " +
                        std::to_string(nAt) + " are more than one delta time holds.");
        AppendVariableLength(Bytes, static_cast<std::uint32_t>(nAt - nTick));
        nTick = nAt;
        return true;
    };
    for (const CMidiEvent& Event : Track.m_lstEvents)
    {
        const std::span<const std::uint8_t> Data = Track.Bytes(Event);
        if (Event.m_eKind == EMidiEventKind::Meta && Event.m_nMetaType == 0x2F)
            continue; // The track's own end is written last.
        if (Event.m_eKind == EMidiEventKind::Channel)
        {
            // Statuses 0xC0 to 0xDF need two bytes in all and others three. Empty data fails on
            // the size test before Data[0] is read, and a status outside 0x80 to 0xEF is refused.
            const std::size_t nWanted = !Data.empty() && (Data[0] & 0xE0) == 0xC0 ? 2 : 3;
            if (Data.size() != nWanted || Data[0] < 0x80 || Data[0] >= 0xF0)
                return Fail("a channel message of " + std::to_string(Data.size()) +
                            " bytes is not whole.");
            if (!AppendDelta(Event.m_nTick))
                return false;
            // Two note-ons on status 0x90 in a row: the second is written as its two data bytes
            // alone.
            if (Data[0] != nRunning)
                Bytes.push_back(Data[0]);
            nRunning = Data[0];
            Bytes.insert(Bytes.end(), Data.begin() + 1, Data.end());
            continue;
        }
        if (Data.size() > MAX_VARIABLE_LENGTH)
            return Fail("an event of " + std::to_string(Data.size()) +
                        " bytes is longer than a length holds.");
        if (!AppendDelta(Event.m_nTick))
            return false;
        switch (Event.m_eKind)
        {
        case EMidiEventKind::Meta:
            Bytes.push_back(0xFF);
            // The mask keeps the type below 0x80, where the reader accepts it.
            Bytes.push_back(static_cast<std::uint8_t>(Event.m_nMetaType & 0x7F));
            break;
        case EMidiEventKind::Sysex:
            Bytes.push_back(0xF0);
            break;
        // Any other kind is written as an escape after F7.
        default:
            Bytes.push_back(0xF7);
            break;
        }
        AppendVariableLength(Bytes, static_cast<std::uint32_t>(Data.size()));
        Bytes.insert(Bytes.end(), Data.begin(), Data.end());
        // Readers that follow the format strictly forget the running status here.
        nRunning = 0;
    }
    // EndTick is never before the last event's tick, but its gap is still checked against one
    // delta's size.
    if (!AppendDelta(Track.EndTick()))
        return false;
    Bytes.insert(Bytes.end(), {0xFF, 0x2F, 0x00});
    // The chunk length leaves out its own 8-byte header and is patched into the zero bytes, most
    // significant first.
    const std::size_t nLength = Bytes.size() - nChunk - 8;
    if (nLength > 0xFFFFFFFFu)
        return Fail("more bytes than a track chunk holds.");
    for (int i = 0; i < 4; ++i)
        Bytes[nChunk + 4 + i] = static_cast<std::uint8_t>(nLength >> (8 * (3 - i)));
    return true;
}
} // namespace

bool WriteMidiFile(const CMidiFile& File, std::vector<std::uint8_t>& Bytes, std::string& strError)
{
    std::vector<std::uint8_t> Out;
    if (File.m_nFormat != 0 && File.m_nFormat != 1)
    {
        strError = "Only formats 0 and 1 are written.";
        return false;
    }
    // The header holds the track count in two bytes, hence at most 0xFFFF tracks.
    if (File.m_lstTracks.empty() || File.m_lstTracks.size() > 0xFFFF ||
        (File.m_nFormat == 0 && File.m_lstTracks.size() != 1))
    {
        strError = "A file of format " + std::to_string(File.m_nFormat) + " cannot hold " +
                   std::to_string(File.m_lstTracks.size()) + " track(s).";
        return false;
    }
    // Reserves 14 header bytes and, per track, an 8-byte chunk header, four end-of-track bytes,
    // the event bytes and six bytes per event; Out still grows if more are needed.
    std::size_t nSize = 14;
    for (const CMidiTrack& Track : File.m_lstTracks)
        nSize += 12 + Track.m_vnBytes.size() + 6 * Track.m_lstEvents.size();
    Out.reserve(nSize);
    AppendChunkType(Out, "MThd");
    AppendBigEndian(Out, 6, 4);
    AppendBigEndian(Out, static_cast<std::uint32_t>(File.m_nFormat), 2);
    AppendBigEndian(Out, static_cast<std::uint32_t>(File.m_lstTracks.size()), 2);
    AppendBigEndian(Out, File.m_nDivision, 2);
    for (std::size_t i = 0; i < File.m_lstTracks.size(); ++i)
    {
        if (!AppendTrack(File.m_lstTracks[i], i, Out, strError))
            return false;
    }
    Bytes = std::move(Out);
    return true;
}
} // namespace quenbar::midifile
