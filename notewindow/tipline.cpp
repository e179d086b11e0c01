/*
 * Chooses a UTF-8 tip from fixed second ranges, with a greeting by hour in one of them.
 */
#include "notewindow/tipline.h"

namespace kivora::notewindow {
namespace {

std::string greetingFor(int hour)
{
    if (hour >= 5 && hour <= 11)
        return "上午好!";
    if (hour >= 12 && hour <= 13)
        return "中午好!";
    if (hour >= 14 && hour <= 18)
        return "下午好!";
    // Hours 19 to 23 and 0 to 4 end here.
    return "晚上好!";
}

}  // namespace

std::string tipLineFor(int hour, int second)
{
    if (second <= 9)
        return "可双击文字区域进行编辑";
    if (second <= 39)
        return greetingFor(hour);
    // Only upper bounds are tested, so order matters: second 40 fails the test above and lands
    // here.
    if (second <= 43)
        return "双击图钉还原便条位置";
    if (second <= 49)
        return "有疑问请查询帮助文档";
    if (second <= 57)
        return "好记性不如Kivora";
    return "Kivora 桌面便条 2.2";
}

}  // namespace kivora::notewindow
