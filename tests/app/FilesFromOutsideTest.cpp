// Files named on the command line and files dropped onto the window: taken in
// order, each as its own command takes it, without prompts.

#include <QApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMessageBox>
#include <QMimeData>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QUndoStack>
#include <QUrl>

#include "CEditorFixture.h"
#include "app/assembly/CEditorApp.h"
#include "app/listwindow/IncomingFiles.h"

namespace quenbar::test
{
namespace
{
using FilesFromOutsideTest = CEditorFixture;
using FileDropTest = CEditorFixture;

// A Scala file. Its description line becomes the scale's name, as the expected "Just major scale"
// lines show.
const char JUST_MAJOR_SCL[] = "! just-major.scl\n!\nJust major scale\n7\n!\n9/8\n5/4\n4/3\n3/2\n"
                              "5/3\n15/8\n2/1\n";

QString ReadingFailed(const QString& strPath, const QString& strError)
{
    // The full warning the prompts record for a file that cannot be read: path and error text,
    // separated by "\r\n\r\n".
    return QStringLiteral("An error occured when processing file\r\n\r\n") + strPath +
           QStringLiteral("\r\n\r\n") + strError;
}

TEST(IncomingKindTest, ArgumentsBecomeAbsolutePathsInOrder)
{
    // A relative argument is resolved against the current directory, an absolute one is kept as
    // given, and the order is kept.
    const QStringList lstPaths =
        AbsolutePaths({QStringLiteral("b.tun"), QStringLiteral("/tmp/a.msf")});
    ASSERT_EQ(lstPaths.size(), 2);
    EXPECT_EQ(lstPaths[0], QDir::current().absoluteFilePath(QStringLiteral("b.tun")));
    EXPECT_EQ(lstPaths[1], QStringLiteral("/tmp/a.msf"));
}

// The order of the arguments is the order of the list; the one file that
// cannot be read gets its message and the files after it still come in.
TEST_F(FilesFromOutsideTest, ArgumentsComeInOrderPastOneThatFails)
{
    const QString strFirst = WriteFile(QStringLiteral("first.msf"), MultipleScaleText({"A", "B"}));
    const QString strMissing = PathOf(QStringLiteral("missing.tun"));
    const QString strTun = WriteFile(QStringLiteral("c.tun"), TuningFileText("C", "2"));
    // A tuning with an empty name shows as its file's full path, as the expected lines show; the
    // ".bak" ending is still read as a tuning.
    const QString strNameless = WriteFile(QStringLiteral("nameless.tun.bak"), TuningFileText(""));
    const QString strScala = WriteFile(QStringLiteral("just.scl"), JUST_MAJOR_SCL);
    // An upper-case extension is still read as a list of scales.
    const QString strLast = WriteFile(QStringLiteral("LAST.MSF"), MultipleScaleText({"E", "F"}));

    m_pDialog->OpenFiles({strFirst, strMissing, strTun, strNameless, strScala, strLast});

    // Each line is channels, a tab, then the name, with ALL where no channels are given. The
    // missing file adds no line, and the files after it still follow.
    EXPECT_EQ(Lines(),
              (QStringList{"ALL\tA", "ALL\tB", "2\tC", QStringLiteral("ALL\t") + strNameless,
                           "ALL\tJust major scale", "ALL\tE", "ALL\tF"}));
    EXPECT_EQ(m_Prompts.Warnings(),
              QStringList{ReadingFailed(strMissing, QStringLiteral("Error opening the file."))});
    // No name or channel prompts, no question about clearing the list.
    EXPECT_EQ(m_Prompts.m_vCalls.size(), 1u);
    EXPECT_TRUE(ListMatchesCollection());
    EXPECT_TRUE(m_pDialog->IsListChanged());
}

TEST_F(FilesFromOutsideTest, AListThatFailsHalfWayKeepsItsFirstScalesAndTheRestFollow)
{
    std::string strBroken = MultipleScaleText({"A", "B"});
    // A second dataset that ends without its closing bracket.
    strBroken.resize(strBroken.rfind("[Scale End]"));
    const QString strList = WriteFile(QStringLiteral("broken.msf"), strBroken);
    const QString strTun = WriteFile(QStringLiteral("c.tun"), TuningFileText("C"));

    m_pDialog->OpenFiles({strList, strTun});

    EXPECT_EQ(Lines(), (QStringList{"ALL\tA", "ALL\tC"}));
    ASSERT_EQ(m_Prompts.Warnings().size(), 1);
    EXPECT_TRUE(
        m_Prompts.Warnings()[0].startsWith(ReadingFailed(strList, QStringLiteral("Line "))));
    EXPECT_TRUE(m_Prompts.Warnings()[0].endsWith(
        QStringLiteral("[Scale End] missing at file end or read error.")));
}

TEST_F(FilesFromOutsideTest, OneListIntoTheEmptyWindowIsNotAChangeButAnyMoreIs)
{
    const QString strList = WriteFile(QStringLiteral("live.msf"), MultipleScaleText({"A", "B"}));
    // A single list opened into the empty window becomes the file's state, so it is not a change.
    // Opening it again appends and is a change.
    m_pDialog->OpenFiles({strList});
    EXPECT_EQ(Lines(), (QStringList{"ALL\tA", "ALL\tB"}));
    EXPECT_EQ(Selected(), 0);
    EXPECT_FALSE(m_pDialog->IsListChanged());

    m_pDialog->OpenFiles({strList});
    EXPECT_EQ(Names(), (QStringList{"A", "B", "A", "B"}));
    EXPECT_TRUE(m_pDialog->IsListChanged());
}

TEST_F(FilesFromOutsideTest, AScaleFileIsAddedAndSelected)
{
    SetScales({"A", "B", "C"}, 0);
    m_pDialog->OpenFiles({WriteFile(QStringLiteral("d.tun"), TuningFileText("D", "1-4,9"))});
    EXPECT_EQ(Lines(), (QStringList{"ALL\tA", "ALL\tB", "ALL\tC", "1-4,9\tD"}));
    // The added scale goes to the end, index 3, and becomes the selection.
    EXPECT_EQ(Selected(), 3);
    EXPECT_TRUE(m_pDialog->IsListChanged());
}

// The program's own start: files named on its command line come into the
// window that InitInstance runs, and what they give is where the list starts:
// Escape leaves at once, one file or several.
TEST(EditorAppFilesTest, StartFilesComeIntoTheMainWindowAsItsStart)
{
    QTemporaryDir Dir;
    ASSERT_TRUE(Dir.isValid());
    // Writes into the test's own temporary folder, since this test has no fixture.
    const auto fnWrite = [&](const char* pszName, const std::string& strBytes)
    {
        const QString strPath = Dir.filePath(QString::fromLatin1(pszName));
        QFile File(strPath);
        EXPECT_TRUE(File.open(QIODevice::WriteOnly));
        File.write(QByteArray::fromStdString(strBytes));
        return strPath;
    };
    const QString strList = fnWrite("live.msf", MultipleScaleText({"A", "B", "C"}));
    const QString strTun = fnWrite("d.tun", TuningFileText("D", "2"));
    const QString strScala = fnWrite("just.scl", JUST_MAJOR_SCL);
    const struct
    {
        QStringList lstFiles;
        QStringList lstLines;
    } CASES[] = {
        {{strList}, {"ALL\tA", "ALL\tB", "ALL\tC"}},
        {{strTun}, {"2\tD"}},
        {{strList, strTun, strScala},
         {"ALL\tA", "ALL\tB", "ALL\tC", "2\tD", "ALL\tJust major scale"}},
    };
    for (const auto& Case : CASES)
    {
        QStringList lstSeen;
        bool bAsked = false;
        bool bUndoable = true;
        bool bEscaped = false;
        // InitInstance runs the dialog's event loop and only returns when it ends. A 10 ms timer
        // is therefore the way to look into the window while it is open.
        QTimer Timer;
        Timer.setInterval(10);
        QObject::connect(&Timer, &QTimer::timeout,
                         [&]
                         {
                             QWidget* pModal = QApplication::activeModalWidget();
                             if (auto* pBox = qobject_cast<QMessageBox*>(pModal))
                             {
                                 // A question about saving: the start counted as a change.
                                 bAsked = true;
                                 // Answering No lets the dialog close, so InitInstance still
                                 // returns and the loop does not hang.
                                 pBox->button(QMessageBox::No)->click();
                                 return;
                             }
                             auto* pDialog = qobject_cast<CMainDialog*>(pModal);
                             // Waits until the main dialog is the modal widget and holds all
                             // expected lines. bEscaped makes the reading and the Escape happen
                             // once per case.
                             if (bEscaped || pDialog == nullptr ||
                                 pDialog->m_list->count() < Case.lstLines.size())
                                 return;
                             lstSeen.clear();
                             for (int i = 0; i < pDialog->m_list->count(); ++i)
                                 lstSeen.append(pDialog->m_list->item(i)->text());
                             // False means the start files were not put on the undo stack.
                             bUndoable = pDialog->UndoStack()->canUndo();
                             // From the event loop, so that this timer answers a question
                             // that Escape may bring.
                             bEscaped = true;
                             QTimer::singleShot(
                                 0, pDialog->m_list,
                                 [pDialog] { QTest::keyClick(pDialog->m_list, Qt::Key_Escape); });
                         });
        Timer.start();
        CEditorApp App;
        App.m_lstStartFiles = Case.lstFiles;
        // Returns only after Escape ended the dialog; false is the value expected from it.
        EXPECT_FALSE(App.InitInstance());
        Timer.stop();
        EXPECT_EQ(lstSeen, Case.lstLines);
        EXPECT_FALSE(bAsked) << Case.lstFiles.size() << " start files count as a change";
        EXPECT_FALSE(bUndoable) << "the start can be undone";
    }
}

// Drag and drop as a file manager does it: several files with a web address
// among them, offered for a move.
class CDrop
{
public:
    explicit CDrop(const QList<QUrl>& lstUrls) { m_Data.setUrls(lstUrls); }

