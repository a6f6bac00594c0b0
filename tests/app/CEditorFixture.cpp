/*
 * Sets up one assembled main window per test with scripted prompts and a temporary folder, and
 * gives tests ways to seed and inspect its scale document and list. Seeding applies commands
 * straight to the document and then rebuilds the list, so set-up stays off the undo stack and,
 * unless the list was already changed, leaves it counted as saved. Inspection helpers read the
 * document's datasets and the list's lines and compare them. Input helpers send keys and
 * context-menu events to the list as a user would. TearDown destroys the window before checking
 * that every scripted answer was consumed.
 */
#include "CEditorFixture.h"
#include "app/assembly/EditorAssembly.h"

#include "document/CReplaceListCommand.h"
#include "document/CReplaceScaleCommand.h"
#include "tests/support/FileBytes.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <sstream>

#include <QApplication>
#include <QContextMenuEvent>
#include <QFile>
#include <QItemSelectionModel>
#include <QMenu>
#include <QTest>
#include <QTimer>

namespace quenbar::test
{
std::string ReadFileBytes(const QString& strPath)
{
    // QFile::encodeName gives the path in the local file-name encoding before it goes to the
    // path-based overload.
    return ReadFileBytes(std::filesystem::path(QFile::encodeName(strPath).toStdString()));
}

::testing::AssertionResult SelectsRows(const QTableView& Table, int nFirst, int nLast)
{
    QList<int> lstRows;
    for (const QModelIndex& Index : Table.selectionModel()->selectedRows())
        lstRows.append(Index.row());
    // Selected rows are not guaranteed to come in row order, so they are sorted before comparing
    // with the range; nLast below nFirst expects no selection at all.
    std::sort(lstRows.begin(), lstRows.end());
    QList<int> lstExpected;
    for (int nRow = nFirst; nRow <= nLast; ++nRow)
        lstExpected.append(nRow);
    if (lstRows == lstExpected)
        return ::testing::AssertionSuccess();
    ::testing::AssertionResult Result = ::testing::AssertionFailure();
    Result << "selected rows:";
    for (const int nRow : lstRows)
        Result << " " << nRow;
    return Result;
}

void CEditorFixture::SetUp()
{
    ASSERT_TRUE(m_Dir.isValid());
    m_pDialog = AssembleEditor(m_Prompts);
}

void CEditorFixture::TearDown()
{
    // The window is destroyed first, while m_Prompts, which it was assembled with, still exists;
    // only then is it checked that each scripted answer was used.
    m_pDialog.reset();
    EXPECT_TRUE(m_Prompts.AllAnswersUsed()) << "a scripted answer was never asked for";
}

void CEditorFixture::SetScales(std::initializer_list<const char*> lstNames, int nSelected)
{
    std::list<CScaleDataset> lstDatasets;
    for (const char* pszName : lstNames)
    {
        lstDatasets.emplace_back();
        lstDatasets.back().m_strName = pszName;
    }
    SetDatasets(std::move(lstDatasets), nSelected);
}

void CEditorFixture::SetDatasets(std::list<CScaleDataset> lstDatasets, int nSelected)
{
    // The command is applied to the document directly and then marked saved, so the seeded list is
    // the unchanged starting state.
    CReplaceListCommand Replace(std::move(lstDatasets), "Set up");
    m_pDialog->Document().Apply(Replace);
    m_pDialog->Document().MarkSaved();
    m_pDialog->RefreshList();
    // Selecting comes after RefreshList, so it applies to the rebuilt lines.
    List()->SetCurSel(nSelected);
}

void CEditorFixture::AlterScale(int nIndex, const std::function<void(CScaleDataset&)>& fnAlter)
{
    CScaleDocument& Document = m_pDialog->Document();
    const bool bWasChanged = Document.IsChanged();
    // nIndex must name an existing scale, since the dataset pointer is dereferenced as it is.
    CScaleDataset Altered = *Document.GetDataset(nIndex);
    fnAlter(Altered);
    CReplaceScaleCommand Replace(nIndex, std::move(Altered), "Set up");
    Document.Apply(Replace);
    // A document already changed stays changed; one that was saved is marked saved again, so this
    // edit does not count.
    if (!bWasChanged)
        Document.MarkSaved();
    m_pDialog->RefreshList();
}

const std::list<CScaleDataset>& CEditorFixture::Scales() const
{
    return m_pDialog->Document().GetDatasets();
}

const CScaleDataset& CEditorFixture::Scale(int nIndex) const
{
    return *m_pDialog->Document().GetDataset(nIndex);
}

QString CEditorFixture::WriteFile(const QString& strName, const std::string& strBytes)
{
    const QString strPath = PathOf(strName);
    // Binary mode writes the bytes unaltered, with no newline translation.
    std::ofstream Stream(QFile::encodeName(strPath).toStdString(), std::ios::binary);
    Stream.write(strBytes.data(), static_cast<std::streamsize>(strBytes.size()));
    EXPECT_TRUE(Stream.good()) << strPath.toStdString();
    return strPath;
}

QString CEditorFixture::PathOf(const QString& strName) const
{
    return m_Dir.filePath(strName);
}

QStringList CEditorFixture::Lines() const
{
    QStringList lstLines;
    for (int i = 0; i < List()->count(); ++i)
        lstLines.append(List()->item(i)->text());
    return lstLines;
}

QStringList CEditorFixture::Names() const
{
    QStringList lstNames;
    for (const CScaleDataset& Dataset : Scales())
        lstNames.append(QString::fromStdString(Dataset.m_strName));
    return lstNames;
}

void CEditorFixture::PressKey(Qt::Key eKey, Qt::KeyboardModifiers Modifiers)
{
    QTest::keyClick(List(), eKey, Modifiers);
}

::testing::AssertionResult CEditorFixture::ListMatchesCollection() const
{
    const QStringList lstLines = Lines();
    const auto& lstDatasets = Scales();
    // Counts must match before each line is compared with the dialog's own line format for its
    // dataset.
    if (static_cast<std::size_t>(lstLines.size()) != lstDatasets.size())
        return ::testing::AssertionFailure()
               << lstLines.size() << " lines for " << lstDatasets.size() << " datasets";
    int i = 0;
    for (const CScaleDataset& Dataset : lstDatasets)
    {
        if (lstLines[i] != CMainDialog::MakeListLine(Dataset))
            return ::testing::AssertionFailure()
                   << "line " << i << " is '" << lstLines[i].toStdString() << "'";
        ++i;
    }
    return ::testing::AssertionSuccess();
}

bool CEditorFixture::ChooseFromContextMenu(Qt::Key eLetter)
{
    // The menu runs an event loop of its own, so the letter is typed from a
    // timer that waits for the menu to show.
    bool bMenuSeen = false;
    // bMenuSeen makes the letter typed only once, into the first menu that shows.
    QTimer Timer;
    Timer.setInterval(10);
    QObject::connect(&Timer, &QTimer::timeout,
                     [&]
                     {
                         auto* pMenu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
                         if (pMenu == nullptr || bMenuSeen)
                             return;
                         bMenuSeen = true;
                         QTest::keyClick(pMenu, eLetter);
                     });
    Timer.start();
    const QPoint Pos = List()->viewport()->rect().bottomRight() - QPoint(5, 5);
    QContextMenuEvent Event(QContextMenuEvent::Mouse, Pos, List()->viewport()->mapToGlobal(Pos));
    // sendEvent runs the handler at once, so the menu's own loop, and the timer firing within it,
    // run inside this call before the timer is stopped.
    QApplication::sendEvent(List()->viewport(), &Event);
    Timer.stop();
    return bMenuSeen;
}
} // namespace quenbar::test
