#pragma once

#include "core/reminders/reminderentry.h"
#include "core/time/localdatetime.h"

#include <deque>
#include <optional>
#include <string>

namespace kivora {

// Which wall-clock seconds an armed reminder has been checked for. Each call to
// `ringsNow` checks every second since the previous call (the first call checks the
// seconds after the moment of arming) with the due test, so a tick that comes late still
// finds the due second, and a second is never checked twice:
// - after a long gap (a suspended machine) a reminder due inside it rings once;
// - two calls within one second ring at most once;
// - a clock set backwards checks on from the new time but never rings a second that has
//   already rung, and a later due second in the same span still rings.
class DueSeconds {
public:
    DueSeconds(std::string entry, const LocalDateTime &armedAt);

    bool ringsNow(const LocalDateTime &now);
    const std::string &entry() const { return m_entry; }

private:
    std::optional<long long> firstUnrungDueSecond(long long after, long long upTo) const;
    bool hasRung(long long second) const;

    std::string m_entry;
    ReminderMode m_mode;
    long long m_checkedUpTo;
    std::deque<long long> m_rung;  // the latest seconds that rang
};

}  // namespace kivora
