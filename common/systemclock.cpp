/*
 * Reads the system clock once and splits that single reading into local calendar fields and
 * milliseconds, so both belong to the same instant.
 */
#include "systemclock.h"

#include <chrono>
#include <ctime>

namespace kivora {

LocalDateTime SystemClock::now() const
{
    const auto moment = std::chrono::system_clock::now();
    const std::time_t seconds = std::chrono::system_clock::to_time_t(moment);
    std::tm local{};
#ifdef _WIN32
    localtime_s(&local, &seconds);
#else
    localtime_r(&seconds, &local);
#endif
    const auto millis = std::chrono::duration_cast<std::chrono::milliseconds>(
                            moment.time_since_epoch()).count() % 1000;
    // tm counts years from 1900 and months from 0: 124 and 0 become 2024 and 1.
    return LocalDateTime{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
                         local.tm_hour, local.tm_min, local.tm_sec, static_cast<int>(millis)};
}

}  // namespace kivora
