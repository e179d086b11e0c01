/*
 * Derives weekday, seconds and display texts from the stored date and time fields.
 */
#include "localdatetime.h"

#include <chrono>
#include <cstdio>

namespace kivora {

int LocalDateTime::weekday() const
{
    const std::chrono::year_month_day date{std::chrono::year{year},
                                           std::chrono::month{static_cast<unsigned>(month)},
                                           std::chrono::day{static_cast<unsigned>(day)}};
    // c_encoding counts from Sunday as 0, so the result runs from Sunday 1 to Saturday 7.
    return static_cast<int>(std::chrono::weekday{std::chrono::sys_days{date}}.c_encoding()) + 1;
}

double LocalDateTime::secondsSinceMidnight() const
{
    // For 1:30:15 and 250 ms: 3600 + 1800 + 15 + 0.25 = 5415.25.
    return hour * 3600.0 + minute * 60.0 + second + millisecond / 1000.0;
}

std::string LocalDateTime::dateText() const
{
    char text[32];
    std::snprintf(text, sizeof text, "%02d-%02d-%04d", month, day, year);
    return text;
}

std::string LocalDateTime::timeText() const
{
    char text[32];
    // The hour is not padded: 9:05:07.
    std::snprintf(text, sizeof text, "%d:%02d:%02d", hour, minute, second);
    return text;
}

}  // namespace kivora
