#pragma once

#include "clock.h"

namespace kivora {

// The machine's local time.
class SystemClock final : public Clock {
public:
    LocalDateTime now() const override;
};

}  // namespace kivora
