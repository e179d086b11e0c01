#include "core/reminders/dueseconds.h"
#include "core/time/systemclock.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>
#include <vector>

namespace kivora {
namespace {

using std::chrono::milliseconds;
using Instant = std::chrono::system_clock::time_point;

// A moment given in universal time.
Instant utc(int year, int month, int day, int hour, int minute, int second = 0)
{
    const std::chrono::sys_days date{std::chrono::year{year} / month / day};
    return Instant{date + std::chrono::hours{hour} + std::chrono::minutes{minute} + std::chrono::seconds{second}};
}

// The reminder watch sees the wall clock of a European time zone: TZ is set for these
// tests alone and put back afterwards.
class DaylightSavingDay : public testing::Test {
protected:
    void SetUp() override
    {
        if (const char *tz = std::getenv("TZ"))
            m_previousTz = tz;
        setenv("TZ", "Europe/Berlin", 1);
        tzset();
        // 29 March 2026, 2:00 CET is 3:00 CEST; 25 October 2026, 3:00 CEST is 2:00 CET.
        ASSERT_EQ(SystemClock::at(utc(2026, 3, 29, 1, 0)).hour, 3) << "no zone data for Europe/Berlin";
        ASSERT_EQ(SystemClock::at(utc(2026, 10, 25, 1, 0)).hour, 2) << "no zone data for Europe/Berlin";
    }
    void TearDown() override
    {
        if (m_previousTz)
            setenv("TZ", m_previousTz->c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }

private:
    std::optional<std::string> m_previousTz;
};

struct ChangeCase {
    const char *name;
    const char *entry;
    Instant armed;
    Instant until;
    milliseconds tick;
    // Where the one ring is due: the first tick at or after this moment rings.
    Instant ringsAt;
};

void PrintTo(const ChangeCase &c, std::ostream *out)
{
    *out << c.name;
}

class RingsOnceOnTheChangeDay : public DaylightSavingDay, public testing::WithParamInterface<ChangeCase> {};

// The timer ticks through the night on the wall clock of the zone; the reminder rings
// exactly once, on the first tick that passes its moment.
TEST_P(RingsOnceOnTheChangeDay, AsTheWallClockJumpsOrRepeatsAnHour)
{
    const ChangeCase &c = GetParam();
    DueSeconds watch(c.entry, SystemClock::at(c.armed));
    std::vector<Instant> rings;
    for (Instant now = c.armed + c.tick; now <= c.until; now += c.tick) {
        if (watch.ringsNow(SystemClock::at(now)))
            rings.push_back(now);
    }
    ASSERT_EQ(rings.size(), 1u);
    EXPECT_GE(rings.front(), c.ringsAt);
    EXPECT_LT(rings.front(), c.ringsAt + c.tick);
}

const milliseconds kTimerTick{1000};
const milliseconds kLateTick{7300};
const milliseconds kSuspended{std::chrono::hours{5}};

// March: 2:30 never shows on the wall clock; it is owed at the change, 1:00 UTC.
// October: 2:30 shows twice, at 0:30 UTC (summer time) and at 1:30 UTC (winter time).
INSTANTIATE_TEST_SUITE_P(
    Europe, RingsOnceOnTheChangeDay,
    testing::Values(
        ChangeCase{"DailyInTheSkippedHour", "00000|2:30:00", utc(2026, 3, 28, 22, 0), utc(2026, 3, 29, 6, 0),
                   kTimerTick, utc(2026, 3, 29, 1, 0)},
        ChangeCase{"YearlyOnTheDayInTheSkippedHour", "03290|2:30:00", utc(2026, 3, 28, 22, 0),
                   utc(2026, 3, 29, 6, 0), kTimerTick, utc(2026, 3, 29, 1, 0)},
        ChangeCase{"WeeklyOnSundayInTheSkippedHourWithLateTicks", "00001|2:30:00", utc(2026, 3, 28, 22, 0),
                   utc(2026, 3, 29, 6, 0), kLateTick, utc(2026, 3, 29, 1, 0)},
        ChangeCase{"MonthlyAtTheFirstSkippedSecond", "00290|2:00:00", utc(2026, 3, 28, 22, 0),
                   utc(2026, 3, 29, 6, 0), kTimerTick, utc(2026, 3, 29, 1, 0)},
        ChangeCase{"DailyAfterTheSkippedHour", "00000|3:00:00", utc(2026, 3, 28, 22, 0), utc(2026, 3, 29, 6, 0),
                   kTimerTick, utc(2026, 3, 29, 1, 0)},
        ChangeCase{"DailyInTheSkippedHourAsleepOverIt", "00000|2:30:00", utc(2026, 3, 28, 23, 0),
                   utc(2026, 3, 29, 6, 0), kSuspended, utc(2026, 3, 29, 4, 0)},
        ChangeCase{"DailyInTheRepeatedHour", "00000|2:30:00", utc(2026, 10, 24, 22, 0), utc(2026, 10, 25, 6, 0),
                   kTimerTick, utc(2026, 10, 25, 0, 30)},
        ChangeCase{"YearlyOnTheDayInTheRepeatedHour", "10250|2:30:00", utc(2026, 10, 24, 22, 0),
                   utc(2026, 10, 25, 6, 0), kTimerTick, utc(2026, 10, 25, 0, 30)},
        ChangeCase{"WeeklyOnSundayInTheRepeatedHourWithLateTicks", "00001|2:30:00", utc(2026, 10, 24, 22, 0),
                   utc(2026, 10, 25, 6, 0), kLateTick, utc(2026, 10, 25, 0, 30)},
        ChangeCase{"MonthlyAtTheLastRepeatedSecond", "00250|2:59:59", utc(2026, 10, 24, 22, 0),
                   utc(2026, 10, 25, 6, 0), kTimerTick, utc(2026, 10, 25, 0, 59, 59)},
        ChangeCase{"DailyAtTheFirstRepeatedSecond", "00000|2:00:00", utc(2026, 10, 24, 22, 0),
                   utc(2026, 10, 25, 6, 0), kTimerTick, utc(2026, 10, 25, 0, 0)},
        ChangeCase{"DailyInTheRepeatedHourSetInItsSecondRound", "00000|2:30:00", utc(2026, 10, 25, 1, 10),
                   utc(2026, 10, 25, 6, 0), kTimerTick, utc(2026, 10, 25, 1, 30)}),
    [](const auto &info) { return std::string(info.param.name); });

}  // namespace
}  // namespace kivora
