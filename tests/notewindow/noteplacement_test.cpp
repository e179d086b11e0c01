/*
 * Checks which corner a note window is shown at once the screens may have changed since its place
 * was stored. Each case hands NotePlacement::shownAt a stored corner, the screens and the primary
 * area. Any overlap with a whole screen, panel strip included, keeps the stored corner; no overlap
 * gives the reset corner.
 */
#include "notewindow/noteplacement.h"

#include <gtest/gtest.h>

namespace kivora::notewindow {
namespace {

// Two screens side by side, the right one lower and smaller; the note window is 213 x 257.
const QRect kLeftScreen(0, 0, 1280, 1024);
const QRect kRightScreen(1280, 200, 800, 600);
const QRect kLeftArea(0, 0, 1280, 994);  // less a panel at the bottom
const QSize kNote(213, 257);
const QPoint kReset(525, 39);

struct PlaceCase {
    const char *name;
    QList<QRect> screens;
    QRect primaryArea;
    QPoint stored;
    QPoint shown;
};

// gtest finds this by argument-dependent lookup, so it must stay in the namespace of PlaceCase.
void PrintTo(const PlaceCase &c, std::ostream *out)
{
    *out << c.name;
}

class ShownAt : public testing::TestWithParam<PlaceCase> {};

TEST_P(ShownAt, KeepsAnyPlaceOnAScreenAndResetsOneOnNone)
{
    const PlaceCase &c = GetParam();
    EXPECT_EQ(NotePlacement::shownAt(QRect(c.stored, kNote), kReset, c.screens, c.primaryArea), c.shown);
}

const QList<QRect> kBoth{kLeftScreen, kRightScreen};
const QList<QRect> kLeftOnly{kLeftScreen};

// The left screen's last column is 1279, so a note at x 1279 stays and one at 1280 resets. At y
// -60 the note's last row is 196, above the second screen's top at 200. On the 400 x 280 area the
// reset corner is pulled in to 400 - 213 = 187 and 280 - 257 = 23. With no screens the stored
// corner comes back unchanged.
INSTANTIATE_TEST_SUITE_P(
    Screens, ShownAt,
    testing::Values(
        PlaceCase{"OnTheSecondScreen", kBoth, kLeftArea, QPoint(1500, 300), QPoint(1500, 300)},
        PlaceCase{"SecondScreenUnplugged", kLeftOnly, kLeftArea, QPoint(1500, 300), kReset},
        PlaceCase{"AcrossBothScreens", kBoth, kLeftArea, QPoint(1200, 100), QPoint(1200, 100)},
        PlaceCase{"AboveTheLowerSecondScreen", kBoth, kLeftArea, QPoint(1500, -60), kReset},
        PlaceCase{"PartlyBelowTheFirstScreen", kBoth, kLeftArea, QPoint(100, 1000), QPoint(100, 1000)},
        PlaceCase{"UnderThePanelStillOnTheScreen", kLeftOnly, kLeftArea, QPoint(100, 1010), QPoint(100, 1010)},
        PlaceCase{"OneColumnOnTheScreen", kLeftOnly, kLeftArea, QPoint(1279, 40), QPoint(1279, 40)},
        PlaceCase{"TouchingTheEdgeFromOutside", kLeftOnly, kLeftArea, QPoint(1280, 40), kReset},
        PlaceCase{"LeftOfEveryScreen", kBoth, kLeftArea, QPoint(-213, 40), kReset},
        PlaceCase{"ResolutionLowered", {QRect(0, 0, 640, 480)}, QRect(0, 0, 640, 480), QPoint(900, 700), kReset},
        PlaceCase{"EvenTheResetPlaceOffAScreenThisSmall", {QRect(0, 0, 400, 300)}, QRect(0, 0, 400, 280),
                  QPoint(900, 700), QPoint(187, 23)},
        PlaceCase{"NoScreensKnown", {}, QRect(), QPoint(5000, 5000), QPoint(5000, 5000)}),
    [](const auto &info) { return std::string(info.param.name); });

}  // namespace
}  // namespace kivora::notewindow
