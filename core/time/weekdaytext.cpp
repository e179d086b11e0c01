/*
 * Looks a weekday's name up in a fixed table that starts with Sunday, after checking the number's
 * range.
 */
#include "core/time/weekdaytext.h"

#include <array>

namespace kivora {

std::string weekdayText(int weekdayNumber)
{
    static const std::array<const char *, 7> names = {
        "星期日", "星期一", "星期二", "星期三", "星期四", "星期五", "星期六"};
    if (weekdayNumber < 1 || weekdayNumber > 7)
        return {};
    return names[static_cast<size_t>(weekdayNumber - 1)];
}

}  // namespace kivora
