#pragma once

#include <string>

namespace kivora {

// A moment on the local wall clock, as the programs show and store it.
struct LocalDateTime {
    int year = 2000;
    int month = 1;   // 1..12
    int day = 1;     // 1..31
    int hour = 0;    // 0..23
    int minute = 0;
    int second = 0;
    int millisecond = 0;

    // Day of the week counted from Sunday = 1 to Saturday = 7.
    int weekday() const;
    double secondsSinceMidnight() const;
    // Month-day-year with hyphens and zero padding: 03-07-2010.
    std::string dateText() const;
    // Hours without a leading zero, two-digit minutes and seconds: 9:05:07.
    std::string timeText() const;

    // Whole seconds counted on the wall clock from 1 January 1970, 0:00:00, local time,
    // for stepping through and comparing moments; milliseconds are dropped.
    long long wallSeconds() const;
    static LocalDateTime fromWallSeconds(long long seconds);
};

}  // namespace kivora
