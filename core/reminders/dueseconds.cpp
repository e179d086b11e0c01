#include "core/reminders/dueseconds.h"

#include "core/reminders/duetest.h"

#include <algorithm>

namespace kivora {
namespace {

constexpr long long kSecondsPerDay = 86400;
// Enough days for a yearly reminder on 29 February to come round.
constexpr long long kLongestGapDays = 4 * 366;
constexpr size_t kRungRemembered = 16;

}  // namespace

DueSeconds::DueSeconds(std::string entry, const LocalDateTime &armedAt)
    : m_entry(std::move(entry)), m_mode(reminderentry::modeOf(m_entry)), m_checkedUpTo(armedAt.wallSeconds())
{
}

bool DueSeconds::ringsNow(const LocalDateTime &now)
{
    const long long second = now.wallSeconds();
    if (second < m_checkedUpTo)  // the clock was set back: go on from the new time
        m_checkedUpTo = second - 1;
    const auto due = firstUnrungDueSecond(m_checkedUpTo, second);
    m_checkedUpTo = std::max(m_checkedUpTo, second);
    if (!due)
        return false;
    m_rung.push_back(*due);
    if (m_rung.size() > kRungRemembered)
        m_rung.pop_front();
    return true;
}

// The due test can only hold at the entry's time of day, so instead of every second of
// a long gap it is asked once for each day the gap touches. A span that starts before a
// clock was set back can hold a second that already rang; the next one after it counts.
std::optional<long long> DueSeconds::firstUnrungDueSecond(long long after, long long upTo) const
{
    if (upTo <= after)
        return std::nullopt;
    const auto time = reminderentry::timeOfDayOf(m_entry);
    if (!time)
        return std::nullopt;
    const long long offset = time->hour * 3600LL + time->minute * 60LL + time->second;
    const long long firstDay = std::max(after + 1, upTo - kLongestGapDays * kSecondsPerDay) / kSecondsPerDay - 1;
    for (long long day = firstDay; day * kSecondsPerDay <= upTo; ++day) {
        const long long candidate = day * kSecondsPerDay + offset;
        if (candidate > after && candidate <= upTo && !hasRung(candidate)
            && isDue(m_entry, m_mode, LocalDateTime::fromWallSeconds(candidate)))
            return candidate;
    }
    return std::nullopt;
}

bool DueSeconds::hasRung(long long second) const
{
    return std::find(m_rung.begin(), m_rung.end(), second) != m_rung.end();
}

}  // namespace kivora
