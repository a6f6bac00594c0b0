// The Scale window's place beside the list window, on a 1600×1000 screen and
// on smaller ones.

#include <gtest/gtest.h>

#include "QtPrinters.h"
#include "app/common/WindowPlacement.h"

namespace quenbar::test
{
namespace
{
// The 1600×1000 screen at the origin that most cases use; cases for smaller or shifted screens
// pass their own rect instead.
const QRect SCREEN(0, 0, 1600, 1000);

// One case: the list window's rect, the Scale window's wanted size, the screen, then the expected
// top-left of the list window and the expected rect of the Scale window.
struct SPlacementCase
{
    const char* pszWhat;
    QRect First;
    QSize Size;
    QRect Screen;
    QPoint FirstTopLeft;
    QRect Second;
};

// First case traced: the list ends at 50 + 508 = 558, the gap makes 566, and 566 + 969 = 1535 fits
// in 1600, so the window goes right at the list's top.
TEST(WindowPlacementTest, BesideWhenThereIsRoomAndAlwaysOnTheScreen)
{
    const SPlacementCase vCases[] = {
        {"room on the right", QRect(50, 100, 508, 319), QSize(969, 616), SCREEN, QPoint(50, 100),
         QRect(566, 100, 969, 616)},
        {"room on the left only", QRect(1050, 100, 508, 319), QSize(969, 616), SCREEN,
         QPoint(1050, 100), QRect(73, 100, 969, 616)},
        // The list centred as it opens: neither side has room, both fit.
        {"centred list moves aside", QRect(537, 321, 508, 319), QSize(969, 616), SCREEN,
         QPoint(115, 321), QRect(631, 321, 969, 616)},
        {"low list: the window's top moves up", QRect(50, 900, 508, 90), QSize(969, 616), SCREEN,
         QPoint(50, 900), QRect(566, 384, 969, 616)},
        {"no room at all: least covered", QRect(200, 100, 508, 319), QSize(969, 616),
         QRect(0, 0, 1024, 768), QPoint(200, 100), QRect(55, 100, 969, 616)},
        {"larger than the screen: shrunk to it", QRect(0, 0, 300, 200), QSize(2000, 1200),
         QRect(0, 0, 1024, 768), QPoint(0, 0), QRect(0, 0, 1024, 768)},
        {"screen not at the origin", QRect(1700, 100, 508, 319), QSize(969, 616),
         QRect(1600, 0, 1600, 1000), QPoint(1700, 100), QRect(2216, 100, 969, 616)},
    };
    for (const SPlacementCase& Case : vCases)
    {
        // The last argument is the gap between the windows, as the expected values show: 558 + 8 =
        // 566 on the right, 1050 − 8 − 969 = 73 on the left.
        const CWindowPlacement Placement = PlaceBeside(Case.First, Case.Size, Case.Screen, 8);
        EXPECT_EQ(Placement.m_FirstTopLeft, Case.FirstTopLeft) << Case.pszWhat;
        EXPECT_EQ(Placement.m_Second, Case.Second) << Case.pszWhat;
        // Whatever the case, the Scale window must lie wholly on the given screen.
        EXPECT_TRUE(Case.Screen.contains(Placement.m_Second)) << Case.pszWhat;
    }
}
} // namespace
} // namespace quenbar::test
