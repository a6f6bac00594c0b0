// Dialog units to pixels with the desktop's font.

#include "app/common/CDialogUnits.h"

#include <QApplication>
#include <QFontMetrics>

#include <gtest/gtest.h>

#include "QtPrinters.h"

namespace quenbar::test
{
namespace
{
TEST(DialogUnitsTest, BaseUnitsComeFromTheFontsAverageWidthAndHeight)
{
    const QFont Font = QApplication::font();
    const CDialogUnits Units(Font);
    const QFontMetrics Metrics(Font);
    const int nAlphabet = Metrics.horizontalAdvance(
        QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
    // The base X is the average letter width halved with rounding. For example, an alphabet 312 px
    // wide gives 312/26 = 12, then (12+1)/2 = 6.
    EXPECT_EQ(Units.m_nBaseX, (nAlphabet / 26 + 1) / 2);
    EXPECT_EQ(Units.m_nBaseY, Metrics.height());
}

TEST(DialogUnitsTest, MapsWithRoundingLikeTheClassicFontOfSixByThirteen)
{
    CDialogUnits Units(QApplication::font());
    // Fixed base units make the expected pixels exact: x maps as n*6/4 and y as n*13/8.
    Units.m_nBaseX = 6;
    Units.m_nBaseY = 13;
    // 290*6/4 = 435 exactly; 182*13/8 = 295.75, which rounds to 296.
    EXPECT_EQ(Units.MapX(290), 435);
    EXPECT_EQ(Units.MapY(182), 296);
    EXPECT_EQ(Units.MapX(7), 11); // 10.5 rounds up
    EXPECT_EQ(Units.MapY(7), 11); // 11.375
    // Both corners are mapped, and the size is their difference: 7+276 = 283 maps to 424.5, so
    // 425; 19+118 = 137 maps to 222.625, so 223.
    EXPECT_EQ(Units.MapRect(7, 19, 276, 118), QRect(11, 31, 425 - 11, 223 - 31));
    EXPECT_EQ(Units.MapX(0), 0);
}

TEST(DialogUnitsTest, ABiggerFontMakesABiggerWindow)
{
    QFont Small = QApplication::font();
    Small.setPixelSize(10);
    QFont Large = Small;
    Large.setPixelSize(20);
    const CDialogUnits SmallUnits(Small);
    const CDialogUnits LargeUnits(Large);
    EXPECT_GT(LargeUnits.MapX(290), SmallUnits.MapX(290));
    EXPECT_GT(LargeUnits.MapY(182), SmallUnits.MapY(182));
}
} // namespace
} // namespace quenbar::test