    /// Offers the drag to the widget under the pointer; true when taken.
    bool Enter(QWidget* pTarget, Qt::DropActions Actions = Qt::CopyAction | Qt::MoveAction)
    {
        // The event is placed at the target's centre and offers the given actions. Whatever the
        // receiver sets as its drop action is read back afterwards.
        QDragEnterEvent Event(pTarget->rect().center(), Actions, &m_Data, Qt::LeftButton,
                              Qt::NoModifier);
        QApplication::sendEvent(pTarget, &Event);
        m_eAction = Event.dropAction();
        return Event.isAccepted();
    }
    bool Drop(QWidget* pTarget, Qt::DropActions Actions = Qt::CopyAction | Qt::MoveAction)
    {
        QDropEvent Event(QPointF(pTarget->rect().center()), Actions, &m_Data, Qt::LeftButton,
                         Qt::NoModifier);
        QApplication::sendEvent(pTarget, &Event);
        m_eAction = Event.dropAction();
        return Event.isAccepted();
    }
    // The drop action the last Enter or Drop left, or IgnoreAction before either is called.
    Qt::DropAction m_eAction = Qt::IgnoreAction;

private:
    QMimeData m_Data;
};

TEST_F(FileDropTest, SeveralFilesDroppedOnTheListComeInOrderWithoutTheWebAddress)
{
    SetScales({"A"}, 0);
    m_pDialog->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(m_pDialog.get()));
    const QString strTun = WriteFile(QStringLiteral("b.tun"), TuningFileText("B", "3"));
    const QString strList = WriteFile(QStringLiteral("cd.msf"), MultipleScaleText({"C", "D"}));
    const QString strMissing = PathOf(QStringLiteral("gone.tun"));
    const QString strScala = WriteFile(QStringLiteral("e.scl"), JUST_MAJOR_SCL);
    // A web address between the local files, and a missing file, test that neither stops the files
    // after them.
    CDrop Drop({QUrl::fromLocalFile(strTun), QUrl(QStringLiteral("https://example.org/x.tun")),
                QUrl::fromLocalFile(strList), QUrl::fromLocalFile(strMissing),
                QUrl::fromLocalFile(strScala)});

