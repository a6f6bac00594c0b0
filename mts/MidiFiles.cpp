/*
 * Writes messages either as a raw system-exclusive file or as a one-track Standard MIDI File.
 * Reads such a file back into events with their tick times, and saves or loads bytes on disk.
 * Writing puts every event at delta time 0. Reading walks the chunks with a bounds-checked cursor
 * and hands each track chunk to ReadTrack, which appends to one shared list of events and times.
 * The caller sets m_bEndOfTrack before each track, and ReadTrack clears it when the track ends
 * without its end-of-track event.
 */
#include "mts/MidiFiles.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <system_error>

namespace quenbar::mts
{
namespace
{
// Writes the file format's variable-length number: 7 bits a byte, most significant group first,
// with the top bit set on every byte but the last. 200 splits into groups 0x48 and 0x01 and is
// written 81 48. 0 gives the single byte 00. A 32-bit value needs at most five groups.
void AppendVariableLength(CByteBuffer& Bytes, std::uint32_t nValue)
{
    std::uint8_t anGroups[5];
    int nCount = 0;
    do
    {
        anGroups[nCount++] = static_cast<std::uint8_t>(nValue & 0x7F);
        nValue >>= 7;
    } while (nValue != 0);
    while (nCount > 1)
        Bytes.push_back(static_cast<std::uint8_t>(anGroups[--nCount] | 0x80));
    Bytes.push_back(anGroups[0]);
}

// Writes the low nBytes bytes of nValue, most significant first. For example, 6 written in 4 bytes
// gives 00 00 00 06.
void AppendBigEndian(CByteBuffer& Bytes, std::uint32_t nValue, int nBytes)
{
    for (int i = nBytes - 1; i >= 0; --i)
        Bytes.push_back(static_cast<std::uint8_t>(nValue >> (8 * i)));
}

// A cursor over bytes that never reads past its end.
class CByteCursor
{
public:
    // Byte, Peek, BigEndian and Take check the bytes left first and do not move on a short read.
    // VariableLength may consume some bytes before it fails.
    CByteCursor(const std::uint8_t* pBegin, std::size_t nSize) : m_pData(pBegin), m_nSize(nSize) {}

    bool AtEnd() const { return m_nPos >= m_nSize; }
    std::size_t Left() const { return m_nSize - m_nPos; }
    std::size_t Pos() const { return m_nPos; }

