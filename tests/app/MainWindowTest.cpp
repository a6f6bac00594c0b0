// The main window: its controls, keys that end it, the default button, the
// window menu's About entry and the application object.

#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QSettings>
#include <QTest>
#include <QTimer>

#include "CEditorFixture.h"
#include "app/assembly/CEditorApp.h"
#include "app/common/AppResources.h"
#include "app/common/CDialogUnits.h"
#include "app/common/CNoSettingsScope.h"
#include "app/common/FileBoxes.h"

namespace quenbar::test
{
namespace
{
using MainWindowTest = CEditorFixture;

// The dialog's own controls in the order they were made.
QList<QWidget*> Controls(const QWidget& Dialog)
{
    // Only direct children that are widgets and not windows of their own are kept.
    // QObject::children() lists them in the order they were parented, so the list follows the
    // order the dialog made its controls. A dialog parented to the main window is a child too, but
    // it is a window, so it is left out and the count stays at nine.
    QList<QWidget*> lstControls;
    for (QObject* pChild : Dialog.children())
    {
        auto* pWidget = qobject_cast<QWidget*>(pChild);
        if (pWidget != nullptr && !pWidget->isWindow())
            lstControls.append(pWidget);
    }
    return lstControls;
}

// Labels and push buttons give their text with the '&' mnemonic markers kept. Any other control,
// here only the list, stands as "<list>", so the expected texts hold one placeholder in its place.
QString ControlText(QWidget* pControl)
{
    if (auto* pLabel = qobject_cast<QLabel*>(pControl))
        return pLabel->text();
    if (auto* pButton = qobject_cast<QPushButton*>(pControl))
        return pButton->text();
    return QStringLiteral("<list>");
}

// The fixture starts with no scales, so nothing is selected (-1) and no dataset is returned.
TEST_F(MainWindowTest, StartsEmptyWithCaptionAndTheNineControlsInOrder)
{
    EXPECT_EQ(m_pDialog->windowTitle(), QStringLiteral("Quenbar"));
    EXPECT_EQ(List()->count(), 0);
    EXPECT_EQ(Selected(), -1);
    EXPECT_EQ(m_pDialog->GetSelectedDataset(), nullptr);

    QStringList lstTexts;
    for (QWidget* pControl : Controls(*m_pDialog))
        lstTexts.append(ControlText(pControl));
    const QStringList lstExpected = {
        QStringLiteral("&List of scales:"),
        QStringLiteral("(Use Ctrl+UP or DOWN to move items, Ctrl+DEL to clear item)"),
        QStringLiteral("<list>"),
        QStringLiteral("&Open MSF-file"),
        QStringLiteral("&Add scale"),
        QStringLiteral("&Edit Scale"),
        QStringLiteral("E&xport scale"),
        QStringLiteral("&Save MSF-file"),
        QStringLiteral("E&xit")};
    EXPECT_EQ(lstTexts, lstExpected);
}

// Every size is given in dialog units and mapped with the dialog's own font. The expected pixels
// therefore follow whatever font the desktop gives, and the test does not depend on one font.
TEST_F(MainWindowTest, SizesComeFromDialogUnitsOfTheDesktopFont)
{
    const CDialogUnits Units(m_pDialog->font());
    EXPECT_EQ(m_pDialog->size(), QSize(Units.MapX(290), Units.MapY(182)));
    // Not resizable.
    EXPECT_EQ(m_pDialog->minimumSize(), m_pDialog->maximumSize());

    const QList<QWidget*> lstControls = Controls(*m_pDialog);
    ASSERT_EQ(lstControls.size(), 9);
    // The rectangles are listed in creation order: two labels, the list, and five buttons in a row
    // at y 140 with their left edges 56 units apart (8, 64, 120, 176, 232). Exit sits alone at y
    // 161 below the last of them.
    const QRect vExpected[] = {Units.MapRect(7, 7, 49, 8),      Units.MapRect(75, 7, 208, 8),
                               Units.MapRect(7, 19, 276, 118),  Units.MapRect(8, 140, 50, 14),
                               Units.MapRect(64, 140, 50, 14),  Units.MapRect(120, 140, 50, 14),
                               Units.MapRect(176, 140, 50, 14), Units.MapRect(232, 140, 50, 14),
                               Units.MapRect(232, 161, 50, 14)};
    for (int i = 0; i < 9; ++i)
    {
        const QRect Actual = lstControls[i]->geometry();
        // Only the hint label, at index 1, may differ from its rectangle. It may grow leftward,
        // but it must still be as wide as its text is drawn in its own font.
        if (i == 1)
        {
            // The hint keeps its right edge and may reach further left when
            // the font needs the room.
            EXPECT_EQ(Actual.right(), vExpected[i].right());
            EXPECT_LE(Actual.left(), vExpected[i].left());
            EXPECT_GE(Actual.width(),
                      lstControls[i]->fontMetrics().horizontalAdvance(ControlText(lstControls[i])));
            continue;
        }
        EXPECT_EQ(Actual, vExpected[i]) << "control " << i;
    }
}

// The walk follows nextInFocusChain from the list and skips widgets that take no Tab focus, as
// well as separate windows. It records seven stops.
TEST_F(MainWindowTest, TabOrderRunsFromTheListThroughTheButtons)
{
    QStringList lstOrder;
    QWidget* pWidget = List();
    for (int i = 0; i < 7; ++i)
    {
        lstOrder.append(pWidget->objectName());
        // The do-while always takes at least one step, so the walk never stays on the widget it
        // was just given.
        do
            pWidget = pWidget->nextInFocusChain();
        while ((pWidget->focusPolicy() & Qt::TabFocus) == 0 || pWidget->isWindow());
    }
    EXPECT_EQ(lstOrder, (QStringList{"list1000", "openMsfButton1001", "addScaleButton1006",
                                     "editScaleButton1009", "exportScaleButton1005",
                                     "saveMsfButton1002", "exitButton2"}));
    // After seven stops the chain is back on the list, so no other Tab stop lies between Exit and
    // the list.
    EXPECT_EQ(pWidget->objectName(), QStringLiteral("list1000"));
}

// Qt::CustomizeWindowHint makes Qt use only the hints that are set explicitly. Without it the
// platform's default title bar could still bring the minimise and maximise boxes.
TEST_F(MainWindowTest, HasCloseBoxButNoMinimiseOrMaximiseBox)
{
    const Qt::WindowFlags Flags = m_pDialog->windowFlags();
    EXPECT_TRUE(Flags.testFlag(Qt::WindowCloseButtonHint));
    EXPECT_TRUE(Flags.testFlag(Qt::WindowSystemMenuHint));
    EXPECT_TRUE(Flags.testFlag(Qt::CustomizeWindowHint));
    EXPECT_FALSE(Flags.testFlag(Qt::WindowMinimizeButtonHint));
    EXPECT_FALSE(Flags.testFlag(Qt::WindowMaximizeButtonHint));
    EXPECT_FALSE(Flags.testFlag(Qt::WindowContextHelpButtonHint));
}

// findChildren searches all descendants, so this checks every push button. Only Edit scale may be
// the default one, which is why Enter runs it.
TEST_F(MainWindowTest, EditScaleIsTheOnlyDefaultButton)
{
    for (QPushButton* pButton : m_pDialog->findChildren<QPushButton*>())
        EXPECT_EQ(pButton->isDefault(), pButton == m_pDialog->m_pEditButton)
            << pButton->text().toStdString();
}

TEST_F(MainWindowTest, IconHasAllSizes)
{
    ASSERT_FALSE(m_pDialog->m_hIcon.isNull());
    const QList<QSize> lstSizes = m_pDialog->m_hIcon.availableSizes();
    for (const int nSize : {16, 32, 48, 256})
        EXPECT_TRUE(lstSizes.contains(QSize(nSize, nSize))) << nSize;
    EXPECT_FALSE(m_pDialog->windowIcon().isNull());
}

// Escape ends the program at once from the list and from every button, with
// scales in the list that have not changed since they came in, without a
// question.
TEST_F(MainWindowTest, EscapeEndsAnUnchangedListAtOnceWithoutAQuestion)
{
    // The focus goes to the list and then to each push button in turn, so Escape is tried from
    // every one of them.
    QList<QWidget*> lstFocus = {List()};
    for (QPushButton* pButton : m_pDialog->findChildren<QPushButton*>())
        lstFocus.append(pButton);
    for (QWidget* pFocus : lstFocus)
    {
        // The scales are set and the window shown again in each round because the previous Escape
        // hid it. setResult(-1) makes sure that a Rejected result comes from this key press and
        // not from the round before.
        SetScales({"A", "B"});
        m_pDialog->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(m_pDialog.get()));
        m_pDialog->setResult(-1);
        QTest::keyClick(pFocus, Qt::Key_Escape);
        EXPECT_FALSE(m_pDialog->isVisible()) << pFocus->objectName().toStdString();
        EXPECT_EQ(m_pDialog->result(), QDialog::Rejected);
    }
    // No prompt of any kind was raised in any round, because an unchanged list needs no question
    // before the program ends.
    EXPECT_TRUE(m_Prompts.m_vCalls.empty());
}

TEST_F(MainWindowTest, CloseBoxAndExitEndAnUnchangedListWithoutAQuestion)
{
    SetScales({"A"});
    m_pDialog->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(m_pDialog.get()));
    // close() returns true only when the close event was accepted.
    EXPECT_TRUE(m_pDialog->close());
    EXPECT_EQ(m_pDialog->result(), QDialog::Rejected);

