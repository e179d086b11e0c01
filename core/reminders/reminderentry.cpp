/*
 * Takes reminder entries apart and puts them together. The readers find each field by its fixed
 * position, so the writers must keep the widths exact: two characters each for month and day, one
 * for the weekday, then the bar. The mode follows from which of these fields are zero, and the
 * other checks build on it. Text typed by the user goes through stricter parsing that accepts
 * digits only, while the date fields of a stored entry are read leniently and give 0 when they
 * hold no number.
 */
#include "core/reminders/reminderentry.h"

#include <cstdio>

namespace kivora::reminderentry {
namespace {

// Characters from a 1-based position, as many as there are.
std::string part(const std::string &text, size_t position, size_t count = std::string::npos)
{
    // Positions past the end give an empty string here, where substr alone could throw.
    return position - 1 < text.size() ? text.substr(position - 1, count) : std::string();
}

std::string twoDigits(int value)
{
    char text[16];
    std::snprintf(text, sizeof text, "%02d", value);
    return text;
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Reads digits at `pos`, at most `most` of them; nothing when there are none.
std::optional<int> digitsAt(const std::string &text, size_t &pos, size_t most)
{
    const size_t start = pos;
    int value = 0;
    // `pos` is left on the first character not taken, so callers can check what follows: with
    // `most` 2, "123" gives 12 and stops at the 3. The limit also keeps the value small.
    while (pos < text.size() && pos - start < most && isDigit(text[pos]))
        value = value * 10 + (text[pos++] - '0');
    return pos > start ? std::optional<int>(value) : std::nullopt;
}

std::string trimmedBlanks(const std::string &text)
{
    const size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos)
        return {};
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// A whole number of one or two digits and nothing else.
std::optional<int> smallNumber(const std::string &text)
{
    size_t pos = 0;
    const auto value = digitsAt(text, pos, 2);
    // "123" leaves a digit over and gives nothing; an empty text passes the position test, but its
    // value is already nothing.
    return pos == text.size() ? value : std::nullopt;
}

bool inRange(int value, int low, int high) { return value >= low && value <= high; }

bool comesDue(const std::string &repetition)
{
    // Indexing needs all six characters, which the caller checks first. Once these are known to be
    // digits, the numbers below cannot be negative.
    for (size_t i = 0; i < 5; ++i)
        if (!isDigit(repetition[i]))
            return false;
    if (repetition[5] != '|')
        return false;
    const int month = monthOf(repetition);
    const int day = dayOf(repetition);
    switch (modeOf(repetition)) {
    case ReminderMode::Daily: return true;
    case ReminderMode::Weekly: return inRange(weekdayOf(repetition), 1, 7);
    case ReminderMode::Monthly: return inRange(day, 1, 31);
    // "02300|" is yearly on day 30 of month 2 and is refused, as that month ends at 29; the month
    // is tested before its days are looked up.
    case ReminderMode::Yearly: return inRange(month, 1, 12) && inRange(day, 1, daysOfMonth(month));
    }
    return false;
}

}  // namespace

std::string dueableRepetitionOf(const std::string &entry)
{
    const std::string repetition = part(entry, 1, 6);
    // The size test must come first because comesDue indexes up to the sixth character.
    return repetition.size() == 6 && comesDue(repetition) ? repetition : std::string("00000|");
}

std::optional<std::string> timeFieldFrom(const std::string &hourText, const std::string &minuteText)
{
    const auto hour = smallNumber(trimmedBlanks(hourText));
    const auto minute = smallNumber(trimmedBlanks(minuteText));
    // No lower bounds are needed: smallNumber takes no minus sign.
    if (!hour || !minute || *hour > 23 || *minute > 59)
        return std::nullopt;
    return std::to_string(*hour) + ":" + twoDigits(*minute) + ":00";
}

int daysOfMonth(int month)
{
    if (month == 2)
        return 29;
    if (month == 4 || month == 6 || month == 9 || month == 11)
        return 30;
    return 31;
}

ReminderMode modeOf(const std::string &entry)
{
    // The order of these tests decides the mode. All zeros must be caught first, or the "00" month
    // would make a daily entry monthly. A weekday other than "0" then wins over any month or day,
    // and an entry shorter than five characters also ends up weekly.
    if (part(entry, 1, 5) == "00000")
        return ReminderMode::Daily;
    if (part(entry, 5, 1) != "0")
        return ReminderMode::Weekly;
    if (part(entry, 1, 2) == "00")
        return ReminderMode::Monthly;
    return ReminderMode::Yearly;
}

int monthOf(const std::string &entry) { return leadingNumber(part(entry, 1, 2)); }
int dayOf(const std::string &entry) { return leadingNumber(part(entry, 3, 2)); }
int weekdayOf(const std::string &entry) { return leadingNumber(part(entry, 5, 1)); }
std::string timeFieldOf(const std::string &entry) { return part(entry, 7); }

std::optional<TimeOfDay> timeOfDayOf(const std::string &entry)
{
    const std::string field = timeFieldOf(entry);
    size_t pos = 0;
    const auto hour = digitsAt(field, pos, 2);
    if (!hour || pos >= field.size() || field[pos++] != ':')
        return std::nullopt;
    const auto minute = digitsAt(field, pos, 2);
    if (!minute)
        return std::nullopt;
    // Seconds may be left out, but a colon after the minutes must bring one or two digits and then
    // the end: "9:05" is accepted, "9:05:" is not.
    std::optional<int> second = 0;
    if (pos < field.size()) {
        second = field[pos++] == ':' ? digitsAt(field, pos, 2) : std::nullopt;
        if (!second || pos != field.size())
            return std::nullopt;
    }
    if (*hour > 23 || *minute > 59 || *second > 59)
        return std::nullopt;
    return TimeOfDay{*hour, *minute, *second};
}

std::string compose(ReminderMode mode, int month, int day, int weekday, const TimeOfDay &time)
{
    // The seconds of `time` are dropped; a composed entry falls on the full minute.
    const std::string clock = std::to_string(time.hour) + ":" + twoDigits(time.minute) + ":00";
    // Numbers are not checked here: month and day must fit two digits and the weekday one, or the
    // fields after them move.
    switch (mode) {
    case ReminderMode::Daily: return "00000|" + clock;
    case ReminderMode::Monthly: return "00" + twoDigits(day) + "0|" + clock;
    case ReminderMode::Yearly: return twoDigits(month) + twoDigits(day) + "0|" + clock;
    case ReminderMode::Weekly: return "0000" + std::to_string(weekday) + "|" + clock;
    }
    return {};
}

int leadingNumber(const std::string &text)
{
    size_t pos = 0;
    while (pos < text.size() && text[pos] == ' ')
        ++pos;
    const bool negative = pos < text.size() && text[pos] == '-';
    if (negative)
        ++pos;
    int value = 0;
    // The limit stops after at most nine significant digits, so the value stays below 1000000000
    // and fits an int; later digits are ignored.
    while (pos < text.size() && isDigit(text[pos]) && value < 100000000)
        value = value * 10 + (text[pos++] - '0');
    return negative ? -value : value;
}

}  // namespace kivora::reminderentry
