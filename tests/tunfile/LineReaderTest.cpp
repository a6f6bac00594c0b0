#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <climits>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <streambuf>
#include <string>
#include <vector>

#include "tunfile/CLineReader.h"

namespace quenbar
{
namespace
{
struct LineSeen
{
    std::string strLine;
    int nLine;
    bool operator==(const LineSeen&) const = default;
};

std::ostream& operator<<(std::ostream& Stream, const LineSeen& Seen)
{
    return Stream << "{\"" << Seen.strLine << "\", " << Seen.nLine << "}";
}

// Reads a text to its end; the last entry is the line number left when ReadLine
// returned false (its text is "<end>").
std::vector<LineSeen> ReadAll(const std::string& strText)
{
    std::istringstream Stream(strText);
    CLineReader Reader;
    std::vector<LineSeen> vSeen;
    int nLine = -99;
    while (Reader.ReadLine(Stream, nLine))
    {
        vSeen.push_back({Reader.m_strLine, nLine});
        if (vSeen.size() > 100)
            break;
    }
    vSeen.push_back({"<end>", nLine});
    return vSeen;
}

TEST(CLineReaderTest, StartsUnknownAndUncounted)
{
    const CLineReader Reader;
    EXPECT_EQ(Reader.m_chLineEnd, '@');
    EXPECT_EQ(Reader.m_nLineCount, -1);
    EXPECT_EQ(Reader.m_strLine, "");
    EXPECT_FALSE(Reader.HadReadError());
}

TEST(CLineReaderTest, CountsOnlyTheFirstKindOfLineEnd)
{
    using V = std::vector<LineSeen>;
    const std::pair<std::string, V> Cases[] = {
        // CR LF: the LF yields an empty line that is not counted.
        {"a\r\nb\r\n", V{{"a", 0}, {"", 0}, {"b", 1}, {"", 1}, {"", 1}, {"<end>", 1}}},
        // LF first, then a lone CR: it ends a line but does not count.
        {"a\nb\rc\n", V{{"a", 0}, {"b", 0}, {"c", 1}, {"", 1}, {"<end>", 1}}},
        {"a\rb\rc", V{{"a", 0}, {"b", 1}, {"c", 1}, {"<end>", 1}}},
        // The empty stream: one empty line 0, then the end.
        {"", V{{"", 0}, {"<end>", 0}}},
        {"a", V{{"a", 0}, {"<end>", 0}}},
        {"a\n", V{{"a", 0}, {"", 0}, {"<end>", 0}}},
        // NUL ends lines too, and the end of the stream counts as one.
        {std::string("a\0b", 3), V{{"a", 0}, {"b", 1}, {"<end>", 1}}},
        // Lines are trimmed; blanks and tabs alone give an empty line.
        {" \t x y \t\n \t \n", V{{"x y", 0}, {"", 1}, {"", 1}, {"<end>", 1}}},
        {"\f\vz\v\n", V{{"z", 0}, {"", 0}, {"<end>", 0}}},
    };
    for (const auto& [strText, vExpected] : Cases)
        EXPECT_EQ(ReadAll(strText), vExpected) << "input: " << ::testing::PrintToString(strText);
}

TEST(CLineReaderTest, LearnsTheTerminatorOnce)
{
    std::istringstream Stream("x\r\ny\r\n");
    CLineReader Reader;
    int nLine = -1;
    ASSERT_TRUE(Reader.ReadLine(Stream, nLine));
    EXPECT_EQ(Reader.m_chLineEnd, '\r');
    ASSERT_TRUE(Reader.ReadLine(Stream, nLine));
    EXPECT_EQ(Reader.m_chLineEnd, '\r');
}

TEST(CLineReaderTest, UncountedEndLeavesTheCallersLineNumber)
{
    std::istringstream Stream("\na");
    CLineReader Reader;
    Reader.m_chLineEnd = '\r'; // as if a CR line had been read before
    int nLine = -1;
    ASSERT_TRUE(Reader.ReadLine(Stream, nLine));
    EXPECT_EQ(nLine, -1);
}

TEST(CLineReaderTest, LineNumbersRunOnAcrossCalls)
{
    std::istringstream Stream("1\n2\n3\n");
    CLineReader Reader;
    int nFirst = -1;
    int nSecond = -1;
    ASSERT_TRUE(Reader.ReadLine(Stream, nFirst));
    ASSERT_TRUE(Reader.ReadLine(Stream, nSecond));
    int nThird = -1;
    ASSERT_TRUE(Reader.ReadLine(Stream, nThird));
    EXPECT_EQ(nFirst, 0);
    EXPECT_EQ(nSecond, 1);
    EXPECT_EQ(nThird, 2);
}

TEST(CLineReaderTest, LineCounterSaturates)
{
    std::istringstream Stream("a\nb\nc\n");
    CLineReader Reader;
    Reader.m_nLineCount = INT_MAX - 1;
    int nLine = 0;
    while (Reader.ReadLine(Stream, nLine))
        EXPECT_GE(nLine, INT_MAX - 1);
    EXPECT_EQ(nLine, INT_MAX);
    EXPECT_EQ(Reader.m_nLineCount, INT_MAX);
}

TEST(CLineReaderTest, KeepsBytesAbove127)
{
    const std::string strText = "\xe4\xf6\xfc \xa0\xff";
    const auto vSeen = ReadAll(strText + "\n");
    ASSERT_FALSE(vSeen.empty());
    // 0xA0 and 0xFF are no white space in the "C" locale, so trimming keeps them.
    EXPECT_EQ(vSeen[0].strLine, strText);
}

// A stream buffer that hands out a number of bytes without storing them.
class CRepeatBuffer : public std::streambuf
{
public:
    CRepeatBuffer(char ch, std::size_t nCount) : m_nLeft(nCount) { m_vchChunk.fill(ch); }

protected:
    int_type underflow() override
    {
        if (m_nLeft == 0)
            return traits_type::eof();
        const std::size_t nChunk = std::min(m_nLeft, m_vchChunk.size());
        m_nLeft -= nChunk;
        setg(m_vchChunk.data(), m_vchChunk.data(), m_vchChunk.data() + nChunk);
        return traits_type::to_int_type(m_vchChunk[0]);
    }

private:
    std::array<char, 65536> m_vchChunk{};
    std::size_t m_nLeft;
};

TEST(CLineReaderTest, HundredMegabyteLineReadsAsOneLine)
{
    constexpr std::size_t SIZE = 100u * 1024u * 1024u;
    CRepeatBuffer Buffer('x', SIZE);
    std::istream Stream(&Buffer);
    CLineReader Reader;
    int nLine = -1;
    ASSERT_TRUE(Reader.ReadLine(Stream, nLine));
    EXPECT_EQ(Reader.m_strLine.size(), SIZE);
    EXPECT_EQ(nLine, 0);
    // Memory stays proportional to the line.
    EXPECT_LE(Reader.m_strLine.capacity(), 2 * SIZE);
    EXPECT_FALSE(Reader.ReadLine(Stream, nLine));
    EXPECT_FALSE(Reader.HadReadError());
}

// A stream buffer whose reads fail after some bytes, as a file's reads can.
class CFailingBuffer : public std::streambuf
{
public:
    explicit CFailingBuffer(std::string strBefore) : m_strBefore(std::move(strBefore))
    {
        setg(m_strBefore.data(), m_strBefore.data(), m_strBefore.data() + m_strBefore.size());
    }

protected:
    int_type underflow() override { throw std::ios_base::failure("read error"); }

private:
    std::string m_strBefore;
};

TEST(CLineReaderTest, ReadErrorEndsTheInputAndIsReported)
{
    CFailingBuffer Buffer("first\nsec");
    std::istream Stream(&Buffer);
    CLineReader Reader;
    int nLine = -1;
    ASSERT_TRUE(Reader.ReadLine(Stream, nLine));
    EXPECT_EQ(Reader.m_strLine, "first");
    EXPECT_FALSE(Reader.HadReadError());
    // The bytes before the failure still form a line, like the end of a stream.
    ASSERT_TRUE(Reader.ReadLine(Stream, nLine));
    EXPECT_EQ(Reader.m_strLine, "sec");
    EXPECT_TRUE(Reader.HadReadError());
    EXPECT_TRUE(Stream.bad());
    EXPECT_FALSE(Reader.ReadLine(Stream, nLine));
    EXPECT_TRUE(Reader.HadReadError());
}

TEST(CLineReaderTest, ReadingAFolderIsAReadError)
{
    std::ifstream Stream(std::filesystem::temp_directory_path(), std::ios::binary);
    if (!Stream.is_open())
        GTEST_SKIP() << "this platform does not open folders as files";
    CLineReader Reader;
    int nLine = -1;
    while (Reader.ReadLine(Stream, nLine))
    {
    }
    EXPECT_TRUE(Reader.HadReadError());
}

TEST(CLineReaderTest, StreamAlreadyFailedGivesNoLine)
{
    std::istringstream Stream("text");
    Stream.setstate(std::ios_base::badbit);
    CLineReader Reader;
    int nLine = 5;
    EXPECT_FALSE(Reader.ReadLine(Stream, nLine));
    EXPECT_EQ(nLine, -1);
    EXPECT_TRUE(Reader.HadReadError());

    std::istringstream Failed("text");
    Failed.setstate(std::ios_base::failbit);
    CLineReader Other;
    EXPECT_FALSE(Other.ReadLine(Failed, nLine));
    EXPECT_FALSE(Other.HadReadError());
}

TEST(CLineReaderTest, EndOfFileAloneDoesNotStopReading)
{
    std::istringstream Stream("");
    Stream.setstate(std::ios_base::eofbit);
    CLineReader Reader;
    int nLine = -1;
    EXPECT_TRUE(Reader.ReadLine(Stream, nLine));
    EXPECT_EQ(nLine, 0);
    EXPECT_FALSE(Reader.ReadLine(Stream, nLine));
}
} // namespace
} // namespace quenbar
