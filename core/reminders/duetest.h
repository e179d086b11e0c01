#pragma once

#include "core/reminders/reminderentry.h"
#include "core/time/localdatetime.h"

#include <string>

namespace kivora {

// Whether an entry falls due at a moment: its time field equals the moment's time text
// character for character (so 9:05:00 matches at 9:05:00 and 09:05:00 never does), and
// the mode's calendar fields match the date. It keeps no state.
bool isDue(const std::string &entry, ReminderMode mode, const LocalDateTime &moment);

}  // namespace kivora
