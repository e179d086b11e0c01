/*
 * Reads the system clock and breaks the moment down into local calendar fields; now() is at()
 * applied to the present.
 */
#include "core/time/systemclock.h"

#include <ctime>

namespace kivora {

LocalDateTime SystemClock::now() const
{
    return at(std::chrono::system_clock::now());
}

LocalDateTime SystemClock::at(std::chrono::system_clock::time_point moment)
{
    const std::time_t seconds = std::chrono::system_clock::to_time_t(moment);
    std::tm local{};
#ifdef _WIN32
    localtime_s(&local, &seconds);
#else
    localtime_r(&seconds, &local);
#endif
    auto millis = std::chrono::duration_cast<std::chrono::milliseconds>(moment.time_since_epoch()).count() % 1000;
    if (millis < 0)
        millis += 1000;
    // std::tm counts years from 1900 and months from 0, hence the two additions.
    return LocalDateTime{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
                         local.tm_hour, local.tm_min, local.tm_sec, static_cast<int>(millis)};
}

}  // namespace kivora
