// Add scale, Edit Scale and Export scale with scripted answers.

#include <iterator>
#include <string>

#include <QDir>

#include "CEditorFixture.h"
#include "app/common/FileBoxes.h"
#include "scala/CKeyboardMapping.h"
#include "scala/ScalaImport.h"
#include "scale/CScaleDataset.h"
#include "scale/TuningMath.h"

namespace quenbar::test
{
namespace
{
using AddScaleTest = CEditorFixture;
using EditScaleTest = CEditorFixture;
using ExportScaleTest = CEditorFixture;

// The prompt texts are compared character for character, CR LF included, with what the editor
// handed to its text boxes, so any change of wording in the editor has to be made here as well.
const QString NAME_PROMPT = QStringLiteral("Scale name:");
const QString CHANNEL_PROMPT = QStringLiteral(
    "MIDI channels assignment\r\n(Format: '#' for a single channel or '#-#' for a range. "
    "Separate multiple assignments by a ','. The '#' denotes a MIDI channel number. An empty "
    "strings means 'All channels'.)");

QString ReadingFailed(const QString& strPath, const QString& strError)
{
    return QStringLiteral("An error occured when processing file\r\n\r\n") + strPath +
           QStringLiteral("\r\n\r\n") + strError;
}

// The scripted answers are used up in the order the editor asks: file box, then name box, then
// channel box. The name and channel boxes come prefilled with the values read from the file,
// "Alpha" and "2", and the typed answers replace them.
TEST_F(AddScaleTest, AppendsSelectsAndGoesOnToEditing)
{
    // Starting with row 1 selected shows that the new scale takes the selection, not that the
    // selection stays where it was.
    SetScales({"A", "B", "C", "D"}, 1);
    const QString strPath = WriteFile(QStringLiteral("alpha.tun"), TuningFileText("Alpha", "2"));
    m_Prompts.AnswerFile(strPath);
    m_Prompts.AnswerText(QStringLiteral("Beta"));
    m_Prompts.AnswerText(QStringLiteral("1-4,9"));
    m_pDialog->OnAddScale();

    // CallsOf keeps only the recorded prompt calls of one kind, in the order they were made.
    const auto vFiles = m_Prompts.CallsOf(EPrompt::FileName);
    ASSERT_EQ(vFiles.size(), 1u);
    // The file box is told apart by the address of the Add scale box object, not by its title.
    EXPECT_EQ(vFiles[0].m_pBox, &AddScaleFileBox());
    const auto vTexts = m_Prompts.CallsOf(EPrompt::Text);
    ASSERT_EQ(vTexts.size(), 2u);
    EXPECT_EQ(vTexts[0].m_strText, NAME_PROMPT);
    EXPECT_EQ(vTexts[0].m_strInput, QStringLiteral("Alpha"));
    EXPECT_EQ(vTexts[1].m_strText, CHANNEL_PROMPT);
    EXPECT_EQ(vTexts[1].m_strInput, QStringLiteral("2"));
    // The appended line carries the typed channels "1-4,9" and the typed name, not the file's "2"
    // and "Alpha"; it goes at the end, at index 4.
    EXPECT_EQ(Lines(), (QStringList{"ALL\tA", "ALL\tB", "ALL\tC", "ALL\tD", "1-4,9\tBeta"}));
    EXPECT_EQ(Selected(), 4);
    EXPECT_TRUE(m_Prompts.Warnings().isEmpty());
}

// Cancelling both text boxes does not stop the add: the scale keeps the name it already has, which
// for a nameless file is its full path.
TEST_F(AddScaleTest, AScaleWithoutNameEntersUnderItsFullPath)
{
    const QString strPath = WriteFile(QStringLiteral("nameless.tun"), TuningFileText(""));
    m_Prompts.AnswerFile(strPath);
    m_Prompts.CancelText();
    m_Prompts.CancelText();
    m_pDialog->OnAddScale();
    const auto vTexts = m_Prompts.CallsOf(EPrompt::Text);
    ASSERT_EQ(vTexts.size(), 2u);
    // The name box is prefilled with the path, so the fallback name is in place before any answer
    // is given.
    EXPECT_EQ(vTexts[0].m_strInput, strPath);
    EXPECT_EQ(Lines(), QStringList{QStringLiteral("ALL\t") + strPath});
    EXPECT_EQ(Selected(), 0);
}

TEST_F(AddScaleTest, CancelledFileBoxAddsNothing)
{
    SetScales({"A", "B", "C", "D"}, 2);
    m_Prompts.CancelFile();
    m_pDialog->OnAddScale();
    // Exactly one recorded call, the file box: no text box and no warning follow a cancel.
    EXPECT_EQ(m_Prompts.m_vCalls.size(), 1u);
    EXPECT_EQ(Names(), (QStringList{"A", "B", "C", "D"}));
    EXPECT_EQ(Selected(), 2);
}

// A file that cannot be read is reported with its path and the reason; the
// list does not change and no prompt follows.
TEST_F(AddScaleTest, FailuresAreReportedWithPathAndReason)
{
    // Each case gives a file name, the bytes written into it and the exact reason the warning must
    // end with.
    const struct
    {
        const char* pszFile;
        std::string strText;
        QString strError;
    } vCases[] = {
        {"version.tun",
         "[Scale Begin]\r\nFormat = \"Orvelia-TUN\"\r\nFormatVersion = 100\r\n[Info]\r\n",
         QStringLiteral("Line 3: Section not version compliant.")},
        {"bad-format.tun", "[Scale Begin]\nFormat = \"Other\"\n",
         QStringLiteral("Line 1: Format not supported.")},
    };
    for (const auto& Case : vCases)
    {
        // The list and the recorded calls are reset for each case, so one case's warnings and
        // selection cannot leak into the next.
        SetScales({"A", "B", "C", "D"}, 1);
        m_Prompts.m_vCalls.clear();
        const QString strPath = WriteFile(QString::fromLatin1(Case.pszFile), Case.strText);
        m_Prompts.AnswerFile(strPath);
        m_pDialog->OnAddScale();
        EXPECT_EQ(m_Prompts.Warnings(), QStringList{ReadingFailed(strPath, Case.strError)})
            << Case.pszFile;
        EXPECT_TRUE(m_Prompts.CallsOf(EPrompt::Text).empty());
        EXPECT_EQ(Names(), (QStringList{"A", "B", "C", "D"}));
        EXPECT_EQ(Selected(), 1);
    }
}

// A Scala scale is imported with the default mapping (its first degree on
// middle C at 261.6 Hz) and then named and assigned like a tuning file.
TEST_F(AddScaleTest, AScalaScaleIsImportedAndGoesOnToEditing)
{
    SetScales({"A", "B"}, 0);
    // The upper-case ".SCL" extension is enough for the file to be read as a Scala scale rather
    // than as a tuning file.
    const QString strPath = WriteFile(QStringLiteral("fifths.SCL"),
                                      "! fifths.scl\r\nFifths and octaves\r\n 2\r\n3/2\r\n2/1\r\n");
    m_Prompts.AnswerFile(strPath);
    m_Prompts.AnswerText(QStringLiteral("Fifths"));
    m_Prompts.AnswerText(QStringLiteral("5"));
    m_pDialog->OnAddScale();

    const auto vTexts = m_Prompts.CallsOf(EPrompt::Text);
    ASSERT_EQ(vTexts.size(), 2u);
    // The name box is prefilled with the description line of the Scala file.
    EXPECT_EQ(vTexts[0].m_strInput, QStringLiteral("Fifths and octaves"));
    EXPECT_TRUE(m_Prompts.Warnings().isEmpty());
    EXPECT_EQ(Lines(), (QStringList{"ALL\tA", "ALL\tB", "5\tFifths"}));
    EXPECT_EQ(Selected(), 2);
    const CScaleDataset& Added = Scales().back();
    // Index 60 holds the first degree at middle C; the two degrees 3/2 and 2/1 land on indexes 61
    // and 62 as 1.5 and 2 times that frequency.
    EXPECT_NEAR(Added.m_vdFreq[60], 261.6255653005986, 1e-9);
    EXPECT_NEAR(Added.m_vdFreq[61], 261.6255653005986 * 1.5, 1e-9);
    EXPECT_NEAR(Added.m_vdFreq[62], 261.6255653005986 * 2.0, 1e-9);
}

TEST_F(AddScaleTest, ABrokenScalaScaleIsReportedWithItsLine)
{
    const QString strPath = WriteFile(QStringLiteral("broken.scl"), "Broken\n1\nnot a pitch\n");
    m_Prompts.AnswerFile(strPath);
    m_pDialog->OnAddScale();
    const QStringList lstWarnings = m_Prompts.Warnings();
    ASSERT_EQ(lstWarnings.size(), 1);
    EXPECT_TRUE(lstWarnings[0].startsWith(ReadingFailed(strPath, QStringLiteral("Line 2: "))))
        << lstWarnings[0].toStdString();
    EXPECT_TRUE(m_Prompts.CallsOf(EPrompt::Text).empty());
    // A failed Scala import adds no line to the list, which started empty.
    EXPECT_EQ(List()->count(), 0);
}

TEST_F(AddScaleTest, APathThatCannotBeOpenedSaysSo)
{
    // A folder passes the box's existence check but is no file to read.
    const QString strFolder = PathOf(QStringLiteral("folder.tun"));
    // The folder exists, so the file box accepts it, and the failure comes only when the editor
    // tries to open it as a file.
    ASSERT_TRUE(QDir().mkpath(strFolder));
    m_Prompts.AnswerFile(strFolder);
    m_pDialog->OnAddScale();
    EXPECT_EQ(m_Prompts.Warnings(),
              QStringList{ReadingFailed(strFolder, QStringLiteral("Error opening the file."))});
    EXPECT_EQ(List()->count(), 0);
}

TEST_F(AddScaleTest, AnEmptyFileHoldsNoDataset)
{
    // The file holds only a comment line, so reading it finds no dataset at all.
    const QString strPath = WriteFile(QStringLiteral("empty.tun"), "; nothing here\r\n");
    m_Prompts.AnswerFile(strPath);
    m_pDialog->OnAddScale();
    const QStringList lstWarnings = m_Prompts.Warnings();
    ASSERT_EQ(lstWarnings.size(), 1);
    // Only the header with "Line " and the closing words are fixed; the line number the reader
    // reports is not.
    EXPECT_TRUE(lstWarnings[0].startsWith(ReadingFailed(strPath, QStringLiteral("Line "))))
        << lstWarnings[0].toStdString();
    EXPECT_TRUE(lstWarnings[0].endsWith(QStringLiteral(": No scale dataset found")))
        << lstWarnings[0].toStdString();
    EXPECT_EQ(List()->count(), 0);
}

TEST_F(AddScaleTest, TheFileIsNamedInTheLocalEncodingOfFileNames)
{
    // A path with a non-ASCII letter must come back unchanged in the list line, with no warning.
    const QString strPath = WriteFile(QStringLiteral("Stimmung-ä.tun"), TuningFileText(""));
    m_Prompts.AnswerFile(strPath);
    m_Prompts.CancelText();
    m_Prompts.CancelText();
    m_pDialog->OnAddScale();
    EXPECT_TRUE(m_Prompts.Warnings().isEmpty());
    EXPECT_EQ(Lines(), QStringList{QStringLiteral("ALL\t") + strPath});
}

// The name box is prefilled with the current name "C" and the channel box with an empty text,
// because the scale is assigned to all channels.
TEST_F(EditScaleTest, NameAndChannelsAreAskedInTurn)
{
    SetScales({"A", "B", "C", "D"}, 2);
    m_Prompts.AnswerText(QStringLiteral("Werckmeister III"));
    m_Prompts.AnswerText(QStringLiteral("1-4,9"));
    m_pDialog->OnEditScale();
    EXPECT_EQ(Lines(), (QStringList{"ALL\tA", "ALL\tB", "1-4,9\tWerckmeister III", "ALL\tD"}));
    EXPECT_EQ(Selected(), 2);
    const auto vTexts = m_Prompts.CallsOf(EPrompt::Text);
    ASSERT_EQ(vTexts.size(), 2u);
    EXPECT_EQ(vTexts[0].m_strInput, QStringLiteral("C"));
    EXPECT_EQ(vTexts[1].m_strInput, QString());
}

// An empty answer to the name box gives "UNNAMED", while a cancelled name box keeps the old name,
// even an empty one.
TEST_F(EditScaleTest, EmptyNameBecomesUnnamedAndCancelKeepsTheOldName)
{
    SetScales({"A", "B", "C", "D"}, 1);
    m_Prompts.AnswerText(QString());
    m_Prompts.CancelText();
    m_pDialog->OnEditScale();
    EXPECT_EQ(Names(), (QStringList{"A", "UNNAMED", "C", "D"}));

    // Here the old name is empty, and cancelling keeps it empty: the line then ends right after
    // the tab.
    SetScales({"A", "", "C", "D"}, 1);
    m_Prompts.CancelText();
    m_Prompts.CancelText();
    m_pDialog->OnEditScale();
    EXPECT_EQ(Names(), (QStringList{"A", "", "C", "D"}));
    EXPECT_EQ(Lines()[1], QStringLiteral("ALL\t"));
}

TEST_F(EditScaleTest, NamesAreNotTrimmedAndHaveNoLengthLimit)
{
    SetScales({"A", "B", "C", "D"}, 1);
    // Twenty thousand repeats of " x " make 60000 characters with a space at both ends, and they
    // are stored as they are.
    const QString strLong = QStringLiteral(" x ").repeated(20000);
    m_Prompts.AnswerText(strLong);
    m_Prompts.CancelText();
    m_pDialog->OnEditScale();
    EXPECT_EQ(Names()[1], strLong);
}

// The name bytes are not valid UTF-8; the list shows them as strShown. Answering the name box with
// that same text keeps the original bytes rather than storing the shown text again.
TEST_F(EditScaleTest, ANameConfirmedUnchangedKeepsItsBytes)
{
    SetScales({"A", "B", "C", "D"}, 2);
    const std::string strLatin = "Gr\xfc\xdf"
                                 "e \x81";
    // AlterScale changes the dataset at that index in the editor's document.
    AlterScale(2, [&](CScaleDataset& Dataset) { Dataset.m_strName = strLatin; });
    const QString strShown = QStringLiteral("Grüße \u0081");
    EXPECT_EQ(Lines()[2], QStringLiteral("ALL\t") + strShown);

    m_Prompts.AnswerText(strShown);
    m_Prompts.CancelText();
    m_pDialog->OnEditScale();
    EXPECT_EQ(Scale(2).m_strName, strLatin);
    EXPECT_EQ(m_Prompts.CallsOf(EPrompt::Text)[0].m_strInput, strShown);

    // A changed name is stored as UTF-8.
    m_Prompts.AnswerText(QStringLiteral("Grüße!"));
    m_Prompts.CancelText();
    m_pDialog->OnEditScale();
    EXPECT_EQ(Scale(2).m_strName, "Gr\xc3\xbc\xc3\x9f"
                                  "e!");
    EXPECT_EQ(Lines()[2], QStringLiteral("ALL\tGrüße!"));
}

// The name box is cancelled, then "x" and "1-2,x" are each rejected with a warning, and each new
// channel box is prefilled with the text just rejected. The final cancel ends the edit.
TEST_F(EditScaleTest, RejectedChannelsAskAgainWithTheRejectedText)
{
    SetScales({"A", "B", "C", "D"}, 1);
    AlterScale(1, [](CScaleDataset& Dataset) { ASSERT_TRUE(Dataset.SetChannelAssignment("3")); });
    m_Prompts.CancelText();
    m_Prompts.AnswerText(QStringLiteral("x"));
    m_Prompts.AnswerText(QStringLiteral("1-2,x"));
    m_Prompts.CancelText();
    m_pDialog->OnEditScale();

    const auto vTexts = m_Prompts.CallsOf(EPrompt::Text);
    ASSERT_EQ(vTexts.size(), 4u);
    // The first channel box is prefilled with the assignment already stored, "3".
    EXPECT_EQ(vTexts[1].m_strInput, QStringLiteral("3"));
    EXPECT_EQ(vTexts[2].m_strInput, QStringLiteral("x"));
    EXPECT_EQ(vTexts[3].m_strInput, QStringLiteral("1-2,x"));
    EXPECT_EQ(m_Prompts.Warnings(), (QStringList{"Syntax error in MIDI channels assignment.",
                                                 "Syntax error in MIDI channels assignment."}));
    // The assignment keeps its earlier value, not a part of the rejected text.
    EXPECT_EQ(Lines()[1], QStringLiteral("3\tB"));
}

// After one rejected text the next channel box is still read, and "10-12, 16" is accepted; the
// list shows it as "10-12,16", without the space.
TEST_F(EditScaleTest, AnAcceptedTextAfterARejectedOneIsApplied)
{
    SetScales({"A", "B", "C", "D"}, 3);
    m_Prompts.CancelText();
    m_Prompts.AnswerText(QStringLiteral("17-x"));
    m_Prompts.AnswerText(QStringLiteral("10-12, 16"));
    m_pDialog->OnEditScale();
    EXPECT_EQ(m_Prompts.Warnings().size(), 1);
    EXPECT_EQ(Lines()[3], QStringLiteral("10-12,16\tD"));
}

// An empty channel text replaces "1-4" with all channels: the line shows "ALL" and the stored
// range list is emptied.
TEST_F(EditScaleTest, AnEmptyChannelTextMeansAllChannels)
{
    SetScales({"A", "B", "C", "D"}, 0);
    AlterScale(0, [](CScaleDataset& Dataset) { ASSERT_TRUE(Dataset.SetChannelAssignment("1-4")); });
    m_Prompts.CancelText();
    m_Prompts.AnswerText(QString());
    m_pDialog->OnEditScale();
    EXPECT_EQ(Lines()[0], QStringLiteral("ALL\tA"));
    EXPECT_TRUE(Scale(0).m_lstChannelRanges.empty());
}

// With no selection the command returns before any prompt appears.
TEST_F(EditScaleTest, NothingSelectedDoesNothing)
{
    SetScales({"A", "B", "C", "D"}, -1);
    m_pDialog->OnEditScale();
    EXPECT_TRUE(m_Prompts.m_vCalls.empty());
    EXPECT_EQ(Selected(), -1);
}

TEST_F(ExportScaleTest, WritesTheSelectedScaleAsATuningFile)
{
    SetScales({"A", "B", "C", "D"}, 2);
    AlterScale(2, [](CScaleDataset& Dataset) { ASSERT_TRUE(Dataset.SetChannelAssignment("5")); });
    const QString strPath = PathOf(QStringLiteral("c.tun"));
    m_Prompts.AnswerFile(strPath);
    m_pDialog->OnExportScale();
    const auto vFiles = m_Prompts.CallsOf(EPrompt::FileName);
    ASSERT_EQ(vFiles.size(), 1u);
    EXPECT_EQ(vFiles[0].m_pBox, &ExportScaleFileBox());
    EXPECT_TRUE(m_Prompts.Warnings().isEmpty());

    const std::string strBytes = ReadFileBytes(strPath);
    // The first line feed must come right after the first carriage return.
    EXPECT_EQ(strBytes.find("\n"), strBytes.find("\r\n") + 1) << "lines end in CR LF";
    std::string strExpected = TuningFileText("C", "5");
    std::string strCrLf;
    // The expected text is turned into CR LF by putting a CR before every LF, so it can be
    // compared byte for byte with the file.
    for (const char ch : strExpected)
    {
        if (ch == '\n')
            strCrLf += '\r';
        strCrLf += ch;
    }
    EXPECT_EQ(strBytes, strCrLf);
    EXPECT_EQ(Names(), (QStringList{"A", "B", "C", "D"}));
    EXPECT_EQ(Selected(), 2);
}

// 1 byte for "a" plus 119 letters of 2 bytes each gives 239 bytes; a 120th letter would make 241.
TEST_F(ExportScaleTest, SuggestsTheScaleNameForTheFile)
{
    // A name too long for a file name is cut between characters: "a" and
    // 150 two-byte letters leave "a" and 119 of them in 240 bytes.
    std::string strLong = "a";
    QString strLongCut = QStringLiteral("a");
    for (int i = 0; i < 150; ++i)
    {
        strLong += "\xC3\xA9";
        if (i < 119)
            strLongCut += QChar(0xE9);
    }
    struct
    {
        std::string strName;
        QString strSuggested;
    } const aCases[] = {
        {"Meantone", QStringLiteral("Meantone.tun")},
        {"13 equal divisions of 3/1", QStringLiteral("13 equal divisions of 3_1.tun")},
        {"Equal steps of 88.0 cents", QStringLiteral("Equal steps of 88.0 cents.tun")},
        {"a\\b:c*d?e\"f<g>h|i\tj", QStringLiteral("a_b_c_d_e_f_g_h_i_j.tun")},
        {" .hidden. ", QStringLiteral("hidden.tun")},
        {"Gamelan \xE9", QStringLiteral("Gamelan \u00E9.tun")},
        {"Gamelan \xC3\xA9", QStringLiteral("Gamelan \u00E9.tun")},
        // A scale added without a name is named by the path it came from.
        {"/home/musician/scales/lydian.tun", QStringLiteral("lydian.tun")},
        {" . ", QString()},
        {strLong, strLongCut + QStringLiteral(".tun")},
    };
    for (const auto& Case : aCases)
    {
        // SCOPED_TRACE names the case in any failure inside this turn of the loop.
        SCOPED_TRACE(Case.strName);
        SetScales({"A", Case.strName.c_str()}, 1);
        m_Prompts.m_vCalls.clear();
        // The file box is cancelled, so nothing is written and only its suggested name is checked.
        m_Prompts.CancelFile();
        m_pDialog->OnExportScale();
        const auto vFiles = m_Prompts.CallsOf(EPrompt::FileName);
        ASSERT_EQ(vFiles.size(), 1u);
        EXPECT_EQ(vFiles[0].m_pBox, &ExportScaleFileBox());
        EXPECT_EQ(vFiles[0].m_strInput, Case.strSuggested);
    }
}

// Exporting to ".SCL" also writes a keyboard mapping "b.kbm" beside the scale. Importing the scale
// with that mapping must give back the same frequencies.
TEST_F(ExportScaleTest, ScalaScaleWithItsMappingBesideIt)
{
    SetScales({"A", "B", "C", "D"}, 1);
    const QString strPath = PathOf(QStringLiteral("b.SCL"));
    m_Prompts.AnswerFile(strPath);
    m_pDialog->OnExportScale();
    EXPECT_TRUE(m_Prompts.Warnings().isEmpty()) << m_Prompts.Warnings().join('\n').toStdString();

    CKeyboardMapping Mapping;
    // The test treats a return of 1 as a successful read.
    ASSERT_EQ(Mapping.ReadFromFile(PathOf(QStringLiteral("b.kbm")).toStdString()), 1)
        << Mapping.m_Error.GetError();
    CScaleDataset Imported;
    ASSERT_EQ(ImportScalaFile(strPath.toStdString(), Mapping, Imported), 1)
        << Imported.m_Error.GetError();
    const CScaleDataset& Exported = Scale(1);
    EXPECT_EQ(Imported.m_strName, "B");
    // Each frequency must match within a millionth of a cent.
    for (std::size_t i = 0; i < Exported.m_vdFreq.size(); ++i)
        EXPECT_NEAR(FreqToCents(Imported.m_vdFreq[i], Exported.m_vdFreq[i]), 0.0, 1e-6) << i;
    // rfind with start position 0 can only find the header at the very start of the file, so a
    // result of 0 means the file begins with it.
    EXPECT_EQ(ReadFileBytes(strPath).rfind("! Scale exported by Quenbar from B\r\n", 0), 0u);

    // Into a folder that does not exist: the message, and no file.
    m_Prompts.AnswerFile(PathOf(QStringLiteral("no-such-folder/b.scl")));
    m_pDialog->OnExportScale();
    EXPECT_EQ(m_Prompts.Warnings(),
              QStringList{QStringLiteral(
                  "An error occured while writing the file:\r\nError opening the file.")});
    EXPECT_EQ(Names(), (QStringList{"A", "B", "C", "D"}));
}

// A missing folder fails when the file is opened, and the list of scales stays as it was.
TEST_F(ExportScaleTest, FailureIsReportedWithTheReason)
{
    SetScales({"A", "B", "C", "D"}, 1);
    m_Prompts.AnswerFile(PathOf(QStringLiteral("no-such-folder/b.tun")));
    m_pDialog->OnExportScale();
    EXPECT_EQ(m_Prompts.Warnings(),
              QStringList{QStringLiteral(
                  "An error occured while writing the file:\r\nError opening the file.")});
    EXPECT_EQ(Names(), (QStringList{"A", "B", "C", "D"}));
}

TEST_F(ExportScaleTest, CancelOrNothingSelectedWritesNothing)
{
    SetScales({"A", "B", "C", "D"}, 1);
    m_Prompts.CancelFile();
    m_pDialog->OnExportScale();
    EXPECT_EQ(m_Prompts.m_vCalls.size(), 1u);
    // The fixture folder is still empty, so a cancelled box leaves no file behind.
    EXPECT_TRUE(QDir(m_Dir.path()).isEmpty());

    m_Prompts.m_vCalls.clear();
    // Clearing the selection makes the command return before it shows its file box.
    List()->SetCurSel(-1);
    m_pDialog->OnExportScale();
    EXPECT_TRUE(m_Prompts.m_vCalls.empty());
}
} // namespace
} // namespace quenbar::test
