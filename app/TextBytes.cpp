#include "app/TextBytes.h"

#include <array>
#include <cstdint>

namespace quenbar
{
namespace
{
// Windows-1252 differs from Latin-1 only in 0x80..0x9F. The five bytes that
// code page leaves undefined map to the C1 controls of the same value, as
// Windows itself does, so every byte keeps a distinct character.
constexpr std::array<char16_t, 32> CP1252_HIGH = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

QString DecodeWindows1252(const std::string& strBytes)
{
    QString strText(static_cast<qsizetype>(strBytes.size()), Qt::Uninitialized);
    QChar* pOut = strText.data();
    for (const char ch : strBytes)
    {
        const auto nByte = static_cast<unsigned char>(ch);
        *pOut++ = (nByte >= 0x80 && nByte < 0xA0) ? QChar(CP1252_HIGH[nByte - 0x80])
                                                  : QChar(static_cast<char16_t>(nByte));
    }
    return strText;
}

bool IsAscii(const std::string& strBytes)
{
    for (const char ch : strBytes)
    {
        if (static_cast<unsigned char>(ch) >= 0x80)
            return false;
    }
    return true;
}
} // namespace

bool IsValidUtf8(const std::string& strBytes)
{
    const auto* p = reinterpret_cast<const unsigned char*>(strBytes.data());
    const auto* const pEnd = p + strBytes.size();
    while (p < pEnd)
    {
        const unsigned char nLead = *p++;
        if (nLead < 0x80)
            continue;
        int nTrail = 0;
        std::uint32_t nCode = 0;
        std::uint32_t nMin = 0;
        if (nLead >= 0xC2 && nLead <= 0xDF)
        {
            nTrail = 1;
            nCode = nLead & 0x1Fu;
            nMin = 0x80;
        }
        else if (nLead >= 0xE0 && nLead <= 0xEF)
        {
            nTrail = 2;
            nCode = nLead & 0x0Fu;
            nMin = 0x800;
        }
        else if (nLead >= 0xF0 && nLead <= 0xF4)
        {
            nTrail = 3;
            nCode = nLead & 0x07u;
            nMin = 0x10000;
        }
        else
            return false;
        if (pEnd - p < nTrail)
            return false;
        for (int i = 0; i < nTrail; ++i)
        {
            const unsigned char nByte = *p++;
            if ((nByte & 0xC0u) != 0x80u)
                return false;
            nCode = (nCode << 6) | (nByte & 0x3Fu);
        }
        if (nCode < nMin || nCode > 0x10FFFF || (nCode >= 0xD800 && nCode <= 0xDFFF))
            return false;
    }
    return true;
}

QString DecodeFileText(const std::string& strBytes)
{
    if (IsAscii(strBytes))
        return QString::fromLatin1(strBytes.data(), static_cast<qsizetype>(strBytes.size()));
    if (IsValidUtf8(strBytes))
        return QString::fromUtf8(strBytes.data(), static_cast<qsizetype>(strBytes.size()));
    return DecodeWindows1252(strBytes);
}

std::string EncodeUserText(const QString& strText)
{
    return strText.toStdString();
}

QString ToDisplayLines(const QString& strText)
{
    QString strLines = strText;
    strLines.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return strLines;
}
} // namespace quenbar
