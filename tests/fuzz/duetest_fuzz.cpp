// The due test and the reminder's due seconds. An entry composed from a mode and its
// fields decodes to that mode and is due exactly at its time on its days; any entry is
// due only at the time its time field names; and a reminder armed at one moment and
// ticked at later ones, seconds or many days apart, rings at a tick exactly when a due
// second passed since the last.
#include "core/reminders/dueseconds.h"
#include "core/reminders/duetest.h"
#include "core/reminders/reminderentry.h"
#include "tests/fuzz/fuzzsupport.h"

namespace kivora {
namespace {

namespace entry = reminderentry;

constexpr ReminderMode kModes[] = {ReminderMode::Daily, ReminderMode::Monthly, ReminderMode::Yearly,
                                   ReminderMode::Weekly};

struct Composed {
    ReminderMode mode;
    int month, day, weekday;
    TimeOfDay time;
    std::string text;
};

Composed consumeComposed(FuzzedDataProvider &input)
{
    Composed c{input.PickValueInArray(kModes), input.ConsumeIntegralInRange(1, 12),
               input.ConsumeIntegralInRange(1, 31), input.ConsumeIntegralInRange(1, 7),
               {input.ConsumeIntegralInRange(0, 23), input.ConsumeIntegralInRange(0, 59), 0}, {}};
    c.text = entry::compose(c.mode, c.month, c.day, c.weekday, c.time);
    return c;
}

bool dueByFields(const Composed &c, const LocalDateTime &m)
{
    if (m.hour != c.time.hour || m.minute != c.time.minute || m.second != 0)
        return false;
    switch (c.mode) {
    case ReminderMode::Daily: return true;
    case ReminderMode::Monthly: return m.day == c.day;
    case ReminderMode::Yearly: return m.day == c.day && m.month == c.month;
    case ReminderMode::Weekly: return m.weekday() == c.weekday;
    }
    return false;
}

void checkComposed(const Composed &c, const LocalDateTime &moment)
{
    KV_REQUIRE(entry::modeOf(c.text) == c.mode);
    KV_REQUIRE(entry::timeOfDayOf(c.text) == c.time);
    KV_REQUIRE(entry::timeFieldOf(c.text) == LocalDateTime{2000, 1, 1, c.time.hour, c.time.minute, 0, 0}.timeText());
    KV_REQUIRE(isDue(c.text, c.mode, moment) == dueByFields(c, moment));
    // The same moment at the entry's own time, so that the calendar fields decide.
    LocalDateTime atTime = moment;
    atTime.hour = c.time.hour, atTime.minute = c.time.minute, atTime.second = 0;
    KV_REQUIRE(isDue(c.text, c.mode, atTime) == dueByFields(c, atTime));
}

// Ticks at increasing moments; each rings exactly when some second since the previous
// tick (or since arming) is due.
void checkTicks(FuzzedDataProvider &input, const std::string &text, const LocalDateTime &armedAt)
{
    const ReminderMode mode = entry::modeOf(text);
    DueSeconds reminder(text, armedAt);
    long long checkedUpTo = armedAt.wallSeconds();
    constexpr long long kMostSecondsChecked = 4 * 3600;
    const long long last = checkedUpTo + kMostSecondsChecked;
    while (input.remaining_bytes() > 0 && checkedUpTo < last) {
        const long long tick = std::min(last, checkedUpTo + input.ConsumeIntegralInRange<long long>(0, 5400));
        bool anyDue = false;
        for (long long s = checkedUpTo + 1; s <= tick && !anyDue; ++s)
            anyDue = isDue(text, mode, LocalDateTime::fromWallSeconds(s));
        KV_REQUIRE(reminder.ringsNow(LocalDateTime::fromWallSeconds(tick)) == anyDue);
        checkedUpTo = tick;
    }
}

// Ticks after long gaps (a suspended machine): each rings exactly when the entry's
// time fell on one of its days since the previous tick, whatever the gap.
void checkLongGaps(FuzzedDataProvider &input, const Composed &c, const LocalDateTime &armedAt)
{
    constexpr long long kDay = 86400;
    const long long timeOfDay = c.time.hour * 3600LL + c.time.minute * 60LL;
    DueSeconds reminder(c.text, armedAt);
    long long checkedUpTo = armedAt.wallSeconds();
    for (int ticks = 0; ticks < 4 && input.remaining_bytes() > 0; ++ticks) {
        const long long tick = checkedUpTo + input.ConsumeIntegralInRange<long long>(0, 800 * kDay);
        bool anyDue = false;
        // days counted down to the floor: moments before 1970 have negative seconds
        const auto dayOf = [](long long second) { return (second - ((second % kDay) + kDay) % kDay) / kDay; };
        for (long long day = dayOf(checkedUpTo); day <= dayOf(tick) && !anyDue; ++day) {
            const long long candidate = day * kDay + timeOfDay;
            anyDue = candidate > checkedUpTo && candidate <= tick
                     && dueByFields(c, LocalDateTime::fromWallSeconds(candidate));
        }
        KV_REQUIRE(reminder.ringsNow(LocalDateTime::fromWallSeconds(tick)) == anyDue);
        checkedUpTo = tick;
    }
}

}  // namespace
}  // namespace kivora

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    using namespace kivora;
    FuzzedDataProvider input(data, size);
    const LocalDateTime moment = fuzz::consumeMoment(input);
    const bool composed = input.ConsumeBool();
    std::string text;
    if (composed) {
        const Composed c = consumeComposed(input);
        checkComposed(c, moment);
        if (input.ConsumeBool()) {
            checkLongGaps(input, c, moment);
            return 0;
        }
        text = c.text;
    } else {
        text = input.ConsumeRandomLengthString(20);
        const ReminderMode mode = entry::modeOf(text);
        KV_REQUIRE(mode >= ReminderMode::Daily && mode <= ReminderMode::Weekly);
        const auto time = entry::timeOfDayOf(text);
        if (time)
            KV_REQUIRE(time->hour <= 23 && time->minute <= 59 && time->second <= 59);
        if (isDue(text, mode, moment))
            KV_REQUIRE(time == (TimeOfDay{moment.hour, moment.minute, moment.second}));
    }
    checkTicks(input, text, moment);
    return 0;
}