    m_pDialog->show();
    // The result is reset so that the check below sees Exit's own result.
    m_pDialog->setResult(-1);
    QTest::mouseClick(m_pDialog->m_pExitButton, Qt::LeftButton);
    EXPECT_FALSE(m_pDialog->isVisible());
    EXPECT_EQ(m_pDialog->result(), QDialog::Rejected);
    EXPECT_TRUE(m_Prompts.m_vCalls.empty());
}

TEST_F(MainWindowTest, EnterInTheListTriggersEditScale)
{
    // Scale "C" (index 2) is selected. Edit asks for text twice, and both answers are scripted as
    // cancels. The first call must offer the current name "C", and after the cancels the window
    // stays open.
    SetScales({"A", "B", "C", "D"}, 2);
    m_pDialog->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(m_pDialog.get()));
    List()->setFocus();
    m_Prompts.CancelText();
    m_Prompts.CancelText();
    PressKey(Qt::Key_Return);
    const auto vCalls = m_Prompts.CallsOf(EPrompt::Text);
    ASSERT_EQ(vCalls.size(), 2u);
    EXPECT_EQ(vCalls[0].m_strText, QStringLiteral("Scale name:"));
    EXPECT_EQ(vCalls[0].m_strInput, QStringLiteral("C"));
    EXPECT_TRUE(m_pDialog->isVisible());
}

