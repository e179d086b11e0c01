#pragma once

#include "core/time/clock.h"

#include <chrono>

namespace kivora {

// The machine's local time.
class SystemClock final : public Clock {
public:
    LocalDateTime now() const override;
    // The local wall-clock reading at a moment, by the time zone's rules (TZ included).
    static LocalDateTime at(std::chrono::system_clock::time_point moment);
};

}  // namespace kivora
