// Dates and times as the programs store them: a moment and its wall-clock seconds give
// each other back, the weekday steps with the days, and the saved-at stamp and the time
// text read back to the moment they were made from.
#include "core/formats/savedatstamp.h"
#include "core/reminders/reminderentry.h"
#include "core/time/localdatetime.h"
#include "core/time/weekdaytext.h"
#include "tests/fuzz/fuzzsupport.h"

#include <charconv>

namespace kivora {
namespace {

int numberAt(std::string_view text, size_t position, size_t count)
{
    int value = -1;
    const char *begin = text.data() + position;
    const auto [end, error] = std::from_chars(begin, begin + count, value);
    return error == std::errc() && end == begin + count ? value : -1;
}

// "H:MM:SS" with no leading zero on the hour.
bool isTimeText(std::string_view text)
{
    if (text.size() != 7 && text.size() != 8)
        return false;
    const size_t hourDigits = text.size() - 6;
    return text[hourDigits] == ':' && text[hourDigits + 3] == ':' && (hourDigits == 1 || text[0] != '0')
           && numberAt(text, 0, hourDigits) >= 0 && numberAt(text, hourDigits + 1, 2) >= 0
           && numberAt(text, hourDigits + 4, 2) >= 0;
}

void checkStamp(const LocalDateTime &m)
{
    const std::string stamp = savedAtStamp(m);
    KV_REQUIRE(fuzz::isValidUtf8(stamp));
    // month-day-year, the weekday's name, the time text, separated by single blanks
    const size_t firstBlank = stamp.find(' ');
    const size_t secondBlank = stamp.find(' ', firstBlank + 1);
    KV_REQUIRE(firstBlank == 10 && secondBlank != std::string::npos);
    const std::string_view date = std::string_view(stamp).substr(0, 10);
    KV_REQUIRE(date[2] == '-' && date[5] == '-');
    KV_REQUIRE(numberAt(date, 0, 2) == m.month && numberAt(date, 3, 2) == m.day);
    if (m.year >= 1000)
        KV_REQUIRE(numberAt(date, 6, 4) == m.year);
    const std::string weekday = stamp.substr(firstBlank + 1, secondBlank - firstBlank - 1);
    KV_REQUIRE(weekday == weekdayText(m.weekday()) && !weekday.empty());
    const std::string time = stamp.substr(secondBlank + 1);
    KV_REQUIRE(time == m.timeText());
    KV_REQUIRE(isTimeText(time));
    KV_REQUIRE(reminderentry::timeOfDayOf("00000|" + time) == (TimeOfDay{m.hour, m.minute, m.second}));
}

}  // namespace
}  // namespace kivora

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    using namespace kivora;
    FuzzedDataProvider input(data, size);
    const LocalDateTime m = fuzz::consumeMoment(input);
    KV_REQUIRE(m.month >= 1 && m.month <= 12 && m.day >= 1 && m.day <= 31);
    KV_REQUIRE(m.hour >= 0 && m.hour <= 23 && m.minute >= 0 && m.minute <= 59 && m.second >= 0
               && m.second <= 59);
    const long long seconds = m.wallSeconds();
    const LocalDateTime back = LocalDateTime::fromWallSeconds(seconds);
    KV_REQUIRE(back.year == m.year && back.month == m.month && back.day == m.day && back.hour == m.hour
               && back.minute == m.minute && back.second == m.second);
    KV_REQUIRE(m.weekday() >= 1 && m.weekday() <= 7);
    KV_REQUIRE(m.secondsSinceMidnight() == m.hour * 3600 + m.minute * 60 + m.second);

    // A day later: the same time of day, the next weekday, the next date.
    const LocalDateTime next = LocalDateTime::fromWallSeconds(seconds + 86400);
    KV_REQUIRE(next.weekday() == m.weekday() % 7 + 1);
    KV_REQUIRE(next.timeText() == m.timeText());
    KV_REQUIRE(next.day == m.day + 1 || (next.day == 1 && (next.month == m.month % 12 + 1)));
    checkStamp(m);

    // Any whole second of a day steps the time text exactly once.
    const long long step = input.ConsumeIntegralInRange<long long>(1, 86399);
    const LocalDateTime later = LocalDateTime::fromWallSeconds(seconds + step);
    KV_REQUIRE(later.timeText() != m.timeText());
    KV_REQUIRE(later.wallSeconds() - m.wallSeconds() == step);
    return 0;
}
