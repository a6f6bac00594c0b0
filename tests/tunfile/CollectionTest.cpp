// The collection and its multiple-scale files: the header and separators, the
// read loop over one line reader, and what a failure leaves in the collection.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <stdexcept>
#include <streambuf>
#include <string>

#include <unistd.h>

#include "TuningTestText.h"
#include "scale/CScaleDataset.h"
#include "tests/support/CTempFolder.h"
#include "tests/support/FileBytes.h"
#include "tunfile/CLineReader.h"
#include "tunfile/CScaleCollection.h"
#include "tunfile/FormatRules.h"
#include "tunfile/SafeFile.h"

namespace quenbar
{
namespace
{
namespace fs = std::filesystem;
using testing::Declaration200;
using testing::Lines;
using testing::WriteText;

const std::string HEADER = std::string(";\n; This is an Orvelia multiple scales file\n"
                                       "; (based on Orvelia tuning map file V2.00)\n;\n") +
                           CREDIT_COMMENT + "\n;\n" + SPECS_ANNOUNCE_COMMENT + "\n" +
                           SPECS_ADDRESS_COMMENT + "\n;\n";

// SEPARATOR is three line feeds, three comment rows of 70 '=' each, and one blank line: seven line
// feeds in all. It stands before every dataset that the collection writes, and after none.
const std::string SEPARATOR = "\n\n\n;" + std::string(70, '=') + "\n;" + std::string(70, '=') +
                              "\n;" + std::string(70, '=') + "\n\n";

// Builds a default dataset with only a name and an optional channel text. The text must be
// accepted, or the test records a failure but still goes on with the dataset. An empty text leaves
// no assignment, which reads back as "" in the round-trip test.
CScaleDataset Named(const std::string& strName, const std::string& strChannels = "")
{
    CScaleDataset Dataset;
    Dataset.m_strName = strName;
    EXPECT_TRUE(Dataset.SetChannelAssignment(strChannels));
    return Dataset;
}

// Writes with the version range 0 to 200, the same range the file tests use. When writing fails,
// the collection's error text goes into the failure message, and whatever reached the stream is
// still returned.
std::string WriteCollection(CScaleCollection& Collection)
{
    std::ostringstream Stream;
    EXPECT_TRUE(Collection.WriteToStream(Stream, 0, 200)) << Collection.m_Error.GetError();
    return Stream.str();
}

// Each call uses a fresh CLineReader, so line numbers in error texts count from 0 for each text.
// The result is passed on unchanged: the count of datasets read, 0 when none is found, or -1 on an
// error.
int ReadCollection(const std::string& strText, CScaleCollection& Collection)
{
    std::istringstream Stream(strText);
    CLineReader Reader;
    return Collection.ReadFromStream(Stream, Reader);
}

// Lists the names in collection order, so a test can check both which datasets were appended and
// where they stand after those already held.
std::vector<std::string> Names(const CScaleCollection& Collection)
{
    std::vector<std::string> vstrNames;
    for (const CScaleDataset& Dataset : Collection.m_lstDatasets)
        vstrNames.push_back(Dataset.m_strName);
    return vstrNames;
}

TEST(CollectionTest, EmptyCollectionWritesTheHeaderOnly)
{
    CScaleCollection Collection;
    EXPECT_EQ(WriteCollection(Collection), HEADER);
    EXPECT_EQ(std::count(HEADER.begin(), HEADER.end(), '\n'), 9);
    EXPECT_EQ(Collection.m_Error.GetError(), "");
}

TEST(CollectionTest, EachDatasetFollowsItsSeparator)
{
    CScaleCollection Collection;
    Collection.m_lstDatasets.push_back(Named("A", "1-4"));
    Collection.m_lstDatasets.push_back(Named("B"));
    CScaleDataset A = Named("A", "1-4");
    CScaleDataset B = Named("B");
    // Each dataset is written exactly as WriteText writes it on its own, with one SEPARATOR before
    // it. Nothing follows the last dataset.
    EXPECT_EQ(WriteCollection(Collection),
              HEADER + SEPARATOR + WriteText(A) + SEPARATOR + WriteText(B));
}

TEST(CollectionTest, SavedFileReadsBackInOrder)
{
    CScaleCollection Saved;
    Saved.m_lstDatasets.push_back(Named("A", "1-4,9"));
    Saved.m_lstDatasets.push_back(Named("", "16"));
    Saved.m_lstDatasets.push_back(Named("C"));
    const std::string strText = WriteCollection(Saved);

    CScaleCollection Opened;
    // The collection to read into already holds a dataset and an old error. Reading appends after
    // the existing dataset and clears the error on success. The result, 3, counts only the
    // datasets read from this text.
    Opened.m_lstDatasets.push_back(Named("already there"));
    Opened.m_Error.SetError("old");
    EXPECT_EQ(ReadCollection(strText, Opened), 3);
    EXPECT_EQ(Opened.m_Error.GetError(), "");
    EXPECT_EQ(Names(Opened), (std::vector<std::string>{"already there", "A", "", "C"}));
    std::vector<std::string> vstrChannels;
    for (const CScaleDataset& Dataset : Opened.m_lstDatasets)
        vstrChannels.push_back(Dataset.GetChannelAssignmentText());
    // The first entry is the dataset that was already there. The other three show that a channel
    // list with a range and a single channel, and an empty one, all come back as written.
    EXPECT_EQ(vstrChannels, (std::vector<std::string>{"", "1-4,9", "16", ""}));
}

TEST(CollectionTest, HeaderOnlyFileHoldsNoDataset)
{
    CScaleCollection Collection;
    Collection.m_lstDatasets.push_back(Named("kept"));
    // The nine header lines hold no dataset, so the result is 0 and the error names the last line
    // read, 8. The dataset already held is kept.
    EXPECT_EQ(ReadCollection(HEADER, Collection), 0);
    EXPECT_EQ(Collection.m_Error.GetError(), "Line 8: No scale dataset found");
    EXPECT_EQ(Names(Collection), std::vector<std::string>{"kept"});
}

TEST(CollectionTest, ErrorInSecondDatasetKeepsTheFirst)
{
    // Lines 0-8 header, 9-15 separator, then the first dataset.
    CScaleDataset First = Named("first");
    const std::string strFirst = HEADER + SEPARATOR + WriteText(First);
    // The count of line feeds in strFirst is the zero-based line of the second "[Scale Begin]".
    // The "[Info]" line stands three lines below it, and that is the line the version error names.
    const int nSecondHead = static_cast<int>(std::count(strFirst.begin(), strFirst.end(), '\n'));
    const std::string strText =
        strFirst + Lines({"[Scale Begin]", "FormatVersion = 100", "[Tuning]", "[Info]"});
    CScaleCollection Collection;
    // The result is -1, yet the complete first dataset stays in the collection. The second
    // dataset, which failed, is not added.
    EXPECT_EQ(ReadCollection(strText, Collection), -1);
    EXPECT_EQ(Collection.m_Error.GetError(),
              "Line " + std::to_string(nSecondHead + 3) + ": Section not version compliant.");
    EXPECT_EQ(Names(Collection), std::vector<std::string>{"first"});
}

TEST(CollectionTest, SingleTuningFileReadsAsOneDataset)
{
    CScaleCollection Collection;
    // A text with no "[Scale Begin]" is still read as one dataset. That dataset takes format
    // version 100.
    EXPECT_EQ(ReadCollection(Lines({"[Tuning]", "Note 69 = 6900"}), Collection), 1);
    ASSERT_EQ(Collection.m_lstDatasets.size(), 1u);
    EXPECT_EQ(Collection.m_lstDatasets.front().m_nFormatVersion, 100);

    CScaleDataset Dataset = Named("single");
    CScaleCollection FromTun;
    // A single dataset written by WriteText, with no collection header, also reads as exactly one
    // dataset and keeps its name.
    EXPECT_EQ(ReadCollection(WriteText(Dataset), FromTun), 1);
    EXPECT_EQ(Names(FromTun), std::vector<std::string>{"single"});
}

TEST(CollectionTest, DatasetsNeedNoSeparators)
{
    const std::string strOne = Declaration200() + Lines({"[Functional Tuning]", "[Scale End]"});
    CScaleCollection Collection;
    // Three datasets placed back to back, with neither header nor separators, are still read as 3.
    EXPECT_EQ(ReadCollection(strOne + strOne + strOne, Collection), 3);
}

TEST(CollectionTest, MissingScaleEndInLastDatasetIsAnError)
{
    const std::string strOne = Declaration200() + Lines({"[Functional Tuning]", "[Scale End]"});
    CScaleCollection Collection;
    // The second dataset stops after "[Mapping]" with no "[Scale End]". Reading fails with -1, and
    // only the complete first dataset is kept.
    EXPECT_EQ(ReadCollection(strOne + Declaration200() + Lines({"[Mapping]"}), Collection), -1);
    EXPECT_EQ(Collection.m_Error.GetError(),
              "Line 8: [Scale End] missing at file end or read error.");
    EXPECT_EQ(Collection.m_lstDatasets.size(), 1u);
}

// Hands out the text, then fails as a disk that cannot be read fails.
class CFailingBuffer : public std::streambuf
{
public:
    // setg hands out the whole text as the get area, so reading succeeds until the text is used
    // up. Only then is underflow called.
    explicit CFailingBuffer(std::string strText) : m_strText(std::move(strText))
    {
        setg(m_strText.data(), m_strText.data(), m_strText.data() + m_strText.size());
    }

protected:
    // Throwing here, instead of returning eof, makes the next read after the text fail. The reader
    // therefore cannot take it for a normal end of file.
    int_type underflow() override { throw std::runtime_error("read error"); }

private:
    std::string m_strText;
};

TEST(CollectionTest, ReadErrorAfterADatasetIsNoEndOfFile)
{
    CScaleDataset First = Named("first");
    // The text ends right after a complete dataset, so a true end of file here would be a clean
    // finish. The throw must instead give -1 and a read error, while the first dataset is kept.
    CFailingBuffer Buffer(HEADER + SEPARATOR + WriteText(First));
    std::istream Stream(&Buffer);
    CLineReader Reader;
    CScaleCollection Collection;
    EXPECT_EQ(Collection.ReadFromStream(Stream, Reader), -1);
    // The error text is searched with find rather than compared whole, so any line prefix in front
    // of ERROR_READING_FILE does not matter.
    EXPECT_NE(Collection.m_Error.GetError().find(ERROR_READING_FILE), std::string::npos)
        << Collection.m_Error.GetError();
    EXPECT_EQ(Names(Collection), std::vector<std::string>{"first"});
}

TEST(CollectionTest, WriterFailureStopsAtThatDataset)
{
    CScaleCollection Collection;
    Collection.m_lstDatasets.push_back(Named("good"));
    Collection.m_lstDatasets.push_back(Named("bad"));
    // A frequency of 0.0 for note 3 cannot be written. Writing stops at the second dataset, so the
    // third, "never", is never reached.
    Collection.m_lstDatasets.back().m_vdFreq[3] = 0.0;
    Collection.m_lstDatasets.push_back(Named("never"));
    std::ostringstream Stream;
    EXPECT_FALSE(Collection.WriteToStream(Stream, 0, 200));
    // The message names the scale by its place in the list and its name.
    EXPECT_EQ(Collection.m_Error.GetError(),
              "Scale 2 \"bad\": Frequency of note 3 cannot be written - file not written.");
    CScaleDataset Good = Named("good");
    // The stream keeps everything written before the failure, including the separator already
    // written for the failing dataset.
    EXPECT_EQ(Stream.str(), HEADER + SEPARATOR + WriteText(Good) + SEPARATOR);

    std::ostringstream Ranged;
    // The range 300 to 400 is refused as a whole, before any dataset is written. Its message
    // replaces the error left by the earlier write.
    EXPECT_FALSE(Collection.WriteToStream(Ranged, 300, 400));
    EXPECT_EQ(Collection.m_Error.GetError(), "Error in version settings - file not written.");
}

class CCollectionFileTest : public ::testing::Test
{
protected:
    // Each test gets its own temporary folder, removed with the fixture. m_Folder is declared
    // after m_Temp, so it is built from a folder that already exists.
    test::CTempFolder m_Temp{"quenbar-collection"};
    const fs::path m_Folder = m_Temp.Path();
};

TEST_F(CCollectionFileTest, FileHasCrLfAndReadsBack)
{
    CScaleCollection Saved;
    Saved.m_lstDatasets.push_back(Named("A", "1-4"));
    Saved.m_lstDatasets.push_back(Named("B", "5"));
    const fs::path Path = m_Folder / "scales.msf";
    ASSERT_TRUE(Saved.WriteToFile(Path.string(), 0, 200)) << Saved.m_Error.GetError();
    EXPECT_EQ(Saved.m_Error.GetError(), "");

    const std::string strBytes = test::ReadFileBytes(Path);
    std::string strExpected;
    // The expected file bytes are the stream text with every '\n' turned into "\r\n". The file and
    // the stream therefore differ only in their line ends.
    for (const char ch : WriteCollection(Saved))
    {
        if (ch == '\n')
            strExpected += '\r';
        strExpected += ch;
    }
    EXPECT_EQ(strBytes, strExpected);

    CScaleCollection Opened;
    // The CR LF file reads back to the same two datasets, in their saved order.
    EXPECT_EQ(Opened.ReadFromFile(Path.string()), 2);
    EXPECT_EQ(Names(Opened), (std::vector<std::string>{"A", "B"}));
}

TEST_F(CCollectionFileTest, OnlyRegularFilesAreOpened)
{
    // A folder, a device, and a path that does not exist each give 0 and ERROR_OPENING_FILE, and
    // each leaves the dataset already held in place.
    for (const std::string& strPath :
         {m_Folder.string(), std::string("/dev/null"), (m_Folder / "missing.msf").string()})
    {
        CScaleCollection Collection;
        Collection.m_lstDatasets.push_back(Named("kept"));
        EXPECT_EQ(Collection.ReadFromFile(strPath), 0) << strPath;
        EXPECT_EQ(Collection.m_Error.GetError(), ERROR_OPENING_FILE);
        EXPECT_EQ(Names(Collection), std::vector<std::string>{"kept"});
    }
}

TEST_F(CCollectionFileTest, EmptyFileHoldsNoDataset)
{
    const fs::path Path = m_Folder / "empty.msf";
    std::ofstream(Path).close();
    CScaleCollection Collection;
    EXPECT_EQ(Collection.ReadFromFile(Path.string()), 0);
    EXPECT_EQ(Collection.m_Error.GetError(), "Line 0: No scale dataset found");
}
} // namespace
} // namespace quenbar
