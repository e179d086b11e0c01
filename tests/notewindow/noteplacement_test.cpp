#include "notewindow/noteplacement.h"

#include <gtest/gtest.h>

namespace kivora::notewindow {
namespace {

using Screen = NotePlacement::Screen;

// Two screens side by side, the right one lower and smaller; the note window is 213 x 257
// logical pixels at every scale (426 x 514 device pixels at scale 2).
const Screen kLeft{QRect(0, 0, 1280, 1024), QRect(0, 0, 1280, 994)};  // a panel at the bottom
const Screen kRight{QRect(1280, 200, 800, 600), QRect(1280, 200, 800, 600)};
// 1280 x 1024 device pixels at scale 2.
const Screen kScaled{QRect(0, 0, 640, 512), QRect(0, 0, 640, 512)};
const QSize kNote(213, 257);
const QPoint kReset(525, 39);

struct PlaceCase {
    const char *name;
    QList<Screen> screens;
    QPoint stored;
    QPoint shown;
};

// gtest finds this by argument-dependent lookup, so it must stay in the namespace of PlaceCase.
void PrintTo(const PlaceCase &c, std::ostream *out)
{
    *out << c.name;
}

class ShownAt : public testing::TestWithParam<PlaceCase> {};

TEST_P(ShownAt, KeepsTheWholeWindowOnTheScreenThatHoldsMostOfIt)
{
    const PlaceCase &c = GetParam();
    EXPECT_EQ(NotePlacement::shownAt(QRect(c.stored, kNote), kReset, c.screens), c.shown);
}

const QList<Screen> kBoth{kLeft, kRight};
const QList<Screen> kLeftOnly{kLeft};
constexpr int kFar = 16777215;  // where a place beyond any screen's reach is held

INSTANTIATE_TEST_SUITE_P(
    Screens, ShownAt,
    testing::Values(
        PlaceCase{"Inside", kLeftOnly, QPoint(100, 40), QPoint(100, 40)},
        PlaceCase{"OnTheSecondScreen", kBoth, QPoint(1500, 300), QPoint(1500, 300)},
        PlaceCase{"SecondScreenUnplugged", kLeftOnly, QPoint(1500, 300), kReset},
        PlaceCase{"MostlyOnTheFirstOfTwo", kBoth, QPoint(1150, 100), QPoint(1067, 100)},
        PlaceCase{"MostlyOnTheSecondOfTwo", kBoth, QPoint(1220, 300), QPoint(1280, 300)},
        PlaceCase{"AboveTheLowerSecondScreen", kBoth, QPoint(1500, -60), kReset},
        PlaceCase{"PartlyBelowTheFirstScreen", kBoth, QPoint(100, 1000), QPoint(100, 737)},
        PlaceCase{"UnderThePanel", kLeftOnly, QPoint(100, 1010), QPoint(100, 737)},
        PlaceCase{"PartlyPastTheRightEdge", kLeftOnly, QPoint(1200, 40), QPoint(1067, 40)},
        PlaceCase{"PartlyAboveTheTop", kLeftOnly, QPoint(100, -100), QPoint(100, 0)},
        PlaceCase{"OneColumnOnTheScreen", kLeftOnly, QPoint(1279, 40), QPoint(1067, 40)},
        PlaceCase{"TouchingTheEdgeFromOutside", kLeftOnly, QPoint(1280, 40), kReset},
        PlaceCase{"LeftOfEveryScreen", kBoth, QPoint(-213, 40), kReset},
        PlaceCase{"ResolutionLowered", {Screen{QRect(0, 0, 640, 480), QRect(0, 0, 640, 480)}}, QPoint(900, 700),
                  QPoint(427, 39)},
        PlaceCase{"EvenTheResetPlaceOffAScreenThisSmall",
                  {Screen{QRect(0, 0, 400, 300), QRect(0, 0, 400, 280)}}, QPoint(900, 700), QPoint(187, 23)},
        // Scale 2 on 1280 x 1024: the reset place would leave 帮助 and 关闭 off the right edge.
        PlaceCase{"ResetPlaceAtScaleTwo", {kScaled}, kReset, QPoint(427, 39)},
        PlaceCase{"StoredPlacePastTheEdgeAtScaleTwo", {kScaled}, QPoint(500, 400), QPoint(427, 255)},
        PlaceCase{"StoredPlaceOnNoScreenAtScaleTwo", {kScaled}, QPoint(1000, 40), QPoint(427, 39)},
        // Numbers beyond any screen (pset.dat holding 3.0e38 or -3.0e38) come held at the far pixel.
        PlaceCase{"HugeBothWays", kLeftOnly, QPoint(-kFar, kFar), kReset},
        PlaceCase{"HugeNegative", kLeftOnly, QPoint(-kFar, -kFar), kReset},
        PlaceCase{"HugePositive", kBoth, QPoint(kFar, kFar), kReset},
        PlaceCase{"NoScreensKnown", {}, QPoint(5000, 5000), QPoint(5000, 5000)}),
    [](const auto &info) { return std::string(info.param.name); });

}  // namespace
}  // namespace kivora::notewindow
