// The real boxes behind the editor's commands: Qt's file box, message boxes,
// the text input box and the About box, answered from a timer as a user
// would answer them.

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>

#include "CBoxAnswerer.h"
#include "CEditorFixture.h"
#include "app/assembly/EditorAssembly.h"
#include "app/common/CAboutDialog.h"
#include "app/common/CNoSettingsScope.h"
#include "app/common/CQtUserPrompts.h"
#include "app/common/CTextInputDialog.h"
#include "app/common/FileBoxes.h"
#include "document/CAddScalesCommand.h"

namespace quenbar::test
{
namespace
{
// Drives the real editor window with the real Qt prompts. CBoxAnswerer answers each box as it
// appears, in the order the answers were queued.
class RealDialogsTest : public ::testing::Test
{
protected:
    // The temporary folder must exist before any test writes files into it, and the window must be
    // exposed before its commands open boxes on top of it.
    void SetUp() override
    {
        ASSERT_TRUE(m_Dir.isValid());
        m_pDialog = AssembleEditor(m_Prompts);
        m_pDialog->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(m_pDialog.get()));
    }
    // The window is destroyed before the answerer is checked, so any box it still opens while
    // closing is counted too. Any queued answer left unused fails the test, and so does any box
    // that had no answer.
    void TearDown() override
    {
        m_pDialog.reset();
        EXPECT_TRUE(m_Answerer.AllUsed()) << "a box that was expected did not come";
        EXPECT_EQ(m_Answerer.Unexpected(), 0)
            << "boxes came that were not expected: "
            << m_Answerer.UnexpectedBoxes().join(QStringLiteral(", ")).toStdString();
    }
    // A list of one scale as a starting point, outside the undo stack.
    void SetOneScale(const std::string& strName)
    {
        // The scale goes straight into the document, not through the undo stack, and is marked
        // saved, so commands see a list without unsaved changes. RefreshList then fills the list
        // widget from the document.
        CScaleDataset Dataset;
        Dataset.m_strName = strName;
        CAddScalesCommand Add(0, {Dataset}, "Set up");
        m_pDialog->Document().Apply(Add);
        m_pDialog->Document().MarkSaved();
        m_pDialog->RefreshList();
    }
    // The text of every line in the list widget, such as "ALL\tA", in the order shown.
    QStringList Lines() const
    {
        QStringList lstLines;
        for (int i = 0; i < m_pDialog->m_list->count(); ++i)
            lstLines.append(m_pDialog->m_list->item(i)->text());
        return lstLines;
    }
    QString WriteFile(const QString& strName, const std::string& strBytes)
    {
        // The path lies inside the temporary folder; the QFile is closed when it goes out of
        // scope, so the bytes are in the file before the caller uses the returned path.
        QFile File(m_Dir.filePath(strName));
        EXPECT_TRUE(File.open(QIODevice::WriteOnly));
        File.write(strBytes.data(), static_cast<qint64>(strBytes.size()));
        return File.fileName();
    }
    /// Types a name into a file box and confirms it.
    void ThenFileName(const QString& strName, QFileDialog::AcceptMode eMode)
    {
        // Queues one answer. The checks run when the next box appears, and a box of another class
        // fails the assertion with its class name.
        m_Answerer.Then(
            [strName, eMode](QWidget* pBox)
            {
                auto* pFileBox = qobject_cast<QFileDialog*>(pBox);
                ASSERT_NE(pFileBox, nullptr) << pBox->metaObject()->className();
                EXPECT_EQ(pFileBox->acceptMode(), eMode);
                // "fileNameEdit" is the object name of the name field in Qt's own, non-native file
                // box, which the box setup asks for.
                auto* pEdit = pFileBox->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
                ASSERT_NE(pEdit, nullptr);
                pEdit->setText(strName);
                QDialog* pAsDialog = pFileBox; // accept() is protected in QFileDialog
                // The accept is not called inside the answer itself; CBoxAnswerer::Later runs it
                // afterwards, with the box as its context object.
                CBoxAnswerer::Later(pAsDialog, [pAsDialog] { pAsDialog->accept(); });
            });
    }
    /// Checks a message box and clicks one of its buttons.
    void ThenMessage(QMessageBox::StandardButton eClick,
                     std::function<void(QMessageBox*)> fnCheck = nullptr)
    {
        m_Answerer.Then(
            [eClick, fnCheck](QWidget* pBox)
            {
                auto* pMessage = qobject_cast<QMessageBox*>(pBox);
                ASSERT_NE(pMessage, nullptr) << pBox->metaObject()->className();
                if (fnCheck)
                    fnCheck(pMessage);
                // button() returns null if the box lacks that standard button, which fails the
                // assertion instead of crashing.
                QAbstractButton* pButton = pMessage->button(eClick);
                ASSERT_NE(pButton, nullptr);
                CBoxAnswerer::Later(pButton, [pButton] { pButton->click(); });
            });
    }

