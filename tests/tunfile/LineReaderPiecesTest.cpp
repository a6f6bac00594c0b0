// The line reader takes bytes ahead in pieces; whatever pieces a stream buffer
// hands out, the lines, their numbers and the stream's end must be those of
// reading one byte at a time.

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstddef>
#include <sstream>
#include <streambuf>
#include <string>
#include <vector>

#include "scale/CScaleDataset.h"
#include "text/TextUtil.h"
#include "tunfile/CLineReader.h"
#include "tunfile/CScaleCollection.h"
#include "tunfile/DatasetFile.h"

namespace quenbar
{
namespace
{
// Hands out a text a few bytes per refill, the count cycling through 1..nMax;
// with nMax 0 it keeps no buffer at all and answers one byte per uflow.
class CPieceBuffer : public std::streambuf
{
public:
    CPieceBuffer(std::string strText, std::size_t nMax)
        : m_strText(std::move(strText)), m_nMax(nMax)
    {
    }

protected:
    int_type underflow() override
    {
        if (m_nNext >= m_strText.size())
            return traits_type::eof();
        if (m_nMax == 0)
            return traits_type::to_int_type(m_strText[m_nNext]);
        const std::size_t nPiece = std::min(1 + m_nRefills++ % m_nMax, m_strText.size() - m_nNext);
        char* pBegin = m_strText.data() + m_nNext;
        m_nNext += nPiece;
        setg(pBegin, pBegin, pBegin + nPiece);
        return traits_type::to_int_type(*pBegin);
    }