TEST_F(MainWindowTest, ClicksOnTheButtonsRunTheirCommands)
{
    // Each button must raise exactly one file prompt, and it must use its own file box. Every
    // prompt is scripted as a cancel, so the list is never changed.
    SetScales({"A", "B"}, 1);
    struct
    {
        QPushButton* pButton;
        const CFileBox* pBox;
    } const vCases[] = {{m_pDialog->m_pOpenButton, &OpenMsfFileBox()},
                        {m_pDialog->m_pAddButton, &AddScaleFileBox()},
                        {m_pDialog->m_pExportButton, &ExportScaleFileBox()},
                        {m_pDialog->m_pSaveButton, &SaveMsfFileBox()}};
    for (const auto& Case : vCases)
    {
        // The call record is cleared each round so that the check of a single call sees only this
        // click.
        m_Prompts.m_vCalls.clear();
        m_Prompts.CancelFile();
        QTest::mouseClick(Case.pButton, Qt::LeftButton);
        ASSERT_EQ(m_Prompts.m_vCalls.size(), 1u) << Case.pButton->text().toStdString();
        EXPECT_EQ(m_Prompts.m_vCalls[0].m_pBox, Case.pBox);
    }
    m_Prompts.m_vCalls.clear();
    m_Prompts.CancelText();
    m_Prompts.CancelText();
    // Edit is scripted the same way: two text prompts, both cancelled. The lines of the two scales
    // must still come out unchanged.
    QTest::mouseClick(m_pDialog->m_pEditButton, Qt::LeftButton);
    EXPECT_EQ(m_Prompts.CallsOf(EPrompt::Text).size(), 2u);
    EXPECT_EQ(Lines(), (QStringList{"ALL\tA", "ALL\tB"}));
}