    // Qt's file box stores its folders and views in the user's settings; as
    // in the editor, they go to a folder that is removed afterwards.
    const CNoSettingsScope m_NoSettings;
    QTemporaryDir m_Dir;
    CQtUserPrompts m_Prompts;
    CBoxAnswerer m_Answerer;
    std::unique_ptr<CMainDialog> m_pDialog;
};

TEST_F(RealDialogsTest, OpenTwiceThroughTheFileBoxWithTheQuestionInBetween)
{
    // An .msf file with four scales, all on all channels.
    const QString strPath =
        WriteFile(QStringLiteral("four.msf"), MultipleScaleText({"A", "B", "C", "D"}));
    ThenFileName(strPath, QFileDialog::AcceptOpen);
    m_pDialog->OnOpenMsfFile();
    EXPECT_EQ(Lines(), (QStringList{"ALL\tA", "ALL\tB", "ALL\tC", "ALL\tD"}));

    ThenFileName(strPath, QFileDialog::AcceptOpen);
    // The second open finds a filled list and asks first; answering No still reads the file, and
    // the four new lines join the four present, giving 8.
    ThenMessage(QMessageBox::No,
                [](QMessageBox* pBox)
                {
                    EXPECT_EQ(pBox->icon(), QMessageBox::Warning);
                    EXPECT_EQ(pBox->windowTitle(), QStringLiteral("Quenbar"));
                    EXPECT_EQ(pBox->standardButtons(),
                              QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
                    // Cancel is both the default and the escape button, so Enter or Escape leaves
                    // the list as it is.
                    EXPECT_EQ(pBox->defaultButton(), pBox->button(QMessageBox::Cancel));
                    EXPECT_EQ(pBox->escapeButton(), pBox->button(QMessageBox::Cancel));
                    EXPECT_TRUE(pBox->text().startsWith(
                        QStringLiteral("The list already contains scale data.")));
                });
    m_pDialog->OnOpenMsfFile();
    EXPECT_EQ(Lines().size(), 8);
}

TEST_F(RealDialogsTest, TheFileBoxLeavesItsStateInThePrivateSettingsFolder)
{
    const QString strPath = WriteFile(QStringLiteral("one.msf"), MultipleScaleText({"A"}));
    ThenFileName(strPath, QFileDialog::AcceptOpen);
    m_pDialog->OnOpenMsfFile();
    EXPECT_EQ(Lines(), QStringList{QStringLiteral("ALL\tA")});
    // The file box's state lands in the folder that CNoSettingsScope provides, in Qt's own
    // settings file, and not in the user's settings.
    EXPECT_TRUE(QFile::exists(m_NoSettings.Path() + QStringLiteral("/QtProject.conf")));
}

TEST_F(RealDialogsTest, SaveAddsTheExtensionBeforeAskingToOverwrite)
{
    // The typed name has no extension; the box adds "msf", its default suffix, so the file is
    // written as saved.msf.
    const QString strTyped = m_Dir.filePath(QStringLiteral("saved"));
    const QString strSaved = strTyped + QStringLiteral(".msf");
    ThenFileName(strTyped, QFileDialog::AcceptSave);
    m_pDialog->OnSaveMsfFile();
    ASSERT_TRUE(QFile::exists(strSaved));
    EXPECT_FALSE(QFile::exists(strTyped));
    // The saved file is replaced by an empty one, so the second save meets an existing name and a
    // size check can tell whether it was written.
    ASSERT_TRUE(QFile::remove(strSaved));
    ASSERT_TRUE(QFile(strSaved).open(QIODevice::WriteOnly));

    // The second time the name with its extension exists: the box asks.
    ThenFileName(strTyped, QFileDialog::AcceptSave);
    // The question names saved.msf, which shows that the suffix was added before the box checked
    // for an existing file.
    ThenMessage(QMessageBox::Yes, [&](QMessageBox* pBox)
                { EXPECT_TRUE(pBox->text().contains(QStringLiteral("saved.msf"))); });
    m_pDialog->OnSaveMsfFile();
    // A size above 0 shows the empty file was overwritten; no file without the suffix ever
    // appears.
    EXPECT_GT(QFileInfo(strSaved).size(), 0);
    EXPECT_FALSE(QFile::exists(strTyped));
}

TEST_F(RealDialogsTest, DecliningToOverwriteKeepsTheBoxOpen)
{
    const QString strSaved = WriteFile(QStringLiteral("keep.msf"), "untouched");
    ThenFileName(strSaved, QFileDialog::AcceptSave);
    // Answering No to the overwrite question sends the user back to the file box, which is still
    // open; the third answer rejects it there.
    ThenMessage(QMessageBox::No);
    m_Answerer.Then(
        [](QWidget* pBox)
        {
            auto* pFileBox = qobject_cast<QFileDialog*>(pBox);
            ASSERT_NE(pFileBox, nullptr);
            CBoxAnswerer::Later(pFileBox, [pFileBox] { pFileBox->reject(); });
        });
    m_pDialog->OnSaveMsfFile();
    // The file was never written, so it still holds exactly the bytes it started with.
    EXPECT_EQ(ReadFileBytes(strSaved), "untouched");
}

// Export scale opens the file box with the scale's name, made fit for a file
// name, in its name field, where the user sees it and may keep it.
TEST_F(RealDialogsTest, ExportShowsTheScaleNameInTheFileBox)
{
    // A name with a slash: the export must turn it into a name fit for a file.
    SetOneScale("Meantone 1/4");
    QString strShown;
    m_Answerer.Then(
        [&strShown](QWidget* pBox)
        {
            auto* pFileBox = qobject_cast<QFileDialog*>(pBox);
            ASSERT_NE(pFileBox, nullptr) << pBox->metaObject()->className();
            EXPECT_EQ(pFileBox->acceptMode(), QFileDialog::AcceptSave);
            auto* pEdit = pFileBox->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            ASSERT_NE(pEdit, nullptr);
            strShown = pEdit->text();
            CBoxAnswerer::Later(pFileBox, [pFileBox] { pFileBox->reject(); });
        });
    m_pDialog->OnExportScale();
    // The slash became an underscore and the tuning file extension was added: "Meantone 1/4" is
    // shown as "Meantone 1_4.tun".
    EXPECT_EQ(strShown, QStringLiteral("Meantone 1_4.tun"));
}

TEST_F(RealDialogsTest, AFailureShowsTheWarningBox)
{
    SetOneScale("");
    // The folder "missing" does not exist, so the file cannot be opened for writing and the export
    // fails.
    ThenFileName(m_Dir.filePath(QStringLiteral("missing/x.tun")), QFileDialog::AcceptSave);
    ThenMessage(QMessageBox::Ok,
                [](QMessageBox* pBox)
                {
                    EXPECT_EQ(pBox->icon(), QMessageBox::Warning);
                    EXPECT_EQ(pBox->windowTitle(), QStringLiteral("Quenbar"));
                    EXPECT_EQ(pBox->standardButtons(), QMessageBox::Ok);
                    // The message is plain text, so the error text is shown as it is written and
                    // is never read as markup.
                    EXPECT_EQ(pBox->textFormat(), Qt::PlainText);
                    EXPECT_EQ(pBox->text(), QStringLiteral("An error occured while writing the "
                                                           "file:\nError opening the file."));
                });
    m_pDialog->OnExportScale();
}

TEST_F(RealDialogsTest, TextInputBoxReturnsWhatWasTypedOnOkOnly)
{
    SetOneScale("Old");
    // 4000 copies of ten digits, a name of 40000 characters.
    const QString strLong = QStringLiteral("0123456789").repeated(4000);
    // The edit command asks two questions in turn: first the name, then the channels.
    m_Answerer.Then(
        [&](QWidget* pBox)
        {
            auto* pInput = qobject_cast<CTextInputDialog*>(pBox);
            ASSERT_NE(pInput, nullptr) << pBox->metaObject()->className();
            EXPECT_EQ(pInput->windowTitle(), QStringLiteral("Dialog"));
            EXPECT_EQ(pInput->m_pPrompt->text(), QStringLiteral("Scale name:"));
            EXPECT_EQ(pInput->m_pEdit->text(), QStringLiteral("Old"));
            EXPECT_EQ(pInput->m_pOkButton->text(), QStringLiteral("OK"));
            EXPECT_EQ(pInput->m_pCancelButton->text(), QStringLiteral("Abbrechen"));
            EXPECT_TRUE(pInput->m_pOkButton->isDefault());
            pInput->m_pEdit->setText(strLong);
            QPushButton* pOk = pInput->m_pOkButton;
            CBoxAnswerer::Later(pOk, [pOk] { pOk->click(); });
        });
    m_Answerer.Then(
        [](QWidget* pBox)
        {
            auto* pInput = qobject_cast<CTextInputDialog*>(pBox);
            ASSERT_NE(pInput, nullptr);
            EXPECT_EQ(pInput->m_pPrompt->text(),
                      QStringLiteral("MIDI channels assignment\n(Format: '#' for a single channel "
                                     "or '#-#' for a range. Separate multiple assignments by a "
                                     "','. The '#' denotes a MIDI channel number. An empty "
                                     "strings means 'All channels'.)"));
            // Typed into the channels box, then Cancel; the channel ranges must stay as they were.
            QTest::keyClicks(pInput->m_pEdit, QStringLiteral("1-4"));
            QPushButton* pCancel = pInput->m_pCancelButton;
            CBoxAnswerer::Later(pCancel, [pCancel] { pCancel->click(); });
        });
    m_pDialog->OnEditScale();
    // The OK of the first box kept the whole 40000-character name.
    EXPECT_EQ(m_pDialog->Document().GetDatasets().back().m_strName, strLong.toStdString());
    // The Cancel of the second box dropped the typed "1-4", so the scale still has no channel
    // ranges.
    EXPECT_TRUE(m_pDialog->Document().GetDatasets().back().m_lstChannelRanges.empty());
}

TEST_F(RealDialogsTest, EnterConfirmsAndEscapeCancelsTheTextInputBox)
{
    QString strText = QStringLiteral("start");
    m_Answerer.Then(
        [](QWidget* pBox)
        {
            auto* pInput = qobject_cast<CTextInputDialog*>(pBox);
            ASSERT_NE(pInput, nullptr);
            QLineEdit* pEdit = pInput->m_pEdit;
            CBoxAnswerer::Later(pEdit,
                                [pEdit]
                                {
                                    // End moves the cursor behind "start", so "ed" is appended and
                                    // Return confirms "started".
                                    QTest::keyClick(pEdit, Qt::Key_End);
                                    QTest::keyClicks(pEdit, QStringLiteral("ed"));
                                    QTest::keyClick(pEdit, Qt::Key_Return);
                                });
        });
    EXPECT_TRUE(m_Prompts.AskText(m_pDialog.get(), QStringLiteral("Prompt"), strText));
    EXPECT_EQ(strText, QStringLiteral("started"));

    m_Answerer.Then(
        [](QWidget* pBox)
        {
            QLineEdit* pEdit = qobject_cast<CTextInputDialog*>(pBox)->m_pEdit;
            CBoxAnswerer::Later(pEdit,
                                [pEdit]
                                {
                                    QTest::keyClicks(pEdit, QStringLiteral("zzz"));
                                    QTest::keyClick(pEdit, Qt::Key_Escape);
                                });
        });
    // Escape cancels: AskText returns false and leaves strText as it was, although "zzz" had been
    // typed.
    EXPECT_FALSE(m_Prompts.AskText(m_pDialog.get(), QStringLiteral("Prompt"), strText));
    EXPECT_EQ(strText, QStringLiteral("started"));
}

TEST_F(RealDialogsTest, AboutBoxFromTheWindowMenuCommand)
{
    // The About box is closed once with its OK button and once with Escape.
    for (const bool bEscape : {false, true})
    {
        m_Answerer.Then(
            [bEscape](QWidget* pBox)
            {
                auto* pAbout = qobject_cast<CAboutDialog*>(pBox);
                ASSERT_NE(pAbout, nullptr) << pBox->metaObject()->className();
                EXPECT_EQ(pAbout->windowTitle(), QStringLiteral("Info über Quenbar"));
                auto* pText = pAbout->findChild<QLabel*>(QStringLiteral("aboutText"));
                ASSERT_NE(pText, nullptr);
                EXPECT_EQ(pText->text(), QStringLiteral("Quenbar Version 1.0"));
                auto* pIcon = pAbout->findChild<QLabel*>(QStringLiteral("aboutIcon"));
                ASSERT_NE(pIcon, nullptr);
                EXPECT_EQ(pIcon->pixmap().size(), QSize(32, 32));
                EXPECT_TRUE(pAbout->m_pOkButton->isDefault());
                CBoxAnswerer::Later(pAbout,
                                    [pAbout, bEscape]
                                    {
                                        if (bEscape)
                                            QTest::keyClick(pAbout, Qt::Key_Escape);
                                        else
                                            pAbout->m_pOkButton->click();
                                    });
            });
        // The window's system command handler opens the About box for this command; afterwards the
        // main window must still be shown.
        m_pDialog->OnSysCommand(0x0010, 0);
        EXPECT_TRUE(m_pDialog->isVisible());
    }
}

// The four boxes as Qt shows them.
TEST(FileBoxSetupTest, FiltersExtensionsAndModes)
{
    // For each of the four file boxes: the mode, the file mode, the suffix added to typed names
    // and the filters in the order shown.
    const struct
    {
        const CFileBox* pBox;
        QFileDialog::AcceptMode eMode;
        QFileDialog::FileMode eFileMode;
        QString strSuffix;
        QStringList lstShown;
    } vCases[] = {
        {&AddScaleFileBox(),
         QFileDialog::AcceptOpen,
         QFileDialog::ExistingFile,
         QString(),
         {"Supported tuning files (*.tun;*.tun.*;*.scl)", "Orvelia tuning files (*.tun)",
          "Orvelia embedded tuning files (*.tun.*)", "Scala scale files (*.scl)",
          "All files (*.*)"}},
        {&ExportScaleFileBox(),
         QFileDialog::AcceptSave,
         QFileDialog::AnyFile,
         QStringLiteral("tun"),
         {"Orvelia tuning files (*.tun)", "Scala scale and mapping (*.scl)",
          "Ableton Live scales (*.ascl)", "Tables of the 128 keys (*.txt)", "All files (*.*)"}},
        {&OpenMsfFileBox(),
         QFileDialog::AcceptOpen,
         QFileDialog::ExistingFile,
         QString(),
         {"Orvelia multiple scale files (*.msf)", "All files (*.*)"}},
        {&SaveMsfFileBox(),
         QFileDialog::AcceptSave,
         QFileDialog::AnyFile,
         QStringLiteral("msf"),
         {"Orvelia multiple scale files (*.msf)", "All files (*.*)"}},
    };
    // Keeps the file boxes' stored state out of the user's settings for the length of the test.
    const CNoSettingsScope NoSettings;
    for (const auto& Case : vCases)
    {
        QFileDialog Dialog;
        CQtUserPrompts::ConfigureFileDialog(Dialog, *Case.pBox);
        // The box is always Qt's own, whose child widgets the tests look up by name, and
        // overwriting a file is always confirmed.
        EXPECT_TRUE(Dialog.testOption(QFileDialog::DontUseNativeDialog));
        EXPECT_FALSE(Dialog.testOption(QFileDialog::DontConfirmOverwrite));
        EXPECT_EQ(Dialog.acceptMode(), Case.eMode);
        EXPECT_EQ(Dialog.fileMode(), Case.eFileMode);
        EXPECT_EQ(Dialog.defaultSuffix(), Case.strSuffix);
        // The first filter in each list is the one selected when the box opens.
        EXPECT_EQ(Dialog.selectedNameFilter(), Case.lstShown.first());
        auto* pCombo = Dialog.findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
        ASSERT_NE(pCombo, nullptr);
        QStringList lstShown;
        for (int i = 0; i < pCombo->count(); ++i)
            lstShown.append(pCombo->itemText(i));
        EXPECT_EQ(lstShown, Case.lstShown);
        EXPECT_EQ(pCombo->currentIndex(), 0);
    }
    // The patterns, with their semicolons turned into spaces, are appended in parentheses after
    // the description, which already shows them as written.
    EXPECT_EQ(
        CQtUserPrompts::MakeNameFilter(QStringLiteral("Supported tuning files (*.tun;*.tun.*)"),
                                       QStringLiteral("*.tun;*.tun.*")),
        QStringLiteral("Supported tuning files (*.tun;*.tun.*) (*.tun *.tun.*)"));
}

// Choosing an entry of the export box gives a typed name that entry's
// extension: Scala, Ableton Live scale, table of keys; "All files" and the
// tuning file entry keep the tuning file's extension. The name the export
// suggests follows the entry chosen.
TEST(FileBoxSetupTest, ExportExtensionFollowsTheChosenFileType)
{
    const CNoSettingsScope NoSettings;
    QFileDialog Dialog;
    CQtUserPrompts::ConfigureFileDialog(Dialog, ExportScaleFileBox());
    auto* pCombo = Dialog.findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
    ASSERT_NE(pCombo, nullptr);
    auto* pName = Dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    ASSERT_NE(pName, nullptr);
    // As the combo box tells it when the user picks an entry.
    const auto fnChoose = [&](int nIndex)
    {
        pCombo->setCurrentIndex(nIndex);
        // setCurrentIndex alone does not emit activated or textActivated, which Qt emits only for
        // a user's choice, so both are emitted here by hand.
        emit pCombo->activated(nIndex);
        emit pCombo->textActivated(pCombo->itemText(nIndex));
    };
    Dialog.selectFile(QStringLiteral("Equal steps of 88.0 cents.tun"));
    // Index 4 ("All files") and index 0 (the tuning file entry) both give "tun"; the other entries
    // give their own extensions, and the name shown changes with each choice.
    for (const auto& [nIndex, pszSuffix] :
         {std::pair{1, "scl"}, {2, "ascl"}, {3, "txt"}, {4, "tun"}, {1, "scl"}, {0, "tun"}})
    {
        fnChoose(nIndex);
        EXPECT_EQ(Dialog.defaultSuffix(), QString::fromLatin1(pszSuffix)) << nIndex;
        EXPECT_EQ(pName->text(),
                  QStringLiteral("Equal steps of 88.0 cents.") + QString::fromLatin1(pszSuffix))
            << nIndex;
    }
    // A name without extension takes the chosen one only as it is written.
    pName->setText(QStringLiteral("Meantone"));
    // The typed name has no extension, so it is left as it is; the chosen extension is added only
    // when the file is saved.
    for (const int nIndex : {1, 4, 0})
    {
        fnChoose(nIndex);
        EXPECT_EQ(pName->text(), QStringLiteral("Meantone")) << nIndex;
    }
}

// The names a file box shows as choosable, sorted.
QStringList ShownFileNames(const QListView* pView)
{
    QStringList lstNames;
    const QModelIndex Root = pView->rootIndex();
    for (int i = 0; i < pView->model()->rowCount(Root); ++i)
    {
        const QModelIndex Index = pView->model()->index(i, 0, Root);
        // Only enabled rows count, whether the view hides files that do not match the filter or
        // shows them greyed out.
        if ((pView->model()->flags(Index) & Qt::ItemIsEnabled) != 0)
            lstNames.append(Index.data().toString());
    }
    lstNames.sort();
    return lstNames;
}

TEST(FileBoxSetupTest, AllFilesShowsNamesWithoutADot)
{
    QTemporaryDir Dir;
    ASSERT_TRUE(Dir.isValid());
    for (const char* pszName : {"nodot", "scales.msf", "notes.txt"})
        ASSERT_TRUE(QFile(Dir.filePath(QString::fromLatin1(pszName))).open(QIODevice::WriteOnly));

    const CNoSettingsScope NoSettings;
    QFileDialog Dialog;
    CQtUserPrompts::ConfigureFileDialog(Dialog, OpenMsfFileBox());
    Dialog.setDirectory(Dir.path());
    Dialog.show();
    auto* pView = Dialog.findChild<QListView*>(QStringLiteral("listView"));
    ASSERT_NE(pView, nullptr);
    const auto Shown = [pView] { return ShownFileNames(pView); };
    // The file system model fills its rows in the background, so the test waits until the view
    // shows the expected names. With the .msf filter only scales.msf is shown.
    EXPECT_TRUE(QTest::qWaitFor([&] { return Shown() == QStringList{"scales.msf"}; }, 5000))
        << Shown().join(QLatin1Char(',')).toStdString();
    // The last filter, "All files (*.*)", must also show "nodot", a name without any dot.
    Dialog.selectNameFilter(Dialog.nameFilters().last());
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            return Shown() == (QStringList{"nodot", "notes.txt", "scales.msf"});
        },
        5000))
        << Shown().join(QLatin1Char(',')).toStdString();
}

