/*
 * Checks tipLineFor, which picks a text from hour and second, and pointerIsOver, which tests a
 * pixel position against a rectangle in twips. Time and pointer are passed in as arguments, so
 * plain tables cover both without a clock or a window.
 */
#include "notewindow/hovertest.h"
#include "notewindow/tipline.h"

#include <gtest/gtest.h>

namespace kivora::notewindow {
namespace {

struct TipCase {
    int hour;
    int second;
    const char *tip;
};

TEST(TipLine, FollowsTheSecondAndForGreetingsTheHour)
{
    // Rows sit on the ends of each range: greetings run from second 10 to 39, and the evening one
    // wraps past midnight, from hour 19 to hour 4.
    const TipCase cases[] = {
        {12, 0, "可双击文字区域进行编辑"}, {12, 9, "可双击文字区域进行编辑"},
        {0, 10, "晚上好!"}, {4, 39, "晚上好!"}, {5, 10, "上午好!"}, {11, 39, "上午好!"},
        {12, 10, "中午好!"}, {13, 39, "中午好!"}, {14, 10, "下午好!"}, {18, 39, "下午好!"},
        {19, 10, "晚上好!"}, {23, 39, "晚上好!"},
        {3, 40, "双击图钉还原便条位置"}, {3, 43, "双击图钉还原便条位置"},
        {3, 44, "有疑问请查询帮助文档"}, {3, 49, "有疑问请查询帮助文档"},
        {3, 50, "好记性不如Kivora"}, {3, 57, "好记性不如Kivora"},
    };
    for (const TipCase &c : cases)
        EXPECT_EQ(tipLineFor(c.hour, c.second), c.tip) << c.hour << ":" << c.second;
    for (int second : {58, 59}) {
        const std::string productLine = tipLineFor(9, second);
        EXPECT_NE(productLine.find("Kivora"), std::string::npos);
        EXPECT_NE(productLine.find("2.2"), std::string::npos);
    }
}

TEST(HoverTest, AllFourEdgesCountAsOver)
{
    // A window at 100, 40 pixels, 213 x 257 pixels, at 15 twips a pixel.
    const TwipsRect window{1500, 600, 3195, 3855};
    struct Case {
        int x;
        int y;
        bool over;
    };
    // The far edges are inclusive: 313 * 15 = 4695 equals 1500 + 3195 and counts as over, while
    // 314 * 15 = 4710 does not.
    const Case cases[] = {
        {100, 40, true}, {313, 297, true},   // top-left corner; just right of and below the window
        {99, 100, false}, {314, 100, false}, {150, 39, false}, {150, 298, false},
        {200, 150, true},
    };
    for (const Case &c : cases)
        EXPECT_EQ(pointerIsOver(c.x, c.y, 15.0, 15.0, window), c.over) << c.x << "," << c.y;
}

}  // namespace
}  // namespace kivora::notewindow