TEST_F(MainWindowTest, MnemonicRunsItsButton)
{
    // Shortcuts are looked up only for the active window, so the test waits until the window is
    // active before it sends Alt+A.
    m_pDialog->show();
    m_pDialog->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(m_pDialog.get()));
    m_Prompts.CancelFile();
    List()->setFocus();
    EXPECT_EQ(m_pDialog->m_pAddButton->shortcut(), QKeySequence(Qt::ALT | Qt::Key_A));
    // Through the window, as the window system delivers keys, so that
    // shortcuts are looked up as for a real key press.
    QTest::keyClick(m_pDialog->windowHandle(), Qt::Key_A, Qt::AltModifier);
    // A mnemonic clicks its button with the short animation of a click.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !m_Prompts.m_vCalls.empty(); }, 2000));
    // Exactly one file prompt must come, and it must use the Add scale box.
    ASSERT_EQ(m_Prompts.m_vCalls.size(), 1u);
    EXPECT_EQ(m_Prompts.m_vCalls[0].m_pBox, &AddScaleFileBox());
}

TEST_F(MainWindowTest, WindowMenuEndsWithSeparatorAndAboutEntry)
{
    // The window menu must end with a separator followed by About. About's data carries the
    // command ID 0x0010, the same ID that OnSysCommand is given below, and its text must match the
    // resource string IDS_ABOUTBOX.
    ASSERT_NE(m_pDialog->m_pSystemMenu, nullptr);
    const QList<QAction*> lstActions = m_pDialog->m_pSystemMenu->actions();
    ASSERT_GE(lstActions.size(), 2);
    EXPECT_TRUE(lstActions[lstActions.size() - 2]->isSeparator());
    const QAction* pAbout = lstActions.back();
    EXPECT_EQ(pAbout->text(), QStringLiteral("Inf&o über Quenbar..."));
    EXPECT_EQ(pAbout->data().toUInt(), 0x0010u);
    EXPECT_EQ(LoadResourceString(IDS_ABOUTBOX), pAbout->text());
}

TEST_F(MainWindowTest, SysCommandOpensAboutOnlyForItsIdWithTheLowBitsMasked)
{
    struct
    {
        unsigned nID;
        bool bAbout;
    } const vCases[] = {{0x0010, true},  {0x0011, true},  {0x0015, true},
                        {0x001F, true},  {0x0000, false}, {0x0020, false},
                        {0x0110, false}, {0xF060, false}, {0xF020, false}};
    for (const auto& Case : vCases)
    {
        // The calls are cleared each round so that each ID is counted alone.
        m_Prompts.m_vCalls.clear();
        m_pDialog->OnSysCommand(Case.nID, 0);
        EXPECT_EQ(m_Prompts.CallsOf(EPrompt::About).size(), Case.bAbout ? 1u : 0u)
            << std::hex << Case.nID;
    }
}

