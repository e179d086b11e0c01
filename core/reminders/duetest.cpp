/*
 * Compares the time as text first, then only the calendar fields that the entry's mode uses.
 */
#include "core/reminders/duetest.h"

namespace kivora {

bool isDue(const std::string &entry, ReminderMode mode, const LocalDateTime &moment)
{
    if (moment.timeText() != reminderentry::timeFieldOf(entry))
        return false;
    switch (mode) {
    case ReminderMode::Daily: return true;
    // A day of 31 matches nothing in a shorter month, so the reminder skips that month.
    case ReminderMode::Monthly: return moment.day == reminderentry::dayOf(entry);
    case ReminderMode::Yearly:
        return moment.day == reminderentry::dayOf(entry) && moment.month == reminderentry::monthOf(entry);
    case ReminderMode::Weekly: return moment.weekday() == reminderentry::weekdayOf(entry);
    }
    return false;
}

}  // namespace kivora