    // The list's viewport is the widget that receives drag and drop events for an item view.
    QWidget* pTarget = List()->viewport();
    EXPECT_TRUE(Drop.Enter(pTarget));
    // Always a copy: a move would let the file manager remove the files.
    EXPECT_EQ(Drop.m_eAction, Qt::CopyAction);
    EXPECT_TRUE(Drop.Drop(pTarget));
    EXPECT_EQ(Drop.m_eAction, Qt::CopyAction);
    // The dropped files may come in after the event returns, so the test waits for 5 lines: A, B,
    // C, D and the Scala scale.
    ASSERT_TRUE(QTest::qWaitFor([&] { return List()->count() == 5; }, 2000)) << List()->count();
    EXPECT_EQ(Lines(),
              (QStringList{"ALL\tA", "3\tB", "ALL\tC", "ALL\tD", "ALL\tJust major scale"}));
    // Only the missing file warns; the web address is skipped without a message.
    EXPECT_EQ(m_Prompts.Warnings(),
              QStringList{ReadingFailed(strMissing, QStringLiteral("Error opening the file."))});
    EXPECT_TRUE(m_pDialog->IsListChanged());
}

TEST_F(FileDropTest, ADragWithoutLocalFilesIsRefused)
{
    m_pDialog->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(m_pDialog.get()));
    CDrop Web({QUrl(QStringLiteral("https://example.org/x.tun")),
               QUrl(QStringLiteral("sftp://host/y.msf"))});
    EXPECT_FALSE(Web.Enter(List()->viewport()));
    // Sent to the dialog itself, the drop is refused too.
    EXPECT_FALSE(Web.Drop(m_pDialog.get()));

    // Files that may only be moved are not taken either.
    CDrop MoveOnly({QUrl::fromLocalFile(WriteFile(QStringLiteral("a.tun"), TuningFileText("A")))});
    EXPECT_FALSE(MoveOnly.Enter(m_pDialog.get(), Qt::MoveAction));
    EXPECT_FALSE(MoveOnly.Drop(m_pDialog.get(), Qt::MoveAction));
    // Gives any deferred handling time to run before checking that nothing came in.
    QTest::qWait(50);
    EXPECT_EQ(List()->count(), 0);
    EXPECT_TRUE(m_Prompts.m_vCalls.empty());
}
} // namespace
} // namespace quenbar::test