// A right click on the window, then the entry chosen with its mnemonic.
TEST_F(MainWindowTest, ContextMenuEntryOpensTheAboutBox)
{
    SetScales({"A", "B", "C", "D"}, 1);
    m_pDialog->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(m_pDialog.get()));
    // Qt::Key_O picks the entry "Inf&o über Quenbar...". Opening About must leave the list and its
    // selection (index 1) as they were.
    EXPECT_TRUE(ChooseFromContextMenu(Qt::Key_O));
    EXPECT_EQ(m_Prompts.CallsOf(EPrompt::About).size(), 1u);
    EXPECT_EQ(Lines(), (QStringList{"ALL\tA", "ALL\tB", "ALL\tC", "ALL\tD"}));
    EXPECT_EQ(Selected(), 1);
}

TEST_F(MainWindowTest, AnExceptionFromABoxIsShownAndTheListStays)
{
    SetScales({"A", "B", "C", "D"}, 2);
    // ThrowNext makes the next prompt throw. OnEditScale must catch the exception and show its
    // message as a warning, and it must leave the lines and the selection (index 2) untouched.
    m_Prompts.ThrowNext("scripted failure");
    m_pDialog->OnEditScale();
    EXPECT_EQ(m_Prompts.Warnings(), QStringList{QStringLiteral("scripted failure")});
    EXPECT_EQ(Lines(), (QStringList{"ALL\tA", "ALL\tB", "ALL\tC", "ALL\tD"}));
    EXPECT_EQ(Selected(), 2);

    // The calls are cleared so that Warnings() reports only the failure from the About box.
    m_Prompts.m_vCalls.clear();
    m_Prompts.ThrowNext("no About today");
    m_pDialog->OnSysCommand(0x0010, 0);
    EXPECT_EQ(m_Prompts.Warnings(), QStringList{QStringLiteral("no About today")});
}

TEST(EditorAppTest, InitInstanceRunsTheMainWindowAndReturnsFalse)
{
    // InitInstance runs the main window as a modal dialog and does not return until that dialog
    // ends. The timer is therefore started first and fires inside that modal loop. Every 10 ms it
    // looks for the active modal widget, records its title and rejects it. The recorded title
    // shows that the main window is what ran.
    QString strSeen;
    QTimer Timer;
    Timer.setInterval(10);
    QObject::connect(&Timer, &QTimer::timeout,
                     [&]
                     {
                         auto* pDialog =
                             qobject_cast<CMainDialog*>(QApplication::activeModalWidget());
                         if (pDialog == nullptr)
                             return;
                         strSeen = pDialog->windowTitle();
                         pDialog->reject();
                     });
    Timer.start();
    CEditorApp App;
    EXPECT_FALSE(App.InitInstance());
    // The timer is stopped so it does not fire again after this test ends.
    Timer.stop();
    EXPECT_EQ(strSeen, QStringLiteral("Quenbar"));
}

TEST(NoSettingsScopeTest, QtSettingsGoToAFolderThatIsRemovedAfterwards)
{
    QString strFolder;
    {
        // While the scope object lives, user QSettings files are made under its folder. sync()
        // writes the probe so that the file really exists on disk.
        const CNoSettingsScope Scope;
        strFolder = Scope.Path();
        QSettings Settings(QSettings::UserScope, QStringLiteral("QtProject"));
        EXPECT_TRUE(Settings.fileName().startsWith(strFolder)) << Settings.fileName().toStdString();
        Settings.setValue(QStringLiteral("probe"), 1);
        Settings.sync();
        EXPECT_TRUE(QFile::exists(Settings.fileName()));
    }
    // Once the scope object is destroyed, the folder is gone and new QSettings no longer point
    // into it.
    EXPECT_FALSE(QDir(strFolder).exists());
    QSettings After(QSettings::UserScope, QStringLiteral("QtProject"));
    EXPECT_FALSE(After.fileName().startsWith(strFolder));
}
} // namespace
} // namespace quenbar::test
