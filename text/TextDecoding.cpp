/*
 * Turns 8-bit text into UTF-8. IsValidUtf8 checks the bytes, and DecodeText returns them unchanged
 * when they pass. Otherwise it maps each byte through Windows-1252 and encodes it with AppendUtf8.
 * CP1252_HIGH covers only 0x80..0x9F, and every other byte is its own code point.
 */
#include "text/TextDecoding.h"

#include <cstdint>

namespace quenbar
{
namespace
{
// Code points of the bytes 0x80..0x9F in Windows-1252; the rest of the upper
// half equals Latin-1.
constexpr std::uint16_t CP1252_HIGH[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// Encodes only code points below 0x10000, in one to three bytes, and every value DecodeText passes
// is at most 0xFFFF; for example 0x20AC gives 0xE2 0x82 0xAC.
void AppendUtf8(std::string& strOut, std::uint32_t nCode)
{
    if (nCode < 0x80)
    {
        strOut.push_back(static_cast<char>(nCode));
    }
    else if (nCode < 0x800)
    {
        strOut.push_back(static_cast<char>(0xC0 | (nCode >> 6)));
        strOut.push_back(static_cast<char>(0x80 | (nCode & 0x3F)));
    }
    else
    {
        strOut.push_back(static_cast<char>(0xE0 | (nCode >> 12)));
        strOut.push_back(static_cast<char>(0x80 | ((nCode >> 6) & 0x3F)));
        strOut.push_back(static_cast<char>(0x80 | (nCode & 0x3F)));
    }
}
} // namespace

bool IsValidUtf8(const std::string& strBytes)
{
    const std::size_t nSize = strBytes.size();
    std::size_t i = 0;
    while (i < nSize)
    {
        const auto nLead = static_cast<unsigned char>(strBytes[i]);
        if (nLead < 0x80)
        {
            ++i;
            continue;
        }
        std::size_t nFollow = 0;
        std::uint32_t nMin = 0;
        std::uint32_t nCode = 0;
        // Leads 0xC0 and 0xC1 can only start overlong two-byte forms, and leads 0xF5 and above
        // would exceed U+10FFFF, so the else branch refuses them.
        if (nLead >= 0xC2 && nLead <= 0xDF)
        {
            nFollow = 1;
            nMin = 0x80;
            nCode = nLead & 0x1F;
        }
        else if (nLead >= 0xE0 && nLead <= 0xEF)
        {
            nFollow = 2;
            nMin = 0x800;
            nCode = nLead & 0x0F;
        }
        else if (nLead >= 0xF0 && nLead <= 0xF4)
        {
            nFollow = 3;
            nMin = 0x10000;
            nCode = nLead & 0x07;
        }
        else
        {
            return false;
        }
        // Written as a subtraction so it cannot overflow; i < nSize keeps nSize - i - 1 from
        // wrapping.
        if (nSize - i - 1 < nFollow)
            return false;
        for (std::size_t k = 1; k <= nFollow; ++k)
        {
            const auto nByte = static_cast<unsigned char>(strBytes[i + k]);
            if ((nByte & 0xC0) != 0x80)
                return false;
            nCode = (nCode << 6) | (nByte & 0x3F);
        }
        // nMin rejects overlong forms such as E0 80 80 for U+0000, and the range checks reject
        // surrogates and sequences like F4 90 80 80 above U+10FFFF.
        if (nCode < nMin || nCode > 0x10FFFF || (nCode >= 0xD800 && nCode <= 0xDFFF))
            return false;
        i += nFollow + 1;
    }
    return true;
}

std::string DecodeText(const std::string& strBytes)
{
    if (IsValidUtf8(strBytes))
        return strBytes;
    std::string strOut;
    // Each byte becomes at most three UTF-8 bytes, so twice the size is only a first reservation.
    strOut.reserve(strBytes.size() * 2);
    for (char ch : strBytes)
    {
        const auto nByte = static_cast<unsigned char>(ch);
        if (nByte >= 0x80 && nByte < 0xA0)
            AppendUtf8(strOut, CP1252_HIGH[nByte - 0x80]);
        else
            AppendUtf8(strOut, nByte);
    }
    return strOut;
}
} // namespace quenbar
