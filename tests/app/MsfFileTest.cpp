// Open MSF-file and Save MSF-file with scripted answers, and the files they
// write under a comma-decimal locale.

#include <clocale>
#include <locale>

#include "CEditorFixture.h"
#include "app/common/FileBoxes.h"

namespace quenbar::test
{
namespace
{
using OpenMsfTest = CEditorFixture;
using SaveMsfTest = CEditorFixture;

// The whole wording of the Yes/No/Cancel question asked before opening into a list that already
// holds scales. The tests compare it character for character, so any change to the dialog's
// wording must be made here as well.
const QString CLEAR_QUESTION = QStringLiteral(
    "The list already contains scale data. Data from MSF file is appended to the list. Do you "
    "wish to clear the list before opening the file?");

// Builds the warning expected when reading fails: a fixed heading, then the path, then the reason,
// with a blank line (CRLF CRLF) between the parts. Whole warning texts can then be compared
// without parsing them.
QString ReadingFailed(const QString& strPath, const QString& strError)
{
    return QStringLiteral("An error occured when processing file\r\n\r\n") + strPath +
           QStringLiteral("\r\n\r\n") + strError;
}

// Counts line feeds only, so a text that ends in a newline gives its number of lines, and a text
// without any gives 0. The test below uses it to turn a position in a file it builds into a line
// number.
int CountLines(const std::string& strText)
{
    return static_cast<int>(std::count(strText.begin(), strText.end(), '\n'));
}

TEST_F(OpenMsfTest, IntoAnEmptyListAsksNothingAndSelectsTheFirst)
{
    const QString strPath =
        WriteFile(QStringLiteral("four.msf"), MultipleScaleText({"W", "X", "Y", "Z"}));
    // AnswerFile sets the path the next file box returns. Exactly one recorded call means that
    // only the file box was shown: an empty list raises no question.
    m_Prompts.AnswerFile(strPath);
    m_pDialog->OnOpenMsfFile();
    ASSERT_EQ(m_Prompts.m_vCalls.size(), 1u);
    EXPECT_EQ(m_Prompts.m_vCalls[0].m_pBox, &OpenMsfFileBox());
    // Each scale read appears as a line holding "ALL", a tab and the name, in file order.
    EXPECT_EQ(Lines(), (QStringList{"ALL\tW", "ALL\tX", "ALL\tY", "ALL\tZ"}));
    EXPECT_EQ(Selected(), 0);
}

// Yes replaces the list, No appends and keeps the selected index, Cancel
// changes nothing; the question is the same each time.
TEST_F(OpenMsfTest, QuestionBeforeOpeningIntoANonEmptyList)
{
    const QString strPath = WriteFile(QStringLiteral("two.msf"), MultipleScaleText({"Y", "Z"}));
    // Each case pairs an answer with the names and selected index expected after it. Yes leaves
    // only Y and Z with index 1 selected. No appends Y and Z after A to D and keeps index 2.
    // Cancel leaves A to D and index 2.
    const struct
    {
        EAnswer eAnswer;
        QStringList lstNames;
        int nSelected;
    } vCases[] = {{EAnswer::Yes, {"Y", "Z"}, 1},
                  {EAnswer::No, {"A", "B", "C", "D", "Y", "Z"}, 2},
                  {EAnswer::Cancel, {"A", "B", "C", "D"}, 2}};
    for (const auto& Case : vCases)
    {
        // The list, the selection and the recorded calls are reset in every round. Without the
        // reset, CallsOf would also count the previous round's question.
        SetScales({"A", "B", "C", "D"}, 2);
        m_Prompts.m_vCalls.clear();
        m_Prompts.AnswerFile(strPath);
        m_Prompts.Answer(Case.eAnswer);
        m_pDialog->OnOpenMsfFile();
        // CallsOf keeps only the recorded prompts of one kind. Exactly one question must be asked
        // for each answer, Cancel included, and none of them may raise a warning.
        const auto vQuestions = m_Prompts.CallsOf(EPrompt::YesNoCancel);
        ASSERT_EQ(vQuestions.size(), 1u);
        EXPECT_EQ(vQuestions[0].m_strText, CLEAR_QUESTION);
        EXPECT_EQ(Names(), Case.lstNames);
        EXPECT_EQ(Selected(), Case.nSelected);
        EXPECT_TRUE(m_Prompts.Warnings().isEmpty());
        EXPECT_TRUE(ListMatchesCollection());
    }
}

TEST_F(OpenMsfTest, CancelledFileBoxAsksNothing)
{
    SetScales({"A", "B", "C", "D"}, 1);
    m_Prompts.CancelFile();
    m_pDialog->OnOpenMsfFile();
    // Cancelling the file box ends the command at once: that box is the only prompt, and the four
    // names stay.
    EXPECT_EQ(m_Prompts.m_vCalls.size(), 1u);
    EXPECT_EQ(Names(), (QStringList{"A", "B", "C", "D"}));
}

// The datasets before the failing one are appended and shown; the message
// names the line counted from the start of the file.
TEST_F(OpenMsfTest, AFileFailingInItsSecondDatasetKeepsTheFirst)
{
    std::string strText = MultipleScaleText({"First"});
    // The expected line number is derived from the length of the first dataset's text, so it stays
    // correct if that text changes.
    const int nBadLine = CountLines(strText) + 5; // two empty lines, then [Info] is the 4th
    // The second dataset has only a header and an [Info] name. The reader rejects it, and the
    // third dataset after it is never reached: only "First" is added.
    strText += "\n\n[Scale Begin]\nFormat = \"Orvelia-TUN\"\nFormatVersion = 100\n[Info]\n"
               "Name = \"Second\"\n[Scale End]\n";
    strText += MultipleScaleText({"Third"});
    const QString strPath = WriteFile(QStringLiteral("broken.msf"), strText);
    SetScales({"A", "B", "C", "D"}, 3);
    m_Prompts.AnswerFile(strPath);
    // No appends without clearing, so A to D stay, First follows, and the selection on index 3 is
    // kept despite the error.
    m_Prompts.Answer(EAnswer::No);
    m_pDialog->OnOpenMsfFile();
    EXPECT_EQ(Names(), (QStringList{"A", "B", "C", "D", "First"}));
    EXPECT_EQ(Selected(), 3);
    EXPECT_EQ(m_Prompts.Warnings(),
              QStringList{ReadingFailed(strPath, QStringLiteral("Line %1: Section not version "
                                                                "compliant.")
                                                     .arg(nBadLine))});
    EXPECT_TRUE(ListMatchesCollection());
}

TEST_F(OpenMsfTest, YesAndAnUnreadableFileLeaveAnEmptyList)
{
    SetScales({"A", "B", "C", "D"}, 1);
    // No file is written at this path, so opening it fails with "Error opening the file.".
    const QString strPath = PathOf(QStringLiteral("gone.msf"));
    m_Prompts.AnswerFile(strPath);
    m_Prompts.Answer(EAnswer::Yes);
    m_pDialog->OnOpenMsfFile();
    // Yes clears the list before the read, so the failed read leaves it empty with no selection
    // (-1).
    EXPECT_EQ(List()->count(), 0);
    EXPECT_EQ(Selected(), -1);
    EXPECT_EQ(m_Prompts.Warnings(),
              QStringList{ReadingFailed(strPath, QStringLiteral("Error opening the file."))});
}

TEST_F(OpenMsfTest, ASingleTuningFileWithoutBracketsIsOneDataset)
{
    // A plain [Tuning] section with CRLF breaks and no dataset brackets is still read as one
    // dataset. It raises no warning and shows a line with an empty name.
    const QString strPath =
        WriteFile(QStringLiteral("old.msf"), "[Tuning]\r\nnote 69 = 6900\r\nnote 70 = 7000\r\n");
    m_Prompts.AnswerFile(strPath);
    m_pDialog->OnOpenMsfFile();
    EXPECT_TRUE(m_Prompts.Warnings().isEmpty());
    EXPECT_EQ(Lines(), QStringList{QStringLiteral("ALL\t")});
    EXPECT_EQ(Selected(), 0);
}

TEST_F(OpenMsfTest, AnExceptionLeavesTheListAsItWas)
{
    const QString strPath = WriteFile(QStringLiteral("two.msf"), MultipleScaleText({"Y", "Z"}));
    SetScales({"A", "B", "C", "D"}, 2);
    m_Prompts.AnswerFile(strPath);
    // ThrowNext arranges for an exception with this text during the command. The dialog reports it
    // through the same read-failure message, and both the list and the selection are left
    // untouched.
    m_Prompts.ThrowNext("out of luck");
    m_pDialog->OnOpenMsfFile();
    EXPECT_EQ(m_Prompts.Warnings(),
              QStringList{ReadingFailed(strPath, QStringLiteral("out of luck"))});
    EXPECT_EQ(Names(), (QStringList{"A", "B", "C", "D"}));
    EXPECT_EQ(Selected(), 2);
}

TEST_F(SaveMsfTest, SavedAndOpenedAgainGivesTheSameScales)
{
    SetScales({"A", "B", "C", "D"}, 0);
    // Channel assignments on two of the four scales make the round trip cover the assignment
    // column, not only the names.
    AlterScale(0, [](CScaleDataset& Dataset) { ASSERT_TRUE(Dataset.SetChannelAssignment("1-4")); });
    AlterScale(2, [](CScaleDataset& Dataset)
               { ASSERT_TRUE(Dataset.SetChannelAssignment("9,11-12")); });
    // Lines holds each list line as shown, so comparing it before and after the round trip covers
    // names and assignments together.
    const QStringList lstBefore = Lines();

    const QString strPath = PathOf(QStringLiteral("all.msf"));
    m_Prompts.AnswerFile(strPath);
    m_pDialog->OnSaveMsfFile();
    ASSERT_EQ(m_Prompts.m_vCalls.size(), 1u);
    EXPECT_EQ(m_Prompts.m_vCalls[0].m_pBox, &SaveMsfFileBox());
    EXPECT_EQ(Lines(), lstBefore);

    const std::string strBytes = ReadFileBytes(strPath);
    ASSERT_FALSE(strBytes.empty());
    // rfind with start position 0 matches only at the very beginning, so this checks that the file
    // opens with the fixed comment header.
    EXPECT_EQ(strBytes.rfind(";\r\n; This is an Orvelia multiple scales file\r\n", 0), 0u);
    // Walks every line feed and requires a carriage return just before it, so the file uses CRLF
    // throughout. The n > 0 part keeps the index valid if the very first byte is a line feed.
    for (std::size_t n = strBytes.find('\n'); n != std::string::npos;
         n = strBytes.find('\n', n + 1))
        ASSERT_TRUE(n > 0 && strBytes[n - 1] == '\r') << "bare line feed at " << n;

    m_Prompts.AnswerFile(strPath);
    // Yes clears the list first, so the reopened list must equal the saved one exactly rather than
    // holding it twice.
    m_Prompts.Answer(EAnswer::Yes);
    m_pDialog->OnOpenMsfFile();
    EXPECT_EQ(Lines(), lstBefore);
    EXPECT_TRUE(m_Prompts.Warnings().isEmpty());
}

TEST_F(SaveMsfTest, AnEmptyListSavesTheHeaderThatThenHoldsNoDataset)
{
    const QString strPath = PathOf(QStringLiteral("empty.msf"));
    m_Prompts.AnswerFile(strPath);
    m_pDialog->OnSaveMsfFile();
    const std::string strBytes = ReadFileBytes(strPath);
    // An empty list writes only the header: nine line feeds, with a bare ";" comment as the last
    // line.
    EXPECT_EQ(CountLines(strBytes), 9);
    EXPECT_EQ(strBytes.substr(strBytes.size() - 3), ";\r\n");

    m_Prompts.AnswerFile(strPath);
    m_pDialog->OnOpenMsfFile();
    const QStringList lstWarnings = m_Prompts.Warnings();
    ASSERT_EQ(lstWarnings.size(), 1);
    // The reader names some line as the place where no dataset was found. The number is not fixed
    // here; only the start and the end of the message are checked.
    EXPECT_TRUE(lstWarnings[0].startsWith(ReadingFailed(strPath, QStringLiteral("Line "))));
    EXPECT_TRUE(lstWarnings[0].endsWith(QStringLiteral(": No scale dataset found")))
        << lstWarnings[0].toStdString();
    EXPECT_EQ(List()->count(), 0);
}

TEST_F(SaveMsfTest, FailureIsReportedWithTheReason)
{
    SetScales({"A", "B", "C", "D"}, 0);
    // The "missing" directory is never created, so the target cannot be opened. A write failure
    // has its own message, unlike ReadingFailed, and the list keeps its scales.
    m_Prompts.AnswerFile(PathOf(QStringLiteral("missing/all.msf")));
    m_pDialog->OnSaveMsfFile();
    EXPECT_EQ(m_Prompts.Warnings(),
              QStringList{QStringLiteral(
                  "An error occured while writing the file:\r\nError opening the file.")});
    EXPECT_EQ(Names(), (QStringList{"A", "B", "C", "D"}));
}

TEST_F(SaveMsfTest, CancelWritesNothing)
{
    m_Prompts.CancelFile();
    m_pDialog->OnSaveMsfFile();
    // Cancelling the save box must leave the test directory without any file.
    EXPECT_TRUE(QDir(m_Dir.path()).isEmpty());
}

// Qt adopts the user's locale at start-up; the files must not notice.
class CommaLocaleTest : public CEditorFixture
{
protected:
    // Restores the C locale and the C++ global locale saved when the fixture was built, before the
    // base teardown. Otherwise later tests in the same process would run under the comma locale.
    void TearDown() override
    {
        std::setlocale(LC_ALL, m_strOldLocale.c_str());
        std::locale::global(m_OldGlobal);
        CEditorFixture::TearDown();
    }
    // Copied into a std::string at once, because the next setlocale call may overwrite the text
    // that the returned pointer refers to.
    std::string m_strOldLocale = std::setlocale(LC_ALL, nullptr);
    // A default-constructed std::locale is a copy of the global locale at that moment, which is
    // the one in force before the test changes it.
    std::locale m_OldGlobal;
};

TEST_F(CommaLocaleTest, FilesAreByteIdenticalToThoseWrittenInTheCLocale)
{
    const QString strSource =
        WriteFile(QStringLiteral("source.msf"), MultipleScaleText({"A", "B", "C", "D"}));
    // Each run clears the datasets, opens the same source and changes scale 0 with the arguments
    // 60 and 261.6255653. It then writes an MSF file and exports a tuning file, so both writers
    // are compared across locales.
    const auto OpenAndSave = [&](const QString& strTarget, const QString& strTun)
    {
        SetDatasets({});
        m_Prompts.AnswerFile(strSource);
        m_pDialog->OnOpenMsfFile();
        AlterScale(0,
                   [](CScaleDataset& Dataset) { Dataset.InitEqualTemperament(60, 261.6255653); });
        m_Prompts.AnswerFile(strTarget);
        m_pDialog->OnSaveMsfFile();
        m_Prompts.AnswerFile(strTun);
        m_pDialog->OnExportScale();
    };

    // The first run, under the classic C locale, produces the reference bytes.
    std::setlocale(LC_ALL, "C");
    std::locale::global(std::locale::classic());
    OpenAndSave(PathOf(QStringLiteral("c.msf")), PathOf(QStringLiteral("c.tun")));

    // setlocale returns null when the locale is not installed. The assert then stops the test with
    // a hint instead of running a second pass that would prove nothing.
    ASSERT_NE(std::setlocale(LC_ALL, "de_DE.UTF-8"), nullptr) << "locales-all is missing";
    std::locale::global(std::locale("de_DE.UTF-8"));
    // localeconv confirms that the C library now formats decimals with a comma, so the second run
    // really happens under a comma decimal point.
    ASSERT_EQ(std::string(std::localeconv()->decimal_point), ",");
    OpenAndSave(PathOf(QStringLiteral("de.msf")), PathOf(QStringLiteral("de.tun")));

    EXPECT_TRUE(m_Prompts.Warnings().isEmpty());
    const std::string strC = ReadFileBytes(PathOf(QStringLiteral("c.msf")));
    // The decimal frequency must appear with a point in the reference file, so the byte
    // comparisons below cover a number that is sensitive to the locale.
    ASSERT_NE(strC.find("261.6255653"), std::string::npos);
    EXPECT_EQ(ReadFileBytes(PathOf(QStringLiteral("de.msf"))), strC);
    EXPECT_EQ(ReadFileBytes(PathOf(QStringLiteral("de.tun"))),
              ReadFileBytes(PathOf(QStringLiteral("c.tun"))));
}
} // namespace
} // namespace quenbar::test
