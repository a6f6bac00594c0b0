// Lines of the list that can be read whole: the tooltip holds the whole line,
// columns grow with the longest line up to the width of the list, and a gap
// keeps the columns apart.

#include <algorithm>

#include <QApplication>
#include <QHelpEvent>
#include <QTest>
#include <QTextDocument>
#include <QToolTip>

#include "CEditorFixture.h"
#include "app/common/CDialogUnits.h"
#include "app/listwindow/CScaleListDelegate.h"

namespace quenbar::test
{
namespace
{
using ReadableLinesTest = CEditorFixture;

const char LONG_NAME[] = "Werckmeister III, well-tempered after Andreas Werckmeister (1691)";

/// What a tooltip shows, as plain text with its white space made plain.
QString ShownText(const QString& strToolTip)
{
    QTextDocument Document;
    Document.setHtml(strToolTip);
    return Document.toPlainText().replace(QChar::Nbsp, QLatin1Char(' '));
}

/// The channels, white space, then the name: the whole line.
::testing::AssertionResult ShowsWholeLine(const QString& strShown, const QString& strChannels,
                                          const QString& strName)
{
    if (!strShown.startsWith(strChannels) || !strShown.endsWith(strName) ||
        strShown.mid(strChannels.size(), strShown.size() - strChannels.size() - strName.size())
                .trimmed()
                .size() != 0 ||
        strShown.size() <= strChannels.size() + strName.size())
        return ::testing::AssertionFailure() << "shown as '" << strShown.toStdString() << "'";
    return ::testing::AssertionSuccess();
}

TEST_F(ReadableLinesTest, EachLineHasItsWholeTextAsTooltip)
{
    SetScales({LONG_NAME, "<b>bold</b> & <i>Pelog</i>", ""});
    AlterScale(0,
               [](CScaleDataset& Dataset) { ASSERT_TRUE(Dataset.SetChannelAssignment("1-4,9")); });
    ASSERT_EQ(List()->count(), 3);
    EXPECT_TRUE(ShowsWholeLine(ShownText(List()->item(0)->toolTip()), QStringLiteral("1-4,9"),
                               QString::fromUtf8(LONG_NAME)));
    // A name that looks like markup is shown as it is written.
    EXPECT_TRUE(ShowsWholeLine(ShownText(List()->item(1)->toolTip()), QStringLiteral("ALL"),
                               QStringLiteral("<b>bold</b> & <i>Pelog</i>")));
    EXPECT_EQ(ShownText(List()->item(2)->toolTip()).trimmed(), QStringLiteral("ALL"));
}

TEST_F(ReadableLinesTest, HoveringALineShowsItsTooltip)
{
    SetScales({"A", LONG_NAME, "C"});
    m_pDialog->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(m_pDialog.get()));
    const QRect Rect = List()->visualItemRect(List()->item(1));
    QHelpEvent Event(QEvent::ToolTip, Rect.center(),
                     List()->viewport()->mapToGlobal(Rect.center()));
    QApplication::sendEvent(List()->viewport(), &Event);
    EXPECT_TRUE(QToolTip::isVisible());
    EXPECT_TRUE(ShowsWholeLine(ShownText(QToolTip::text()), QStringLiteral("ALL"),
                               QString::fromUtf8(LONG_NAME)));
    // In one line, not wrapped inside the name.
    QWidget* pTip = nullptr;
    for (QWidget* pWidget : QApplication::topLevelWidgets())
    {
        if (pWidget->inherits("QTipLabel") && pWidget->isVisible())
            pTip = pWidget;
    }
    ASSERT_NE(pTip, nullptr);
    EXPECT_LT(pTip->height(), 2 * pTip->fontMetrics().height());
    EXPECT_GT(pTip->width(), pTip->fontMetrics().horizontalAdvance(QString::fromUtf8(LONG_NAME)));
    QToolTip::hideText();
}

// How wide the columns are for lines of different lengths.
TEST_F(ReadableLinesTest, ColumnsFollowTheLongestLineUpToTheListWidth)
{
    m_pDialog->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(m_pDialog.get()));
    const int nListWidth = List()->viewport()->width();
    const QFontMetrics Metrics(List()->font());
    // Tabs stop every 32 dialog units, as the window sets them.
    const int nTabWidth = CDialogUnits(m_pDialog->font()).MapX(32);

    // Short names: two columns side by side, as before.
    SetScales({"A", "Pelog", "Slendro"});
    const int nNarrowest = List()->ColumnWidth();
    EXPECT_LE(2 * nNarrowest, nListWidth);
    EXPECT_GT(3 * nNarrowest, nListWidth);

    // A name longer than half the list widens every column to show it whole.
    SetScales({"A", LONG_NAME, "C"});
    const QString strLong = List()->item(1)->text();
    const int nText = Metrics.horizontalAdvance(QString::fromUtf8(LONG_NAME)) +
                      CScaleListDelegate::PieceOffsets(strLong, Metrics, nTabWidth).last();
    ASSERT_GT(nText, nNarrowest) << "the name is too short to show anything";
    ASSERT_LT(nText, nListWidth) << "the name is too long to show anything";
    const QRect Rect = List()->visualItemRect(List()->item(1));
    EXPECT_GE(List()->ColumnWidth(), nText);
    EXPECT_EQ(Rect.width(), List()->ColumnWidth());
    EXPECT_LE(Rect.width(), nListWidth);

