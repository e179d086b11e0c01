/*
 * Turns a wall-clock reading into a weekday, a count of seconds or display text, and a count of
 * seconds back into a reading. The weekday and the count both go through the calendar date that
 * dateOf builds. No time zone enters the arithmetic, so each day counts as exactly 86400 seconds.
 */
#include "core/time/localdatetime.h"

#include <chrono>
#include <cstdio>

namespace kivora {

namespace {

constexpr long long kSecondsPerDay = 86400;

std::chrono::sys_days dateOf(const LocalDateTime &moment)
{
    return std::chrono::sys_days{std::chrono::year_month_day{
        std::chrono::year{moment.year}, std::chrono::month{static_cast<unsigned>(moment.month)},
        std::chrono::day{static_cast<unsigned>(moment.day)}}};
}

}  // namespace

int LocalDateTime::weekday() const
{
    // c_encoding numbers Sunday 0 and Saturday 6, hence the 1 added.
    return static_cast<int>(std::chrono::weekday{dateOf(*this)}.c_encoding()) + 1;
}

long long LocalDateTime::wallSeconds() const
{
    return dateOf(*this).time_since_epoch().count() * kSecondsPerDay + hour * 3600LL + minute * 60LL + second;
}

LocalDateTime LocalDateTime::fromWallSeconds(long long seconds)
{
    long long days = seconds / kSecondsPerDay;
    long long rest = seconds % kSecondsPerDay;
    // Division truncates toward zero, so a count before 1970 needs a step back: -1 gives day 0 and
    // rest -1, which become day -1 and 86399, that is 31 December 1969, 23:59:59.
    if (rest < 0) {
        rest += kSecondsPerDay;
        --days;
    }
    const std::chrono::year_month_day date{std::chrono::sys_days{std::chrono::days{days}}};
    return LocalDateTime{static_cast<int>(date.year()), static_cast<int>(static_cast<unsigned>(date.month())),
                         static_cast<int>(static_cast<unsigned>(date.day())), static_cast<int>(rest / 3600),
                         static_cast<int>(rest / 60 % 60), static_cast<int>(rest % 60), 0};
}

double LocalDateTime::secondsSinceMidnight() const
{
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
    std::snprintf(text, sizeof text, "%d:%02d:%02d", hour, minute, second);
    return text;
}

}  // namespace kivora