// Add scale's first filter shows every file the command reads as a scale of
// its own: tuning files, tuning files kept under another suffix, Scala scales.
TEST(FileBoxSetupTest, SupportedFilesAreEveryKindAddScaleReads)
{
    QTemporaryDir Dir;
    ASSERT_TRUE(Dir.isValid());
    for (const char* pszName :
         {"a.tun", "b.tun.bak", "c.scl", "D.SCL", "E.TUN", "list.msf", "notes.txt", "f.kbm"})
        ASSERT_TRUE(QFile(Dir.filePath(QString::fromLatin1(pszName))).open(QIODevice::WriteOnly));

    const CNoSettingsScope NoSettings;
    QFileDialog Dialog;
    CQtUserPrompts::ConfigureFileDialog(Dialog, AddScaleFileBox());
    Dialog.setDirectory(Dir.path());
    Dialog.show();
    auto* pView = Dialog.findChild<QListView*>(QStringLiteral("listView"));
    ASSERT_NE(pView, nullptr);
    const auto Shown = [pView] { return ShownFileNames(pView); };
    // Matching ignores case, so D.SCL and E.TUN count, and b.tun.bak matches "*.tun.*"; the .msf,
    // .txt and .kbm files are left out. sort() puts capitals first, which gives this order.
    const QStringList lstExpected{"D.SCL", "E.TUN", "a.tun", "b.tun.bak", "c.scl"};
    EXPECT_TRUE(QTest::qWaitFor([&] { return Shown() == lstExpected; }, 5000))
        << Shown().join(QLatin1Char(',')).toStdString();
}
} // namespace
} // namespace quenbar::test