    int_type uflow() override
    {
        if (m_nMax != 0)
            return std::streambuf::uflow();
        if (m_nNext >= m_strText.size())
            return traits_type::eof();
        return traits_type::to_int_type(m_strText[m_nNext++]);
    }

private:
    std::string m_strText;
    std::size_t m_nMax;
    std::size_t m_nNext = 0;
    std::size_t m_nRefills = 0;
};

struct SLineSeen
{
    std::string strLine;
    int nLine;
    bool operator==(const SLineSeen&) const = default;
};

// The reading rule itself, one byte at a time, as the reference.
std::vector<SLineSeen> ReadByteByByte(const std::string& strText)
{
    std::vector<SLineSeen> vSeen;
    char chLineEnd = '@';
    int nCount = -1;
    int nLine = -99;
    std::size_t i = 0;
    bool bEnded = false;
    while (!bEnded)
    {
        std::string strLine;
        char chEnd = '\0';
        while (true)
        {
            if (i == strText.size())
            {
                bEnded = true;
                break;
            }
            const char ch = strText[i++];
            if (ch == '\0' || ch == '\r' || ch == '\n')
            {
                chEnd = ch;
                break;
            }
            strLine += ch;
        }
        if (chLineEnd == '@')
            chLineEnd = chEnd;
        if (chEnd == chLineEnd)
            nLine = ++nCount;
        vSeen.push_back({TrimWhitespace(strLine), nLine});
    }
    vSeen.push_back({"<end>", nLine});
    return vSeen;
}

// The lines as Line() shows them; in place, where they lie whole in the reader.
std::vector<SLineSeen> ReadWithReader(std::istream& Stream, bool bAfterEmpty, bool bInPlace)
{
    CLineReader Reader;
    Reader.m_bLineInPlace = bInPlace;
    std::vector<SLineSeen> vSeen;
    int nLine = -99;
    while (bAfterEmpty ? Reader.ReadLineAfterEmpty(Stream, nLine) : Reader.ReadLine(Stream, nLine))
    {
        if (!bInPlace)
        {
            EXPECT_EQ(Reader.Line(), Reader.m_strLine);
        }
        vSeen.push_back({std::string(Reader.Line()), nLine});
    }
    vSeen.push_back({"<end>", nLine});
    EXPECT_FALSE(Reader.HadReadError());
    EXPECT_TRUE(Stream.eof());
    return vSeen;
}

// Texts with every kind of line end, lines across any piece boundary, and more
// bytes than the reader takes at once.
std::vector<std::string> Texts()
{
    std::vector<std::string> vstrTexts = {"",
                                          "a",
                                          "\n",
                                          "\r\n",
                                          std::string(1, '\0'),
                                          " x \r\n\r\ny\rz\n",
                                          std::string("a\0b\r\n", 5)};
    std::string strLong;
    unsigned nSeed = 7;
    const char achPick[] = {'a', 'b', ' ', '\t', '\r', '\n', '\0', '=', 'Z', '\xff'};
    for (int n = 0; n < 70000; ++n)
    {
        nSeed = nSeed * 1103515245u + 12345u;
        strLong += achPick[(nSeed >> 16) % sizeof(achPick)];
    }
    vstrTexts.push_back(strLong);
    vstrTexts.push_back(std::string(40000, 'q') + "\r\n" + std::string(20000, ' ') + "w");
    return vstrTexts;
}

TEST(CLineReaderPiecesTest, AnyPiecesGiveTheLinesOfByteByByteReading)
{
    for (const std::string& strText : Texts())
    {
        const std::vector<SLineSeen> vExpected = ReadByteByByte(strText);
        for (const bool bInPlace : {false, true})
        {
            std::istringstream Whole(strText);
            EXPECT_TRUE(ReadWithReader(Whole, false, bInPlace) == vExpected)
                << "whole text of " << strText.size() << ", in place " << bInPlace;
            for (const std::size_t nMax : {0u, 1u, 3u, 7u, 4096u, 20000u})
            {
                CPieceBuffer Buffer(strText, nMax);
                std::istream Stream(&Buffer);
                EXPECT_TRUE(ReadWithReader(Stream, false, bInPlace) == vExpected)
                    << "pieces of up to " << nMax << " bytes, text of " << strText.size()
                    << ", in place " << bInPlace;
            }
        }
    }
}

std::vector<SLineSeen> WithoutEmptyLines(std::vector<SLineSeen> vSeen)
{
    std::erase_if(vSeen, [](const SLineSeen& Seen) { return Seen.strLine.empty(); });
    return vSeen;
}

// Passing over empty lines ahead changes neither the other lines nor any line
// number, wherever the pieces of the stream end.
TEST(CLineReaderPiecesTest, SkippingEmptyLinesKeepsTheOthersAndTheirNumbers)
{
    std::vector<std::string> vstrTexts = Texts();
    vstrTexts.push_back("a\r\n\r\n\r\nb\r\n\n\rc\r\n\r\n");
    constexpr char NUL_LINES[] = "\n\n\0x\n\n\n\0\0y\n";
    vstrTexts.push_back(std::string(NUL_LINES, sizeof(NUL_LINES) - 1));
    for (const std::string& strText : vstrTexts)
    {
        const std::vector<SLineSeen> vExpected = WithoutEmptyLines(ReadByteByByte(strText));
        for (const std::size_t nMax : {0u, 1u, 2u, 3u, 4096u, 20000u})
        {
            for (const bool bInPlace : {false, true})
            {
                CPieceBuffer Buffer(strText, nMax);
                std::istream Stream(&Buffer);
                EXPECT_TRUE(WithoutEmptyLines(ReadWithReader(Stream, true, bInPlace)) == vExpected)
                    << "pieces of up to " << nMax << " bytes, text of " << strText.size()
                    << ", in place " << bInPlace;
            }
        }
    }
}

// Datasets one after another: the second one starts where the first one ended,
// although the reader has already taken its bytes from the stream.
TEST(CLineReaderPiecesTest, SecondDatasetContinuesThroughTheSameReader)
{
    CScaleCollection Written;
    for (int n = 0; n < 40; ++n)
    {
        CScaleDataset Dataset;
        Dataset.m_strName = "Scale " + std::to_string(n);
        Dataset.m_strDescription = std::string(static_cast<std::size_t>(n) * 97, 'd');
        Written.m_lstDatasets.push_back(Dataset);
    }
    std::ostringstream Out;
    ASSERT_TRUE(Written.WriteToStream(Out, 0, 200));
    const std::string strText = Out.str();
    ASSERT_GT(strText.size(), 3u * 16384u);

    for (const std::size_t nMax : {0u, 5u, 8191u})
    {
        CPieceBuffer Buffer(strText, nMax);
        std::istream Stream(&Buffer);
        CLineReader Reader;
        CScaleDataset First;
        ASSERT_EQ(ReadFromStream(First, Stream, Reader), 1) << First.m_Error.GetError();
        EXPECT_EQ(First.m_strName, "Scale 0");
        CScaleDataset Second;
        Second.m_nLine = First.m_nLine;
        ASSERT_EQ(ReadFromStream(Second, Stream, Reader), 1) << Second.m_Error.GetError();
        EXPECT_EQ(Second.m_strName, "Scale 1");
        EXPECT_EQ(Second.m_strDescription, std::string(97, 'd'));

        CScaleCollection Rest;
        EXPECT_EQ(Rest.ReadFromStream(Stream, Reader), 38) << Rest.m_Error.GetError();
        EXPECT_EQ(Rest.m_lstDatasets.back().m_strName, "Scale 39");

        // The same file read whole gives the same last line number.
        std::istringstream Whole(strText);
        CLineReader WholeReader;
        CScaleCollection All;
        ASSERT_EQ(All.ReadFromStream(Whole, WholeReader), 40);
        EXPECT_EQ(Reader.m_nLineCount, WholeReader.m_nLineCount) << "pieces of " << nMax;
    }
}
} // namespace
} // namespace quenbar
