/*
 * Parses a Standard MIDI File held in memory into a CMidiFile. ReadMidiFile builds a CReader over
 * the bytes. Read refuses oversized input and has ReadHeader check the MThd chunk, which yields
 * the track count and where the chunks begin. Each MTrk chunk is then bounded by its announced
 * length and handed to ReadTrack, which decodes delta times and events and passes channel messages
 * to ReadChannelMessage. Every check that fails calls Fail, which stores the offset and text in
 * m_Fault and returns false. Each step returns at once on false, and the caller turns the fault
 * into "Byte N: ..." and clears the partly read file.
 */
#include "midifile/MidiFileReader.h"

#include <cstdio>

namespace quenbar::midifile
{
namespace
{
// Formats as "0x" plus two upper-case hex digits, e.g. 0x2F; the eight-character buffer holds
// those four and the terminator.
std::string Hex(std::uint8_t nByte)
{
    char achText[8];
    std::snprintf(achText, sizeof achText, "0x%02X", nByte);
    return achText;
}

// A fault found at a byte of the file; the reader stops at the first.
class CFault
{
public:
    // The byte offset shown as "Byte N" in the error text.
    std::size_t m_nOffset = 0;
    std::string m_strWhat;
};

class CReader
{
public:
    explicit CReader(std::span<const std::uint8_t> Bytes) : m_Bytes(Bytes) {}

    bool Read(CMidiFile& File);
    const CFault& Fault() const { return m_Fault; }

private:
    bool Fail(std::size_t nOffset, std::string strWhat)
    {
        m_Fault.m_nOffset = nOffset;
        m_Fault.m_strWhat = std::move(strWhat);
        return false;
    }
    // Reads nBytes bytes, most significant first, e.g. 00 00 00 06 gives 6. m_Bytes is indexed
    // without a check, so callers test the length first.
    std::uint32_t BigEndian(std::size_t nOffset, int nBytes) const
    {
        std::uint32_t nValue = 0;
        for (int i = 0; i < nBytes; ++i)
            nValue = (nValue << 8) | m_Bytes[nOffset + i];
        return nValue;
    }
    // A variable-length number of at most four bytes at nPos, which must end
    // before nEnd; nPos moves past it.
    bool VariableLength(std::size_t& nPos, std::size_t nEnd, std::uint32_t& nValue);
    bool ReadHeader(CMidiFile& File, std::size_t& nPos, int& nTracks);
    bool ReadTrack(std::size_t nStart, std::size_t nEnd, CMidiTrack& Track);
    /// The data bytes of a channel message whose status is known, at nPos.
    bool ReadChannelMessage(std::uint8_t nStatus, std::size_t& nPos, std::size_t nEnd,
                            std::uint64_t nTick, CMidiTrack& Track);

