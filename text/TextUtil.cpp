#include "text/TextUtil.h"

#include <array>
#include <cstddef>
#include <utility>

namespace quenbar
{
namespace
{
// Classes are decided on the byte value alone, as the "C" locale does, so a
// process locale set by a GUI toolkit cannot change how a file is read.
unsigned char ByteOf(char ch)
{
    return static_cast<unsigned char>(ch);
}

char HexDigitText(unsigned nValue)
{
    return "0123456789abcdef"[nValue & 0xFu];
}

// The escapes that EscapeString writes and UnescapeString reads back: a byte
// and the letter after its backslash.
struct CEscape
{
    char chByte;
    char chLetter;
};
constexpr CEscape ESCAPES[] = {{'\0', '0'}, {'\a', 'a'},  {'\b', 'b'}, {'\t', 't'},
                               {'\n', 'n'}, {'\v', 'v'},  {'\f', 'f'}, {'\r', 'r'},
                               {'"', '"'},  {'\'', '\''}, {'?', '?'},  {'\\', '\\'}};

// The letter that escapes each byte; zero for a byte written as it is or in hex.
constexpr std::array<char, 256> ESCAPE_LETTERS = []
{
    std::array<char, 256> aLetters{};
    for (const CEscape& Escape : ESCAPES)
        aLetters[static_cast<unsigned char>(Escape.chByte)] = Escape.chLetter;
    return aLetters;
}();

// The byte that each letter after a backslash stands for; a letter of no
// escape, the quote, apostrophe, question mark and backslash included, stands
// for itself.
constexpr std::array<char, 256> ESCAPED_BYTES = []
{
    std::array<char, 256> aBytes{};
    for (std::size_t n = 0; n < aBytes.size(); ++n)
        aBytes[n] = static_cast<char>(static_cast<unsigned char>(n));
    for (const CEscape& Escape : ESCAPES)
        aBytes[static_cast<unsigned char>(Escape.chLetter)] = Escape.chByte;
    return aBytes;
}();

int HexDigitValue(char ch)
{
    if (ch >= '0' && ch <= '9')
        return ch - '0';
    if (ch >= 'a' && ch <= 'f')
        return ch - 'a' + 10;
    if (ch >= 'A' && ch <= 'F')
        return ch - 'A' + 10;
    return -1;
}

} // namespace

bool IsAlphaChar(char ch)
{
    const unsigned char by = ByteOf(ch);
    return (by >= 'a' && by <= 'z') || (by >= 'A' && by <= 'Z');
}

bool IsHexDigitChar(char ch)
{
    return HexDigitValue(ch) >= 0;
}

std::string& TrimWhitespace(std::string& str)
{
    // The same six characters as WHITESPACE_CHARS, tested by value rather than
    // searched for in that list once per character.
    const std::size_t nSize = str.size();
    std::size_t nFirst = 0;
    while (nFirst < nSize && IsSpaceChar(str[nFirst]))
        ++nFirst;
    if (nFirst == nSize)
    {
        str.clear();
        return str;
    }
    std::size_t nEnd = nSize;
    while (IsSpaceChar(str[nEnd - 1]))
        --nEnd;
    str.erase(nEnd);
    if (nFirst > 0)
        str.erase(0, nFirst);
    return str;
}

std::string& ToLower(std::string& str)
{
    for (char& ch : str)
    {
        if (ch >= 'A' && ch <= 'Z')
            ch = static_cast<char>(ch - 'A' + 'a');
    }
    return str;
}

std::string ToLowerCopy(const std::string& str)
{
    std::string strCopy(str);
    return ToLower(strCopy);
}

std::string& RemoveWhitespace(std::string& str)
{
    // Through plain pointers: a store through the string's own operator[] could,
    // for all the compiler knows, change the string's size, which it would then
    // read again for every character.
    char* const pBegin = str.data();
    const char* const pEnd = pBegin + str.size();
    char* pOut = pBegin;
    for (const char* p = pBegin; p != pEnd; ++p)
    {
        if (!IsSpaceChar(*p))
            *pOut++ = *p;
    }
    str.resize(static_cast<std::size_t>(pOut - pBegin));
    return str;
}

std::string& EscapeString(std::string& str)
{
    std::string strOut;
    strOut.reserve(str.size() * 2 + 1);
    for (const char ch : str)
    {
        const unsigned char by = ByteOf(ch);
        const char chLetter = ESCAPE_LETTERS[by];
        if (chLetter != '\0')
        {
            strOut += '\\';
            strOut += chLetter;
        }
        else if (by < 32 || by == 255)
        {
            strOut += "\\x0";
            strOut += HexDigitText(by >> 4);
            strOut += HexDigitText(by);
        }
        else
        {
            strOut += ch;
        }
    }
    str.swap(strOut);
    return str;
}

std::string& UnescapeString(std::string& str)
{
    const std::size_t nSize = str.size();
    // Up to the first backslash the text stays as it is.
    std::size_t nIn = str.find('\\');
    if (nIn == std::string::npos)
        return str;
    std::size_t nOut = nIn;
    // The output never outruns the input, so the text is rewritten in place.
    while (nIn < nSize)
    {
        const char ch = str[nIn++];
        if (ch != '\\' || nIn == nSize)
        {
            str[nOut++] = ch;
            continue;
        }
        const char chEscape = str[nIn++];
        char chByte = ESCAPED_BYTES[ByteOf(chEscape)];
        if (chEscape == 'x')
        {
            // Up to three characters follow (fewer at the end of the text); their
            // leading hexadecimal digits give the byte, and all three are skipped.
            const std::size_t nEnd = nIn + 3 < nSize ? nIn + 3 : nSize;
            unsigned nValue = 0;
            for (std::size_t i = nIn; i < nEnd; ++i)
            {
                const int nDigit = HexDigitValue(str[i]);
                if (nDigit < 0)
                    break;
                nValue = nValue * 16 + static_cast<unsigned>(nDigit);
            }
            nIn = nEnd;
            chByte = static_cast<char>(static_cast<unsigned char>(nValue & 0xFFu));
        }
        str[nOut++] = chByte;
    }
    str.resize(nOut);
    return str;
}

void SplitList(const std::string& strText, char chDelimiter, std::list<std::string>& lstOut,
               bool bTrim, bool bSkipEmpty)
{
    lstOut.clear();
    std::size_t nStart = 0;
    while (true)
    {
        const std::size_t nEnd = strText.find(chDelimiter, nStart);
        std::string strPiece =
            strText.substr(nStart, nEnd == std::string::npos ? std::string::npos : nEnd - nStart);
        if (bTrim)
            TrimWhitespace(strPiece);
        if (!bSkipEmpty || !strPiece.empty())
            lstOut.push_back(std::move(strPiece));
        if (nEnd == std::string::npos)
            break;
        nStart = nEnd + 1;
    }
}
} // namespace quenbar
