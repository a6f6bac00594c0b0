// Qt's file box as the editor opens it: large enough to show a file's name,
// size, type and date whole.

#include <QDateTime>
#include <QFileDialog>
#include <QHeaderView>
#include <QScreen>
#include <QScrollBar>
#include <QTest>
#include <QTreeView>

#include "CEditorFixture.h"
#include "app/common/CNoSettingsScope.h"
#include "app/common/CQtUserPrompts.h"
#include "app/common/FileBoxes.h"

namespace quenbar::test
{
namespace
{
TEST(FileBoxSizeTest, EveryColumnOfTheDetailViewShowsItsTextsWhole)
{
    const CNoSettingsScope NoSettings;
    QTemporaryDir Dir;
    ASSERT_TRUE(Dir.isValid());
    // Files as a musician keeps them: long names, both types, a larger file.
    for (const char* pszName :
         {"Werckmeister III, 1691.tun", "Kirnberger II.tun", "live set, autumn.msf", "a.tun"})
    {
        QFile File(Dir.filePath(QString::fromUtf8(pszName)));
        ASSERT_TRUE(File.open(QIODevice::WriteOnly));
        File.write(QByteArray(std::string(pszName).size() * 997, ';'));
    }
    for (const CFileBox* pBox : {&AddScaleFileBox(), &SaveMsfFileBox()})
    {
        QFileDialog Dialog;
        CQtUserPrompts::ConfigureFileDialog(Dialog, *pBox);
        CQtUserPrompts::SizeFileDialog(Dialog);
        Dialog.setNameFilter(QStringLiteral("All (*)"));
        Dialog.setDirectory(Dir.path());
        Dialog.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&Dialog));
        auto* pTree = Dialog.findChild<QTreeView*>(QStringLiteral("treeView"));
        ASSERT_NE(pTree, nullptr);
        EXPECT_TRUE(pTree->isVisible()) << "not the detail view";
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return pTree->model()->rowCount(pTree->rootIndex()) == 4; }, 5000));
        // Sizes, types and dates come in from a thread; wait until the rows
        // are complete.
        const QAbstractItemModel* pModel = pTree->model();
        EXPECT_TRUE(QTest::qWaitFor(
            [&]
            {
                for (int nRow = 0; nRow < 4; ++nRow)
                {
                    for (int nColumn = 1; nColumn < 4; ++nColumn)
                    {
                        if (pModel->index(nRow, nColumn, pTree->rootIndex())
                                .data()
                                .toString()
                                .isEmpty())
                            return false;
                    }
                }
                return true;
            },
            5000));

        const QRect Screen = Dialog.screen()->availableGeometry();
        EXPECT_LE(Dialog.width(), Screen.width());
        EXPECT_LE(Dialog.height(), Screen.height());
        QHeaderView* pHeader = pTree->header();
        // The widest text of each column, as the tree view measures it.
        const QAbstractItemView* pView = pTree;
        ASSERT_GE(pHeader->count(), 4);
        for (int i = 0; i < 4; ++i)
        {
            EXPECT_FALSE(pHeader->isSectionHidden(i)) << i;
            EXPECT_GE(pHeader->sectionSize(i), pHeader->sectionSizeHint(i))
                << "title of column " << i;
            EXPECT_GE(pHeader->sectionSize(i), pView->sizeHintForColumn(i))
                << "contents of column " << i;
        }
        // All four columns side by side, without scrolling.
        EXPECT_LE(pHeader->sectionPosition(3) + pHeader->sectionSize(3),
                  pTree->viewport()->width());
        EXPECT_EQ(pTree->horizontalScrollBar()->maximum(), 0);
        Dialog.reject();
    }
}
} // namespace
} // namespace quenbar::test