    // A name longer than the list: one column takes the whole width.
    const std::string strHuge = std::string(LONG_NAME) + " " + LONG_NAME + " " + LONG_NAME;
    SetScales({"A", strHuge.c_str()});
    EXPECT_EQ(List()->ColumnWidth(), nListWidth);
    EXPECT_EQ(List()->visualItemRect(List()->item(1)).width(), nListWidth);

    // Back to short names, back to narrow columns.
    SetScales({"A", "B"});
    EXPECT_EQ(List()->ColumnWidth(), nNarrowest);
}

// The room a line needs ends a clear gap after its last letter, so that the
// next column never touches it.
TEST(ListColumnGapTest, NeededWidthKeepsAGapAfterTheText)
{
    const QFont Font;
    const QFontMetrics Metrics(Font);
    const int nTab = 40;
    const int nGap = CScaleListDelegate::ColumnGap(Metrics);
    EXPECT_GE(nGap, Metrics.horizontalAdvance(QStringLiteral("  ")));
    struct
    {
        const char* pszLine;
        int nTextEnd;
    } const vCases[] = {
        {"ALL\tName", nTab + Metrics.horizontalAdvance(QStringLiteral("Name"))},
        {"ALL\t", nTab},
        {"Name", Metrics.horizontalAdvance(QStringLiteral("Name"))},
    };
    for (const auto& Case : vCases)
        EXPECT_GT(CScaleListDelegate::NeededWidth(QString::fromUtf8(Case.pszLine), Metrics, nTab),
                  Case.nTextEnd + nGap)
            << Case.pszLine;
}

// The column width of a list is measured in one pass that measures each start
// of a line (up to its last tab) once: it is the widest line's, within bounds.
TEST(ListColumnGapTest, WidestNeededWidthIsTheWidestLineWithinTheBounds)
{
    const QFont Font;
    const QFontMetrics Metrics(Font);
    const int nTab = 40;
    // Starts that repeat with other names, starts that share their first
    // piece but not the rest, a line without tab, empty pieces.
    const QStringList lstLines = {
        QStringLiteral("ALL\tA"),
        QStringLiteral("1-4,9\tPythagorean"),
        QStringLiteral("ALL\tWerckmeister III"),
        QStringLiteral("a\tb\tc"),
        QStringLiteral("a\tbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb\tc"),
        QStringLiteral("1-4,9\tB"),
        QStringLiteral("A name without channels at all"),
        QString(),
        QStringLiteral("ALL\t"),
        QStringLiteral("a\tb\tcc"),
    };
    int nWidest = 0;
    QStringList lstSoFar;
    for (const QString& strLine : lstLines)
    {
        nWidest = std::max(nWidest, CScaleListDelegate::NeededWidth(strLine, Metrics, nTab));
        lstSoFar.append(strLine);
        EXPECT_EQ(CScaleListDelegate::WidestNeededWidth(lstSoFar, Metrics, nTab, 0, 100000),
                  nWidest)
            << lstSoFar.size() << " lines, the last: " << strLine.toStdString();
    }
    EXPECT_EQ(CScaleListDelegate::WidestNeededWidth(lstLines, Metrics, nTab, nWidest + 7, 100000),
              nWidest + 7);
    EXPECT_EQ(CScaleListDelegate::WidestNeededWidth(lstLines, Metrics, nTab, 0, nWidest - 1),
              nWidest - 1);
    EXPECT_EQ(CScaleListDelegate::WidestNeededWidth({}, Metrics, nTab, 11, 100), 11);
}

TEST(ListToolTipTest, TabsBecomeBlanksToTheNextEighthCharacterAndMarkupIsEscaped)
{
    const auto Blanks = [](int nCount) { return QString(nCount, QChar::Nbsp); };
    const struct
    {
        QString strLine;
        QString strShown;
    } vCases[] = {
        {QString(), QString()},
        {QStringLiteral("ALL\tPelog"), QStringLiteral("ALL") + Blanks(5) + QStringLiteral("Pelog")},
        {QStringLiteral("1-4,9\tA"), QStringLiteral("1-4,9") + Blanks(3) + QStringLiteral("A")},
        {QStringLiteral("1234567\tB"), QStringLiteral("1234567") + Blanks(1) + QStringLiteral("B")},
        {QStringLiteral("12345678\tC"),
         QStringLiteral("12345678") + Blanks(8) + QStringLiteral("C")},
        {QStringLiteral("\ta\tb\t"),
         Blanks(8) + QStringLiteral("a") + Blanks(7) + QStringLiteral("b") + Blanks(7)},
        {QStringLiteral("ALL\t<b>x</b> & \"y\" 'z'"),
         QStringLiteral("ALL") + Blanks(5) +
             QStringLiteral("&lt;b&gt;x&lt;/b&gt; &amp; &quot;y&quot; 'z'")},
        // Escaped characters count once, as shown; so does each half of a
        // character outside the 16-bit range, as the line counts them.
        {QStringLiteral("<&>\tx"),
         QStringLiteral("&lt;&amp;&gt;") + Blanks(5) + QStringLiteral("x")},
        {QStringLiteral("\u20ac\U0001D11E\tx"),
         QStringLiteral("\u20ac\U0001D11E") + Blanks(5) + QStringLiteral("x")},
    };
    for (const auto& Case : vCases)
        EXPECT_EQ(CScaleListBox::ToolTipOf(Case.strLine),
                  QStringLiteral("<p style='white-space:pre'>") + Case.strShown +
                      QStringLiteral("</p>"))
            << Case.strLine.toStdString();
}
} // namespace
} // namespace quenbar::test
