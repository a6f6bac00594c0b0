/*
 * Builds the bytes of test MIDI files. Hex parses blank-separated hexadecimal pairs and ToHex
 * writes them back the same way. Header and TrackChunk prefix a chunk id and a big-endian length,
 * and Joined concatenates the pieces, so a test writes only event bytes.
 */
#include "MidiFileBytes.h"

#include <cstdio>
#include <sstream>

namespace quenbar::midifile::test
{
CBytes Hex(const std::string& strText)
{
    CBytes Bytes;
    std::istringstream Stream(strText);
    std::string strPair;
    while (Stream >> strPair)
        Bytes.push_back(static_cast<std::uint8_t>(std::stoul(strPair, nullptr, 16)));
    return Bytes;
}

std::string ToHex(const CBytes& Bytes)
{
    std::string strText;
    for (const std::uint8_t nByte : Bytes)
    {
        // Two digits and the terminating null fit in four chars.
        char achPair[4];
        std::snprintf(achPair, sizeof achPair, "%02X", nByte);
        if (!strText.empty())
            strText += ' ';
        strText += achPair;
    }
    return strText;
}

CBytes Header(int nFormat, int nTracks, int nDivision)
{
    // The length is always 6, and each 16-bit field is written high byte first: a division of
    // 0xE728 becomes E7 28.
    return CBytes{'M',
                  'T',
                  'h',
                  'd',
                  0,
                  0,
                  0,
                  6,
                  static_cast<std::uint8_t>(nFormat >> 8),
                  static_cast<std::uint8_t>(nFormat),
                  static_cast<std::uint8_t>(nTracks >> 8),
                  static_cast<std::uint8_t>(nTracks),
                  static_cast<std::uint8_t>(nDivision >> 8),
                  static_cast<std::uint8_t>(nDivision)};
}

CBytes TrackChunk(const std::string& strEvents)
{
    const CBytes Events = Hex(strEvents);
    const std::size_t nSize = Events.size();
    // The 32-bit length counts only the events, high byte first: four event bytes give 00 00 00
    // 04.
    CBytes Bytes{'M',
                 'T',
                 'r',
                 'k',
                 static_cast<std::uint8_t>(nSize >> 24),
                 static_cast<std::uint8_t>(nSize >> 16),
                 static_cast<std::uint8_t>(nSize >> 8),
                 static_cast<std::uint8_t>(nSize)};
    Bytes.insert(Bytes.end(), Events.begin(), Events.end());
    return Bytes;
}

CBytes Joined(std::initializer_list<CBytes> lstPieces)
{
    CBytes Bytes;
    for (const CBytes& Piece : lstPieces)
        Bytes.insert(Bytes.end(), Piece.begin(), Piece.end());
    return Bytes;
}
} // namespace quenbar::midifile::test
