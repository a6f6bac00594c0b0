// [Editor Specifics] belongs to other editing programs: its lines are kept as
// they stood, unchecked, and written back in one section of the same name, so
// that saving a file loses none of another program's data.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <list>
#include <sstream>
#include <string>

#include <unistd.h>

#include "TuningTestText.h"
#include "scale/CScaleDataset.h"
#include "tests/support/CTempFolder.h"
#include "tests/support/FileBytes.h"
#include "tunfile/CLineReader.h"
#include "tunfile/CScaleCollection.h"
#include "tunfile/DatasetFile.h"

namespace quenbar
{
namespace
{
namespace fs = std::filesystem;
using testing::Declaration200;
using testing::ReadText;
using testing::WriteText;

// The full error text expected when a kept line could not be read back as the same line.
constexpr char CANNOT_BE_WRITTEN[] = "Editor Specifics cannot be written - file not written.";

bool Contains(const std::string& strText, const std::string& strPart)
{
    return strText.find(strPart) != std::string::npos;
}

// Formats lines as { 'a' 'b' } for failure messages, so blanks at the ends of a line can be seen.
std::string Listed(const std::list<std::string>& lstLines)
{
    std::string strText = "{";
    for (const std::string& strLine : lstLines)
        strText += " '" + strLine + "'";
    return strText + " }";
}

// Turns each LF into CR LF, so the same text can be read with either line end.
std::string WithCrLf(const std::string& strText)
{
    std::string strCrLf;
    for (const char ch : strText)
        strCrLf += ch == '\n' ? std::string("\r\n") : std::string(1, ch);
    return strCrLf;
}

// A version 2.00 dataset whose [Editor Specifics] holds strLines, read with
// line feeds and again with CR LF, keeps exactly lstWanted.
::testing::AssertionResult KeepsLines(const std::string& strLines,
                                      const std::list<std::string>& lstWanted)
{
    // Each line in strLines must end with '\n'. The section is followed by "[Functional Tuning]"
    // and "[Scale End]", so the dataset is complete and reads with result 1.
    const std::string strText =
        Declaration200() + "[Editor Specifics]\n" + strLines + "[Functional Tuning]\n[Scale End]\n";
    // Both variants must give the same lines. In the CR LF variant, no CR may remain at the end of
    // a kept line.
    for (const std::string& strVariant : {strText, WithCrLf(strText)})
    {
        CScaleDataset Dataset;
        const int nResult = ReadText(strVariant, Dataset);
        if (nResult != 1)
            return ::testing::AssertionFailure()
                   << "result " << nResult << ": " << Dataset.m_Error.GetError();
        // The first variant that reads wrongly returns the failure, naming the lines it got and
        // the lines wanted.
        if (Dataset.m_lstEditorSpecifics != lstWanted)
            return ::testing::AssertionFailure()
                   << Listed(Dataset.m_lstEditorSpecifics) << " instead of " << Listed(lstWanted);
    }
    return ::testing::AssertionSuccess();
}

TEST(EditorSpecificsTest, ReadingKeepsTheLinesUnchecked)
{
    const struct
    {
        const char* pszCase;
        std::string strLines;
        std::list<std::string> lstWanted;
    } CASES[] = {
        {"a key line",
         "OtherEditor.Layout = \"hex 5x11\"\n",
         {"OtherEditor.Layout = \"hex 5x11\""}},
        {"lines that would be errors elsewhere",
         "Note 5 = not a number\nno equals sign\nDate = \"soon\"\n=\n[Tuning\nx]\n",
         {"Note 5 = not a number", "no equals sign", "Date = \"soon\"", "=", "[Tuning", "x]"}},
        {"blanks at both ends", "  indented\t= 1 \t\n", {"  indented\t= 1 \t"}},
        {"Windows-1252 bytes", "Caf\xE9 \x80\xFF\n", {"Caf\xE9 \x80\xFF"}},
        {"UTF-8", "\xC5\x9Ckalo \xE2\x99\xAF\n", {"\xC5\x9Ckalo \xE2\x99\xAF"}},
        {"comments and empty lines are none of its lines",
         "a\n\n; comment\n   \n\t\nb ; not a comment\n",
         {"a", "b ; not a comment"}},
        {"no lines", "", {}},
    };
    // Every case runs in both line-end variants. Malformed text, blanks at the ends and bytes
    // above 127 are all kept as they stand. Empty, blank-only and comment lines are dropped, while
    // a ';' after other text stays part of its line.
    for (const auto& Case : CASES)
        EXPECT_TRUE(KeepsLines(Case.strLines, Case.lstWanted)) << Case.pszCase;
}

TEST(EditorSpecificsTest, SeveralSectionsKeepTheirLinesInOrder)
{
    // Three [Editor Specifics] sections, the last with a head in another case and padded with
    // blanks, merge into one list in order. The line under [Unknown] is not kept, and the [Info]
    // between them is still read.
    const std::string strText = Declaration200() +
                                "[Editor Specifics]\na\n[Info]\nName = \"n\"\n"
                                "[Editor Specifics]\nb\nc\n[Unknown]\nnot kept\n"
                                "[  editor SPECIFICS ]\nd\n[Functional Tuning]\n[Scale End]\n";
    CScaleDataset Dataset;
    ASSERT_EQ(ReadText(strText, Dataset), 1) << Dataset.m_Error.GetError();
    EXPECT_EQ(Dataset.m_lstEditorSpecifics, (std::list<std::string>{"a", "b", "c", "d"}));
    EXPECT_EQ(Dataset.m_strName, "n");

    // Written back as one section, and read again to the same lines.
    const std::string strWritten = WriteText(Dataset);
    // The merged lines are written as one section, followed by two blank lines.
    EXPECT_TRUE(Contains(strWritten, "\n[Editor Specifics]\na\nb\nc\nd\n\n\n")) << strWritten;
    // Counts the section heads by searching again from one character past each match.
    std::size_t nHeads = 0;
    for (std::size_t nAt = strWritten.find("[Editor Specifics]"); nAt != std::string::npos;
         nAt = strWritten.find("[Editor Specifics]", nAt + 1))
        ++nHeads;
    EXPECT_EQ(nHeads, 1u);
}

TEST(EditorSpecificsTest, EachDatasetOfAStreamKeepsItsOwnLines)
{
    const std::string strText = Declaration200() +
                                "[Editor Specifics]\nfirst\n[Functional Tuning]\n[Scale End]\n" +
                                Declaration200() + "[Functional Tuning]\n[Scale End]\n";
    std::istringstream Stream(strText);
    CLineReader Reader;
    CScaleDataset First;
    CScaleDataset Second;
    // Two datasets are read from one stream with one reader. The second gets none of the first
    // dataset's lines.
    ASSERT_EQ(ReadFromStream(First, Stream, Reader), 1);
    ASSERT_EQ(ReadFromStream(Second, Stream, Reader), 1);
    EXPECT_EQ(First.m_lstEditorSpecifics, std::list<std::string>{"first"});
    EXPECT_TRUE(Second.m_lstEditorSpecifics.empty());

    // A dataset read again forgets the lines it held.
    std::istringstream Again(Declaration200() + "[Functional Tuning]\n[Scale End]\n");
    CLineReader AgainReader;
    // Reading into First again empties its list instead of adding to it.
    ASSERT_EQ(ReadFromStream(First, Again, AgainReader), 1);
    EXPECT_TRUE(First.m_lstEditorSpecifics.empty());
}

TEST(EditorSpecificsTest, WrittenAfterInfoOnlyWithVersion2)
{
    CScaleDataset Dataset;
    Dataset.m_strName = "n";
    Dataset.m_lstEditorSpecifics = {"Other.A = 1", "  raw\t", "[half"};
    const std::string strAll = WriteText(Dataset);
    // At the default range, the section comes after [Info] with its own comment block, and before
    // the "Version 2" part. Lines with blanks at the ends or a lone '[' are written as they stand.
    EXPECT_TRUE(Contains(strAll, "[Info]\nName = \"n\"\n\n\n;\n; Editor specifics\n;\n"
                                 "[Editor Specifics]\nOther.A = 1\n  raw\t\n[half\n\n\n"
                                 ";\n; Version 2:\n"))
        << strAll;
    // The range 200 to 200 writes the section too.
    EXPECT_TRUE(Contains(WriteText(Dataset, 200, 200), "[Editor Specifics]\nOther.A = 1\n"));

    // Without version 2.00 the section does not exist: the text is that of a
    // dataset without the lines.
    CScaleDataset Without = Dataset;
    Without.m_lstEditorSpecifics.clear();
    // For ranges below 200, the whole text equals that of the same dataset without lines. The
    // lines are left out without any error.
    for (const auto& [nLow, nHigh] : {std::pair{0, 0}, std::pair{0, 100}, std::pair{100, 100}})
    {
        const std::string strText = WriteText(Dataset, nLow, nHigh);
        EXPECT_FALSE(Contains(strText, "Editor Specifics")) << nLow << "-" << nHigh;
        EXPECT_EQ(strText, WriteText(Without, nLow, nHigh));
    }
    // With no lines, neither the head nor its comment block appears, even at 0 to 200.
    EXPECT_FALSE(Contains(WriteText(Without), "Editor Specifics"));
    EXPECT_FALSE(Contains(WriteText(Without), "Editor specifics"));
}

TEST(EditorSpecificsTest, LinesThatWouldNotReadBackAreRefused)
{
    const struct
    {
        const char* pszCase;
        std::string strLine;
    } CASES[] = {
        {"empty", ""},
        {"blanks only", " \t "},
        {"a comment", "; note"},
        {"an indented comment", "\t; note"},
        {"a section head", "[Tuning]"},
        {"an indented head", "  [Other] "},
        {"an empty head", "[]"},
        {"a line feed", "a\nb"},
        {"a carriage return", "a\rb"},
        {"a NUL", std::string("a\0b", 3)},
    };
    // Each case pairs a good line with one that would not read back as itself. It might be dropped
    // as empty, blank or a comment, be taken as a section head, or be split by a line end; a NUL
    // is refused as well. Writing fails before any byte reaches the stream.
    for (const auto& Case : CASES)
    {
        CScaleDataset Dataset;
        Dataset.m_lstEditorSpecifics = {"fine", Case.strLine};
        const CScaleDataset Before = Dataset;
        std::ostringstream Stream;
        EXPECT_FALSE(WriteToStream(Dataset, Stream, 0, 200)) << Case.pszCase;
        EXPECT_EQ(Dataset.m_Error.GetError(), CANNOT_BE_WRITTEN) << Case.pszCase;
        EXPECT_EQ(Stream.str(), "") << Case.pszCase;
        // The error is set back to its old value, so == compares everything else and shows that
        // the failed write changed nothing more.
        Dataset.m_Error = Before.m_Error;
        EXPECT_TRUE(Dataset == Before) << Case.pszCase;

        // Versions without the section do not need the lines.
        std::ostringstream Older;
        // At 0 to 100 the section is not written, so the same dataset writes without error.
        EXPECT_TRUE(WriteToStream(Dataset, Older, 0, 100)) << Case.pszCase;
    }
}

TEST(EditorSpecificsTest, FileRoundTripKeepsEveryByte)
{
    // The fixture holds two datasets; only the first has Editor Specifics lines.
    const std::string strFixture = QUENBAR_TEST_DATA_DIR "/good/editor-specifics.msf";
    CScaleCollection Opened;
    ASSERT_EQ(Opened.ReadFromFile(strFixture), 2) << Opened.m_Error.GetError();
    const std::list<std::string> lstWanted = {
        "OtherEditor.Layout = \"hex 5x11\"",
        "Note 5 = not a number",
        "no key at all",
        "  indented\twith a tab  ",
        "Caf\xE9 \xFF\x80 bytes",
        "OtherEditor.Second = [section",
    };
    EXPECT_EQ(Opened.m_lstDatasets.front().m_lstEditorSpecifics, lstWanted);
    EXPECT_TRUE(Opened.m_lstDatasets.back().m_lstEditorSpecifics.empty());

    // Saved as a file of its own (CR LF) and read back: the same lines, and
    // saving that again gives the same bytes.
    const test::CTempFolder Temp("quenbar-editor-specifics");
    // The file is written as a file of its own, so its line ends are CR LF, as the Contains check
    // below shows.
    const fs::path Path = Temp / "specifics.msf";
    ASSERT_TRUE(Opened.WriteToFile(Path.string(), 0, 200)) << Opened.m_Error.GetError();
    const std::string strSaved = test::ReadFileBytes(Path);
    EXPECT_TRUE(Contains(strSaved, "[Editor Specifics]\r\nOtherEditor.Layout = \"hex 5x11\"\r\n"
                                   "Note 5 = not a number\r\n"));
    CScaleCollection Reopened;
    ASSERT_EQ(Reopened.ReadFromFile(Path.string()), 2) << Reopened.m_Error.GetError();
    EXPECT_EQ(Reopened.m_lstDatasets.front().m_lstEditorSpecifics, lstWanted);
    EXPECT_TRUE(Reopened.m_lstDatasets.back().m_lstEditorSpecifics.empty());
    // Saving the re-read collection over the same file gives the very same bytes, so writing after
    // reading is stable.
    ASSERT_TRUE(Reopened.WriteToFile(Path.string(), 0, 200)) << Reopened.m_Error.GetError();
    EXPECT_EQ(test::ReadFileBytes(Path), strSaved);
}

TEST(EditorSpecificsTest, EachLineTakesTheRoomOfItsBytes)
{
    // Many short lines, and a long one that spans the reader's pieces of the
    // stream, with blanks at both ends.
    const std::string strLong = " " + std::string(200000, 'x') + " ";
    std::string strLines;
    for (int i = 0; i < 20000; ++i)
        strLines += "k" + std::to_string(i) + "\n";
    strLines += strLong + "\n" + "after\n";
    CScaleDataset Dataset;
    ASSERT_EQ(ReadText(Declaration200() + "[Editor Specifics]\n" + strLines +
                           "[Functional Tuning]\n[Scale End]\n",
                       Dataset),
              1)
        << Dataset.m_Error.GetError();
    ASSERT_EQ(Dataset.m_lstEditorSpecifics.size(), 20002u);
    EXPECT_EQ(Dataset.m_lstEditorSpecifics.front(), "k0");
    EXPECT_EQ(*std::next(Dataset.m_lstEditorSpecifics.rbegin()), strLong);
    EXPECT_EQ(Dataset.m_lstEditorSpecifics.back(), "after");
    // A line keeps no spare room of the reader's line buffer: no more than its
    // length, or the room every string has inside itself.
    const std::size_t nInside = std::string().capacity();
    for (const std::string& strLine : Dataset.m_lstEditorSpecifics)
        ASSERT_LE(strLine.capacity(), std::max(strLine.size(), nInside)) << strLine.size();
}
} // namespace
} // namespace quenbar