    std::span<const std::uint8_t> m_Bytes;
    CFault m_Fault;
};

// Each byte adds seven bits, and a set high bit means another byte follows: 0x81 0x00 gives (1 <<
// 7) | 0 = 128. A fifth byte is refused at the number's first byte, which caps the value at
// 0x0FFFFFFF.
bool CReader::VariableLength(std::size_t& nPos, std::size_t nEnd, std::uint32_t& nValue)
{
    const std::size_t nStart = nPos;
    nValue = 0;
    for (int i = 0; i < 4; ++i)
    {
        if (nPos >= nEnd)
            return Fail(nPos, "the track chunk ends inside a variable-length number.");
        const std::uint8_t nByte = m_Bytes[nPos++];
        nValue = (nValue << 7) | (nByte & 0x7Fu);
        if ((nByte & 0x80) == 0)
            return true;
    }
    return Fail(nStart, "a variable-length number runs over four bytes.");
}

bool CReader::ReadHeader(CMidiFile& File, std::size_t& nPos, int& nTracks)
{
    const std::size_t nSize = m_Bytes.size();
    static constexpr std::uint8_t ANHEADER_ID[4] = {'M', 'T', 'h', 'd'};
    // A file shorter than four bytes is reported where it ends, e.g. "MT" at byte 2. A wrong
    // letter met before the end is reported at byte 0.
    for (std::size_t i = 0; i < 4; ++i)
    {
        if (i >= nSize)
            return Fail(i, "the file ends inside the header chunk.");
        if (m_Bytes[i] != ANHEADER_ID[i])
            return Fail(0, "no Standard MIDI File: it does not start with \"MThd\".");
    }
    if (nSize < 8)
        return Fail(4, "the file ends inside the header chunk.");
    const std::uint32_t nLength = BigEndian(4, 4);
    if (nLength < 6)
        return Fail(4, "the header chunk holds " + std::to_string(nLength) + " bytes; it needs 6.");
    // nSize is at least 8 here, so the subtraction cannot wrap. A length of at least 6 that passes
    // this check keeps bytes 8 to 13 inside the file.
    if (nLength > nSize - 8)
        return Fail(4, "the header chunk announces " + std::to_string(nLength) +
                           " bytes, the file holds " + std::to_string(nSize - 8) + " after it.");
    const std::uint32_t nFormat = BigEndian(8, 2);
    if (nFormat == 2)
        return Fail(8, "format 2 (independent patterns) is not read; formats 0 and 1 are.");
    if (nFormat > 2)
        return Fail(8,
                    "format " + std::to_string(nFormat) + " is unknown; formats 0 and 1 are read.");
    nTracks = static_cast<int>(BigEndian(10, 2));
    if (nTracks == 0)
        return Fail(10, "the header announces no track.");
    if (nFormat == 0 && nTracks != 1)
        return Fail(10, "a file of format 0 holds one track, the header announces " +
                            std::to_string(nTracks) + ".");
    const std::uint32_t nDivision = BigEndian(12, 2);
    // A set high bit means SMPTE timing: the high byte is minus the frames a second in two's
    // complement and the low byte is the ticks a frame. For example, 0xE728 gives -(-25) = 25
    // frames a second and 40 ticks a frame.
    if (nDivision & 0x8000)
    {
        const int nFrames = -static_cast<std::int8_t>(nDivision >> 8);
        if (nFrames != 24 && nFrames != 25 && nFrames != 29 && nFrames != 30)
            return Fail(12, "a division in SMPTE frames of " + std::to_string(nFrames) +
                                " a second; 24, 25, 29 or 30 are known.");
        if ((nDivision & 0xFF) == 0)
            return Fail(13, "a division of 0 ticks a frame.");
    }
    else if (nDivision == 0)
    {
        return Fail(12, "a division of 0 ticks per quarter note.");
    }
    File.m_nFormat = static_cast<int>(nFormat);
    File.m_nDivision = static_cast<std::uint16_t>(nDivision);
    // Any header bytes past the first six are skipped.
    nPos = 8 + static_cast<std::size_t>(nLength);
    return true;
}

// Returns true only through an end-of-track event. Ticks add up in 64 bits, so the sum of many
// 28-bit deltas cannot overflow.
bool CReader::ReadTrack(std::size_t nPos, std::size_t nEnd, CMidiTrack& Track)
{
    std::uint64_t nTick = 0;
    // Meta and system-exclusive events leave the running status of the channel
    // messages before them in place, as common readers do; a file that relies
    // on that is read, and the writer spells the status out again.
    std::uint8_t nRunning = 0;
    while (nPos < nEnd)
    {
        std::uint32_t nDelta = 0;
        if (!VariableLength(nPos, nEnd, nDelta))
            return false;
        nTick += nDelta;
        if (nPos >= nEnd)
            return Fail(nPos, "the track chunk ends after an event time, without its event.");
        const std::size_t nEventStart = nPos;
        std::uint8_t nStatus = m_Bytes[nPos];
        // A data byte leaves nPos in place, so it is read again as the first data byte under the
        // running status. After 90 3C 64, the bytes 3E 40 are read as note-on 3E 40.
        if (nStatus & 0x80)
            ++nPos;
        else if (nRunning != 0)
            nStatus = nRunning;
        else
            return Fail(nPos, "data byte " + Hex(nStatus) +
                                  " where an event starts, with no running status before it.");

        if (nStatus == 0xFF || nStatus == 0xF0 || nStatus == 0xF7)
        {
            std::uint8_t nType = 0;
            if (nStatus == 0xFF)
            {
                if (nPos >= nEnd)
                    return Fail(nPos, "the track chunk ends inside a meta event.");
                nType = m_Bytes[nPos++];
                // The writer masks meta types to seven bits, so a type of 0x80 or above is refused
                // here.
                if (nType & 0x80)
                    return Fail(nPos - 1,
                                "meta event type " + Hex(nType) + "; types stay below 0x80.");
            }
            const std::size_t nLengthAt = nPos;
            std::uint32_t nLength = 0;
            if (!VariableLength(nPos, nEnd, nLength))
                return false;
            // The announced length is compared with the bytes left, so no sum of nPos and nLength
            // is formed.
            if (nLength > nEnd - nPos)
                return Fail(nLengthAt,
                            std::string(nStatus == 0xFF ? "a meta" : "a system-exclusive") +
                                " event announces " + std::to_string(nLength) +
                                " bytes, its track chunk holds " + std::to_string(nEnd - nPos) +
                                " more.");
            const auto Data = m_Bytes.subspan(nPos, nLength);
            nPos += nLength;
            // End-of-track sets only m_nEndTick and is not stored as an event. The chunk must end
            // exactly there.
            if (nStatus == 0xFF && nType == 0x2F)
            {
                Track.m_nEndTick = nTick;
                if (nPos != nEnd)
                    return Fail(nPos, std::to_string(nEnd - nPos) +
                                          " byte(s) follow the end-of-track event inside the "
                                          "track chunk.");
                return true;
            }
            // F7 here starts an escape, whose bytes are stored as they stand; nType stays 0 for
            // both system-exclusive kinds.
            const EMidiEventKind eKind = nStatus == 0xFF   ? EMidiEventKind::Meta
                                         : nStatus == 0xF0 ? EMidiEventKind::Sysex
                                                           : EMidiEventKind::Escape;
            Track.Add(eKind, nTick, Data, nType);
        }
        else if (nStatus > 0xF0)
        {
            return Fail(nEventStart,
                        "status byte " + Hex(nStatus) + " is no event of a MIDI file track.");
        }
        else
        {
            if (!ReadChannelMessage(nStatus, nPos, nEnd, nTick, Track))
                return false;
            // The running status changes only after a complete channel message.
            nRunning = nStatus;
        }
    }
    return Fail(nEnd, "the track chunk ends without an end-of-track event.");
}

bool CReader::ReadChannelMessage(std::uint8_t nStatus, std::size_t& nPos, std::size_t nEnd,
                                 std::uint64_t nTick, CMidiTrack& Track)
{
    // (nStatus & 0xE0) == 0xC0 matches 0xC0 to 0xDF. Program change and channel pressure take one
    // data byte, e.g. 0xC5; the other channel messages take two, e.g. 0x93.
    const std::size_t nData = (nStatus & 0xE0) == 0xC0 ? 1 : 2;
    std::uint8_t anMessage[3] = {nStatus, 0, 0};
    for (std::size_t i = 1; i <= nData; ++i)
    {
        if (nPos >= nEnd)
            return Fail(nPos, "the track chunk ends inside a channel message.");
        anMessage[i] = m_Bytes[nPos];
        if (anMessage[i] & 0x80)
            return Fail(nPos, "status byte " + Hex(anMessage[i]) +
                                  " inside a channel message, where a data byte "
                                  "belongs.");
        ++nPos;
    }
    // The status is stored in full even when it came from running status, so every stored channel
    // event holds 2 or 3 complete bytes.
    Track.Add(EMidiEventKind::Channel, nTick, std::span<const std::uint8_t>(anMessage, nData + 1));
    return true;
}

bool CReader::Read(CMidiFile& File)
{
    const std::size_t nSize = m_Bytes.size();
    // The check comes before any parsing, and the offset reported is the limit itself.
    // MAX_MIDI_FILE_BYTES >> 20 gives 16, for "16 MB".
    if (nSize > MAX_MIDI_FILE_BYTES)
        return Fail(MAX_MIDI_FILE_BYTES, "the file goes on beyond " +
                                             std::to_string(MAX_MIDI_FILE_BYTES >> 20) +
                                             " MB, more than a MIDI file is read to.");
    std::size_t nPos = 0;
    int nTracks = 0;
    if (!ReadHeader(File, nPos, nTracks))
        return false;
    int nRead = 0;
    // The loop continues while bytes remain, so chunks after the last track are still checked. It
    // also continues while tracks are missing, so a short file is caught.
    while (nPos < nSize || nRead < nTracks)
    {
        if (nPos >= nSize)
            return Fail(nPos, "the file ends after " + std::to_string(nRead) + " of the " +
                                  std::to_string(nTracks) + " tracks the header announces.");
        if (nSize - nPos < 8)
            return Fail(nPos, "the file ends inside a chunk header.");
        const bool bTrack = m_Bytes[nPos] == 'M' && m_Bytes[nPos + 1] == 'T' &&
                            m_Bytes[nPos + 2] == 'r' && m_Bytes[nPos + 3] == 'k';
        const std::uint32_t nLength = BigEndian(nPos + 4, 4);
        // At least eight bytes remain after the check above, so nSize - nPos - 8 cannot wrap.
        if (nLength > nSize - nPos - 8)
            return Fail(nPos + 4, "the chunk announces " + std::to_string(nLength) +
                                      " bytes, the file holds " + std::to_string(nSize - nPos - 8) +
                                      " after its header.");
        const std::size_t nStart = nPos + 8;
        nPos = nStart + nLength;
        // Chunks of other kinds are skipped, as the format asks of readers.
        if (!bTrack)
            continue;
        // Surplus track chunks are refused, while chunks of other kinds after the last track pass.
        if (nRead == nTracks)
            return Fail(nStart - 8, "a track chunk beyond the " + std::to_string(nTracks) +
                                        " the header announces.");
        // The track is appended before it is read; on failure ReadMidiFile replaces the whole
        // file.
        File.m_lstTracks.emplace_back();
        if (!ReadTrack(nStart, nPos, File.m_lstTracks.back()))
            return false;
        ++nRead;
    }
    return true;
}
} // namespace

CMidiFileRead ReadMidiFile(std::span<const std::uint8_t> Bytes)
{
    CMidiFileRead Result;
    CReader Reader(Bytes);
    Result.m_bOk = Reader.Read(Result.m_File);
    if (!Result.m_bOk)
    {
        Result.m_strError =
            "Byte " + std::to_string(Reader.Fault().m_nOffset) + ": " + Reader.Fault().m_strWhat;
        // Nothing partly read is returned with a failure.
        Result.m_File = CMidiFile();
    }
    return Result;
}
} // namespace quenbar::midifile
