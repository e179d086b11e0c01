#include "dueseconds.h"
#include "duetest.h"

#include <gtest/gtest.h>

#include <random>

namespace kivora {
namespace {

LocalDateTime at(int day, int hour, int minute, int second, int millisecond = 0)
{
    return LocalDateTime{2026, 12, day, hour, minute, second, millisecond};
}

TEST(DueSeconds, RingsOnceInTheDueSecondHoweverManyTicksFallInIt)
{
    DueSeconds watch("00000|9:05:00", at(15, 9, 4, 58, 300));
    EXPECT_FALSE(watch.ringsNow(at(15, 9, 4, 59, 2)));
    EXPECT_TRUE(watch.ringsNow(at(15, 9, 5, 0, 2)));
    EXPECT_FALSE(watch.ringsNow(at(15, 9, 5, 0, 900)));  // a second tick in the same second
    EXPECT_FALSE(watch.ringsNow(at(15, 9, 5, 1, 2)));
    EXPECT_TRUE(watch.ringsNow(at(16, 9, 5, 0, 5)));     // the next day
}

TEST(DueSeconds, ATickThatComesLateStillRingsOnce)
{
    DueSeconds watch("00000|9:05:00", at(15, 9, 4, 58));
    EXPECT_FALSE(watch.ringsNow(at(15, 9, 4, 59, 990)));
    EXPECT_TRUE(watch.ringsNow(at(15, 9, 5, 3, 10)));  // the event loop stalled over the due second
    EXPECT_FALSE(watch.ringsNow(at(15, 9, 5, 4)));
}

TEST(DueSeconds, ALongGapRingsOnceOnWaking)
{
    DueSeconds watch("00000|9:05:00", at(10, 20, 0, 0));
    EXPECT_TRUE(watch.ringsNow(at(15, 12, 0, 0)));  // five missed mornings, one ring
    EXPECT_FALSE(watch.ringsNow(at(15, 12, 0, 1)));
}

TEST(DueSeconds, AClockSetBackNeverRingsASecondThatRang)
{
    DueSeconds watch("00000|9:05:00", at(15, 9, 4, 0));
    EXPECT_TRUE(watch.ringsNow(at(15, 9, 5, 0)));
    EXPECT_FALSE(watch.ringsNow(at(15, 9, 5, 30)));
    EXPECT_FALSE(watch.ringsNow(at(15, 9, 4, 50)));  // set back by 40 seconds
    for (int second = 51; second <= 59; ++second)
        EXPECT_FALSE(watch.ringsNow(at(15, 9, 4, second)));
    EXPECT_FALSE(watch.ringsNow(at(15, 9, 5, 0)));  // the same second again
    EXPECT_TRUE(watch.ringsNow(at(16, 9, 5, 0)));
}

TEST(DueSeconds, TheSecondOfArmingIsNotChecked)
{
    DueSeconds watch("00000|9:05:00", at(15, 9, 5, 0, 400));
    EXPECT_FALSE(watch.ringsNow(at(15, 9, 5, 0, 900)));
    EXPECT_FALSE(watch.ringsNow(at(15, 9, 5, 1)));
}

TEST(DueSeconds, EntriesThatAreNeverDueNeverRing)
{
    for (const char *entry : {"00000|09:05:00", "00000|", "02300|9:05:00", "garbage"}) {
        DueSeconds watch(entry, at(1, 0, 0, 0));
        EXPECT_FALSE(watch.ringsNow(LocalDateTime{2030, 12, 31, 23, 0, 0})) << entry;
    }
}

// Whatever the gaps between ticks, the watch rings exactly when some second since the
// previous tick passes the due test, as if every second had been tested one by one.
TEST(DueSeconds, AgreesWithTestingEverySecondOneByOne)
{
    std::mt19937 random(7);
    const char *entries[] = {"00000|9:05:00", "00160|0:00:00", "12310|23:59:00", "00001|12:30:00", "00000|0:00:07"};
    for (const char *entry : entries) {
        const LocalDateTime start{2026, 12, 14, 0, 0, 0};
        DueSeconds watch(entry, start);
        long long previous = start.wallSeconds();
        const long long end = previous + 5 * 86400;
        while (previous < end) {
            const long long now = previous + 1 + static_cast<long long>(random() % 40000);
            bool expected = false;
            for (long long s = previous + 1; s <= now && !expected; ++s)
                expected = isDue(entry, reminderentry::modeOf(entry), LocalDateTime::fromWallSeconds(s));
            ASSERT_EQ(watch.ringsNow(LocalDateTime::fromWallSeconds(now)), expected)
                << entry << " up to " << LocalDateTime::fromWallSeconds(now).dateText() << " "
                << LocalDateTime::fromWallSeconds(now).timeText();
            previous = now;
        }
    }
}

}  // namespace
}  // namespace kivora