    bool Byte(std::uint8_t& nByte)
    {
        if (AtEnd())
            return false;
        nByte = m_pData[m_nPos++];
        return true;
    }
    bool Peek(std::uint8_t& nByte) const
    {
        if (AtEnd())
            return false;
        nByte = m_pData[m_nPos];
        return true;
    }
    bool BigEndian(std::uint32_t& nValue, int nBytes)
    {
        if (Left() < static_cast<std::size_t>(nBytes))
            return false;
        nValue = 0;
        for (int i = 0; i < nBytes; ++i)
            nValue = (nValue << 8) | m_pData[m_nPos++];
        return true;
    }
    // At most four bytes, as the file format allows.
    bool VariableLength(std::uint32_t& nValue)
    {
        nValue = 0;
        // A fourth byte with its top bit set fails instead of leading to a fifth, so values stop
        // at 28 bits.
        for (int i = 0; i < 4; ++i)
        {
            std::uint8_t nByte = 0;
            if (!Byte(nByte))
                return false;
            nValue = (nValue << 7) | (nByte & 0x7Fu);
            if ((nByte & 0x80) == 0)
                return true;
        }
        return false;
    }
    bool Take(std::size_t nCount, const std::uint8_t*& pStart)
    {
        if (Left() < nCount)
            return false;
        pStart = m_pData + m_nPos;
        m_nPos += nCount;
        return true;
    }

private:
    const std::uint8_t* m_pData;
    std::size_t m_nSize;
    std::size_t m_nPos = 0;
};

// Program change (C0) and channel pressure (D0) carry one data byte. The other channel messages
// carry two.
int ChannelDataBytes(std::uint8_t nStatus)
{
    const int nKind = nStatus & 0xF0;
    return nKind == 0xC0 || nKind == 0xD0 ? 1 : 2;
}

// Reads one track chunk's events into Contents; false with the message set.
bool ReadTrack(CByteCursor Track, std::size_t nChunkStart, CMidiFileContents& Contents)
{
    const auto Fail = [&](const std::string& strWhat)
    {
        Contents.m_bOk = false;
        Contents.m_strError = "Track at byte " + std::to_string(nChunkStart) + ": " + strWhat;
        return false;
    };
    // Times are absolute ticks from the track's start, summed in 64 bits.
    std::uint64_t nTime = 0;
    std::uint8_t nRunning = 0;
    while (!Track.AtEnd())
    {
        std::uint32_t nDelta = 0;
        if (!Track.VariableLength(nDelta))
            return Fail("an event time runs past the track or beyond four bytes.");
        nTime += nDelta;
        std::uint8_t nStatus = 0;
        if (!Track.Peek(nStatus))
            return Fail("the track ends after an event time.");
        // A status byte is consumed. A data byte stays in place and the last channel status is
        // reused (running status), which fails when no channel message came before it.
        if (nStatus & 0x80)
            Track.Byte(nStatus);
        else if (nRunning != 0)
            nStatus = nRunning;
        else
            return Fail("a data byte stands where an event should start.");

        // An F0 event is stored with F0 put back in front, since the file counts only the bytes
        // after it. An F7 event is stored as read. Either one cancels running status.
        if (nStatus == 0xF0 || nStatus == 0xF7)
        {
            std::uint32_t nLength = 0;
            const std::uint8_t* pData = nullptr;
            if (!Track.VariableLength(nLength) || !Track.Take(nLength, pData))
                return Fail("a system-exclusive event runs past the track.");
            CMidiMessage Message;
            if (nStatus == 0xF0)
                Message.push_back(SYSEX_START);
            Message.insert(Message.end(), pData, pData + nLength);
            Contents.m_lstEvents.push_back(std::move(Message));
            Contents.m_vnTimes.push_back(nTime);
            nRunning = 0;
        }
        else if (nStatus == 0xFF)
        {
            std::uint8_t nType = 0;
            std::uint32_t nLength = 0;
            const std::uint8_t* pData = nullptr;
            if (!Track.Byte(nType) || !Track.VariableLength(nLength) || !Track.Take(nLength, pData))
                return Fail("a meta event runs past the track.");
            nRunning = 0;
            // An end-of-track event ends the track at once and leaves m_bEndOfTrack as the caller
            // set it, so bytes after it are never read. Other meta events are skipped and not
            // stored.
            if (nType == 0x2F)
                return true;
        }
        else if (nStatus >= 0xF0)
        {
            return Fail("status byte " + std::to_string(nStatus) +
                        " does not belong in a file track.");
        }
        else
        {
            CMidiMessage Message{nStatus};
            for (int i = 0; i < ChannelDataBytes(nStatus); ++i)
            {
                std::uint8_t nData = 0;
                // The end of the track or a byte with its top bit set fails the message.
                if (!Track.Byte(nData) || (nData & 0x80))
                    return Fail("a channel message lacks its data bytes.");
                Message.push_back(nData);
            }
            Contents.m_lstEvents.push_back(std::move(Message));
            Contents.m_vnTimes.push_back(nTime);
            nRunning = nStatus;
        }
    }
    // Reaching the chunk's end without an end-of-track event is not an error, but it is recorded
    // here.
    Contents.m_bEndOfTrack = false;
    return true;
}
} // namespace

CByteBuffer SysexFileBytes(const std::vector<CMidiMessage>& lstMessages)
{
    CByteBuffer Bytes;
    for (const CMidiMessage& Message : lstMessages)
    {
        // Only system-exclusive messages go into the raw file, back to back. Channel messages and
        // empty ones are left out.
        if (!Message.empty() && Message.front() == SYSEX_START)
            Bytes.insert(Bytes.end(), Message.begin(), Message.end());
    }
    return Bytes;
}

CByteBuffer MidiFileBytes(const std::vector<CMidiMessage>& lstMessages)
{
    CByteBuffer Track;
    for (const CMidiMessage& Message : lstMessages)
    {
        if (Message.empty())
            continue;
        // Delta time 0 for each event puts every event at tick 0, kept in list order.
        Track.push_back(0x00);
        if (Message.front() == SYSEX_START)
        {
            Track.push_back(SYSEX_START);
            // The length counts every byte after F0, the closing byte included.
            AppendVariableLength(Track, static_cast<std::uint32_t>(Message.size() - 1));
            Track.insert(Track.end(), Message.begin() + 1, Message.end());
        }
        else
        {
            // Channel messages are written whole, without running status.
            Track.insert(Track.end(), Message.begin(), Message.end());
        }
    }
    // The end-of-track meta event, also at delta time 0.
    Track.insert(Track.end(), {0x00, 0xFF, 0x2F, 0x00});

    // The header chunk always has length 6. The track chunk's length is known only once its events
    // are built, which is why the track is assembled first.
    CByteBuffer Bytes{'M', 'T', 'h', 'd'};
    AppendBigEndian(Bytes, 6, 4);
    AppendBigEndian(Bytes, 0, 2); // format 0
    AppendBigEndian(Bytes, 1, 2); // one track
    AppendBigEndian(Bytes, MIDI_FILE_DIVISION, 2);
    Bytes.insert(Bytes.end(), {'M', 'T', 'r', 'k'});
    AppendBigEndian(Bytes, static_cast<std::uint32_t>(Track.size()), 4);
    Bytes.insert(Bytes.end(), Track.begin(), Track.end());
    return Bytes;
}

CMidiFileContents ReadMidiFileBytes(const CByteBuffer& Bytes)
{
    CMidiFileContents Contents;
    const auto Fail = [&Contents](const std::string& strError)
    {
        Contents.m_bOk = false;
        Contents.m_strError = strError;
        return Contents;
    };
    CByteCursor File(Bytes.data(), Bytes.size());
    const std::uint8_t* pId = nullptr;
    std::uint32_t nLength = 0;
    // The header chunk needs at least 6 bytes, all present. Once that holds, the three 2-byte
    // reads below cannot fail, and any extra header bytes are skipped.
    if (!File.Take(4, pId) || std::string(pId, pId + 4) != "MThd" || !File.BigEndian(nLength, 4) ||
        nLength < 6 || File.Left() < nLength)
        return Fail("No Standard MIDI File: the header chunk is missing or cut short.");
    std::uint32_t nFormat = 0, nTracks = 0, nDivision = 0;
    File.BigEndian(nFormat, 2);
    File.BigEndian(nTracks, 2);
    File.BigEndian(nDivision, 2);
    const std::uint8_t* pRest = nullptr;
    File.Take(nLength - 6, pRest);
    Contents.m_nFormat = static_cast<int>(nFormat);
    Contents.m_nTracks = static_cast<int>(nTracks);
    Contents.m_nDivision = static_cast<int>(nDivision);

    int nTracksRead = 0;
    bool bAllEnded = true;
    while (!File.AtEnd())
    {
        const std::size_t nChunkStart = File.Pos();
        const std::uint8_t* pData = nullptr;
        if (!File.Take(4, pId) || !File.BigEndian(nLength, 4) || !File.Take(nLength, pData))
            return Fail("A chunk at byte " + std::to_string(nChunkStart) +
                        " runs past the end of the file.");
        if (std::string(pId, pId + 4) != "MTrk")
            continue; // Chunks of unknown kinds are skipped, as the format asks.
        // Only the first track chunk's length is kept.
        if (nTracksRead == 0)
            Contents.m_nTrackLength = nLength;
        ++nTracksRead;
        Contents.m_bEndOfTrack = true;
        // Contents is shared by all tracks, so a later track's events come after an earlier one's
        // and are not merged by time.
        if (!ReadTrack(CByteCursor(pData, nLength), nChunkStart, Contents))
            return Contents;
        bAllEnded = bAllEnded && Contents.m_bEndOfTrack;
    }
    // A header count that differs from the track chunks found fails even when every track was read
    // without error.
    if (nTracksRead != Contents.m_nTracks)
        return Fail("The header announces " + std::to_string(Contents.m_nTracks) +
                    " track(s), the file holds " + std::to_string(nTracksRead) + ".");
    // A file with no track at all reports no end-of-track.
    Contents.m_bEndOfTrack = bAllEnded && nTracksRead > 0;
    return Contents;
}

bool SaveBytesToFile(const std::string& strPath, const CByteBuffer& Bytes, std::string& strError)
{
    namespace fs = std::filesystem;
    const fs::path Target(strPath);
    std::random_device Random;
    // Writing goes to a sibling file with a random suffix, and rename then replaces the target. A
    // failed open or write therefore leaves any existing file at strPath as it was.
    const fs::path Temp = Target.parent_path() / (Target.filename().string() + ".part" +
                                                  std::to_string(Random() % 1000000u));
    {
        std::ofstream Out(Temp, std::ios::binary | std::ios::trunc);
        if (!Out)
        {
            strError = "Error opening the file.";
            return false;
        }
        Out.write(reinterpret_cast<const char*>(Bytes.data()),
                  static_cast<std::streamsize>(Bytes.size()));
        // Closing before the check catches a failure to flush the last buffered bytes.
        Out.close();
        if (!Out)
        {
            std::error_code Ignored;
            fs::remove(Temp, Ignored);
            strError = "Error writing the file.";
            return false;
        }
    }
    std::error_code Error;
    fs::rename(Temp, Target, Error);
    if (Error)
    {
        std::error_code Ignored;
        fs::remove(Temp, Ignored);
        strError = "Error writing the file.";
        return false;
    }
    return true;
}

bool LoadBytesFromFile(const std::string& strPath, CByteBuffer& Bytes, std::string& strError)
{
    namespace fs = std::filesystem;
    std::error_code Error;
    if (!fs::is_regular_file(strPath, Error))
    {
        strError = "Error opening the file.";
        return false;
    }
    const std::uintmax_t nSize = fs::file_size(strPath, Error);
    // The size cap is checked before anything is allocated or read.
    if (Error || nSize > MAX_MIDI_FILE_SIZE)
    {
        strError = Error ? "Error opening the file." : "The file is too large for MIDI data.";
        return false;
    }
    std::ifstream In(strPath, std::ios::binary);
    Bytes.assign(static_cast<std::size_t>(nSize), 0);
    In.read(reinterpret_cast<char*>(Bytes.data()), static_cast<std::streamsize>(nSize));
    // Comparing gcount with the size also catches a file that shrank between the size query and
    // the read.
    if (!In || In.gcount() != static_cast<std::streamsize>(nSize))
    {
        strError = "Error reading the file.";
        return false;
    }
    return true;
}
} // namespace quenbar::mts
