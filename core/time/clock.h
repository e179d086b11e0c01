#pragma once

#include "core/time/localdatetime.h"

namespace kivora {

// Source of the current local time; tests hand in a clock they set themselves.
class Clock {
public:
    virtual ~Clock() = default;
    virtual LocalDateTime now() const = 0;
};

}  // namespace kivora
