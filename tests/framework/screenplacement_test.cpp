#include "framework/form.h"
#include "framework/formregistry.h"
#include "framework/screenplacement.h"

#include <QGuiApplication>
#include <QScreen>
#include <QStyle>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <gtest/gtest.h>

namespace kivora {
namespace {

struct PlacementCase {
    const char *name;
    QRect frame;
    QPoint kept;
};

class KeptOnScreen : public ::testing::TestWithParam<PlacementCase> {};

// A 640x512 area with its corner at 0,0 (a 1280x1024 screen at scale 2) and one to the
// right of it, as a second screen.
const QRect kArea(0, 0, 640, 512);
const QRect kRightArea(640, 0, 800, 600);

TEST_P(KeptOnScreen, MovesTheLeastThatBringsTheFrameInside)
{
    const PlacementCase &c = GetParam();
    const QRect area = c.frame.x() >= 640 ? kRightArea : kArea;
    EXPECT_EQ(ScreenPlacement::keptOnScreen(c.frame, area), c.kept);
}

INSTANTIATE_TEST_SUITE_P(
    Places, KeptOnScreen,
    ::testing::Values(
        PlacementCase{"Inside", QRect(100, 50, 200, 100), QPoint(100, 50)},
        PlacementCase{"TouchingEveryEdge", QRect(0, 0, 640, 512), QPoint(0, 0)},
        PlacementCase{"PastTheRightAndBottom", QRect(344, 263, 409, 262), QPoint(231, 250)},
        PlacementCase{"PastTheBottomOnly", QRect(440, 229, 215, 300), QPoint(425, 212)},
        PlacementCase{"AboveAndLeft", QRect(-50, -20, 200, 100), QPoint(0, 0)},
        PlacementCase{"WiderThanTheScreenKeepsItsLeftEdge", QRect(100, 10, 700, 100), QPoint(0, 10)},
        PlacementCase{"TallerThanTheScreenKeepsItsTitleBar", QRect(10, 100, 100, 600), QPoint(10, 0)},
        PlacementCase{"OnTheSecondScreen", QRect(1400, 550, 100, 100), QPoint(1340, 500)}),
    [](const ::testing::TestParamInfo<PlacementCase> &info) { return std::string(info.param.name); });

class ShownForms : public ::testing::Test {
protected:
    void SetUp() override { FormRegistry::setLastFormUnloadedAction([] {}); }
    void TearDown() override { FormRegistry::setLastFormUnloadedAction({}); }
    static QRect screenArea() { return QGuiApplication::primaryScreen()->availableGeometry(); }
    // Lets everything queued so far (a restore among it) run.
    static void settle(QObject *context)
    {
        bool ran = false;
        QTimer::singleShot(0, context, [&] { ran = true; });
        ASSERT_TRUE(QTest::qWaitFor([&] { return ran; }, 2000));
    }
};

TEST_F(ShownForms, AFormShowsWhollyOnItsScreenWithoutTouchingWhereItWasPut)
{
    const QRect area = screenArea();
    Form form(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    form.setFixedSize(300, 200);
    form.move(area.right() - 100, area.bottom() - 50);
    form.showModeless();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    EXPECT_TRUE(area.contains(form.frameGeometry())) << form.frameGeometry().x() << "," << form.frameGeometry().y();
    // Its title bar stays on the screen too, however the frame is drawn.
    EXPECT_GE(form.geometry().top() - form.frameGeometry().top(), 0);

    // A form already inside stays where it was put.
    Form inside(nullptr, Qt::FramelessWindowHint);
    inside.setFixedSize(100, 100);
    inside.move(area.topLeft() + QPoint(40, 30));
    inside.showModeless();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&inside));
    EXPECT_EQ(inside.pos(), area.topLeft() + QPoint(40, 30));
}

// A message box stands in the middle of the window it belongs to, wholly on its screen,
// also when that window stands at the screen's edge.
TEST_F(ShownForms, AMessageBoxStandsOnItsOwnerAndOnItsScreen)
{
    const QRect area = screenArea();
    const struct {
        const char *name;
        QPoint owner;
    } cases[] = {
        {"in the middle", area.center() - QPoint(106, 128)},
        {"at the right edge", QPoint(area.right() - 212, area.top() + 40)},
        {"at the bottom left", QPoint(area.left(), area.bottom() - 256)},
    };
    for (const auto &c : cases) {
        Form owner(nullptr, Qt::FramelessWindowHint | Qt::Tool);
        owner.setFixedSize(213, 257);
        owner.move(c.owner);
        owner.showModeless();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&owner));
        QWidget box(&owner, Qt::Dialog);
        box.resize(390, 88);
        ScreenPlacement::centreOnOwner(&box, &owner);
        const QRect placed(box.pos(), box.size());
        const QPoint off = placed.center() - owner.geometry().center();
        EXPECT_TRUE(area.contains(placed)) << c.name;
        EXPECT_TRUE(placed.intersects(owner.geometry())) << c.name;
        // Where the screen leaves room, in the middle, but for the frame the window
        // manager is to draw around it.
        if (c.name == cases[0].name) {
            const int frame = box.style()->pixelMetric(QStyle::PM_TitleBarHeight);
            EXPECT_LE(std::abs(off.x()), frame) << c.name;
            EXPECT_LE(std::abs(off.y()), frame) << c.name;
        }
    }
}

TEST_F(ShownForms, AnOwnedFormBelongsToItsOwnerAndComesBackWhenMinimised)
{
    Form owner(nullptr, Qt::Window);
    owner.resize(300, 200);
    owner.showModeless();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&owner));

    // Owned without being a child (so not disabled with it), as the About box is.
    Form dialog(nullptr, Qt::Dialog);
    dialog.setOwner(&owner);
    dialog.resize(100, 80);
    dialog.showModeless();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    ASSERT_NE(dialog.windowHandle(), nullptr);
    EXPECT_EQ(dialog.windowHandle()->transientParent(), owner.windowHandle());

    dialog.setWindowState(Qt::WindowMinimized);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !dialog.isMinimized(); }, 2000));
    settle(&owner);

    // Minimising the owner would take the dialog along: both come back.
    owner.setWindowState(Qt::WindowMinimized);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !owner.isMinimized(); }, 2000));
    EXPECT_TRUE(dialog.isVisible());

    // Once the dialog is gone the owner minimises like any window.
    dialog.hide();
    owner.setWindowState(Qt::WindowMinimized);
    settle(&owner);
    EXPECT_TRUE(owner.isMinimized());
}

}  // namespace
}  // namespace kivora
