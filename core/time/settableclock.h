#pragma once

#include "core/time/clock.h"

namespace kivora {

// A clock that stands still at whatever moment it was last set to.
class SettableClock final : public Clock {
public:
    explicit SettableClock(LocalDateTime moment = {}) : m_moment(moment) {}
    LocalDateTime now() const override { return m_moment; }
    void set(const LocalDateTime &moment) { m_moment = moment; }

private:
    LocalDateTime m_moment;
};

}  // namespace kivora
