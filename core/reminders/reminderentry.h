#pragma once

#include <optional>
#include <string>

namespace kivora {

// How a reminder repeats; the numbers are those the reminder timer holds it by.
enum class ReminderMode { Daily = 1, Monthly = 2, Yearly = 3, Weekly = 4 };

struct TimeOfDay {
    int hour = 0;
    int minute = 0;
    int second = 0;
    bool operator==(const TimeOfDay &) const = default;
};

// One entry of remin.ini: month (2 characters), day (2), weekday digit (1, Sunday = 1),
// "|", then the time of day "9:05:00". Fields a mode does not use hold zeros:
// daily 00000|9:05:00, monthly 00150|18:30:00, yearly 10010|7:00:00, weekly 00003|8:00:00.
namespace reminderentry {

// The mode is never stored: it is read from the first five characters every time.
ReminderMode modeOf(const std::string &entry);
int monthOf(const std::string &entry);
int dayOf(const std::string &entry);
int weekdayOf(const std::string &entry);
// Characters 7 to the end; empty when the entry is shorter.
std::string timeFieldOf(const std::string &entry);
// The time field read as a time of day ("9:05:00" and "09:05" give 9 and 5); nothing when
// it is not one.
std::optional<TimeOfDay> timeOfDayOf(const std::string &entry);

// An entry as the reminder setup dialog composes it; fields the mode does not use are
// ignored. Month and day get two digits, the hour none extra, the minute two.
std::string compose(ReminderMode mode, int month, int day, int weekday, const TimeOfDay &time);

// The kind and date of an entry (its first six characters, "00150|") when they name a
// repetition that can come due; otherwise the daily one, "00000|".
std::string dueableRepetitionOf(const std::string &entry);
// The time field for an hour and a minute typed as digits ("08", " 9" and "5" are
// fine; blanks around them are dropped): "8:05:00". Nothing when either is empty, holds
// anything but digits, or is out of range.
std::optional<std::string> timeFieldFrom(const std::string &hourText, const std::string &minuteText);
// The days a month offers in the reminder setup: February has 29, so a yearly reminder on
// 29 February rings in leap years.
int daysOfMonth(int month);

// The value of the whole number at the start of a text, after leading blanks and an
// optional minus sign; 0 when there is none ("05" is 5, "-1" is -1, "" is 0).
int leadingNumber(const std::string &text);

}  // namespace reminderentry
}  // namespace kivora
