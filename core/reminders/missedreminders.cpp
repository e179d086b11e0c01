#include "core/reminders/missedreminders.h"

#include "core/reminders/duetest.h"
#include "core/reminders/reminderentry.h"

#include <algorithm>

namespace kivora {
namespace {

constexpr long long kSecondsPerDay = 86400;
constexpr long long kSecondsPerHour = 3600;

}  // namespace

MissedReminders::MissedReminders(const std::filesystem::path &programFolder) : m_file(programFolder) {}

std::optional<LocalDateTime> MissedReminders::watchStarts(const std::string &entry, const LocalDateTime &now)
{
    const bool first = !m_asked;
    m_asked = true;
    const auto lastWatch = first ? m_file.read() : std::nullopt;
    // The write stands first in the test so that `now` is recorded even when there is no earlier
    // moment to compare with.
    if (!write(now) || !lastWatch)
        return std::nullopt;
    return dueSince(entry, *lastWatch, now);
}

void MissedReminders::watchPasses(const LocalDateTime &now)
{
    // Whole hours are compared, not elapsed time: 7:59:59 to 8:00:00 writes, 8:00:00 to 8:59:59
    // does not.
    if (!m_recorded || *m_recorded / kSecondsPerHour != now.wallSeconds() / kSecondsPerHour)
        write(now);
}

void MissedReminders::record(const LocalDateTime &now)
{
    write(now);
}

bool MissedReminders::write(const LocalDateTime &now)
{
    // Once refused, the hour is not tried again every second.
    m_recorded = now.wallSeconds();
    // Counts attempts, refused ones included.
    ++m_writes;
    return static_cast<bool>(m_file.write(now));
}

// The due test can hold only at the entry's time of day, so it is asked once a day of the gap.
// However long the manager was away, only the last day is owed: a ring days late tells nothing.
std::optional<LocalDateTime> MissedReminders::dueSince(const std::string &entry, const LocalDateTime &lastWatch,
                                                       const LocalDateTime &now)
{
    const long long upTo = now.wallSeconds();
    if (upTo < lastWatch.wallSeconds())
        return std::nullopt;
    const long long after = std::max(lastWatch.wallSeconds(), upTo - kSecondsPerDay);
    const auto time = reminderentry::timeOfDayOf(entry);
    if (!time)
        return std::nullopt;
    const ReminderMode mode = reminderentry::modeOf(entry);
    const long long offset = time->hour * kSecondsPerHour + time->minute * 60LL + time->second;
    std::optional<LocalDateTime> latest;
    for (long long day = after / kSecondsPerDay - 1; day * kSecondsPerDay <= upTo; ++day) {
        const long long candidate = day * kSecondsPerDay + offset;
        const LocalDateTime moment = LocalDateTime::fromWallSeconds(candidate);
        if (candidate > after && candidate <= upTo && isDue(entry, mode, moment))
            latest = moment;
    }
    return latest;
}

}  // namespace kivora
