/*
 * Feeds hand-made wall-clock moments to a DueSeconds watch and checks on which of them it rings. A
 * watch is built from an entry text and an arming moment, and then ringsNow is called tick by
 * tick; its answers depend on the earlier ticks, so the order of calls within a test matters.
 * Fixed scenarios cover late ticks, long suspends and clocks set back, two of them as parameter
 * tables. A last test compares the watch with isDue applied to each second in turn.
 */
#include "core/reminders/dueseconds.h"
#include "core/reminders/duetest.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace kivora {
namespace {

// Every moment built here lies in December 2026, so a case that crosses into another month or year
// has to spell out its LocalDateTime.
LocalDateTime at(int day, int hour, int minute, int second, int millisecond = 0)
{
    return LocalDateTime{2026, 12, day, hour, minute, second, millisecond};
}

TEST(DueSeconds, RingsOnceInTheDueSecondHoweverManyTicksFallInIt)
{
    DueSeconds watch("00000|9:05:00", at(15, 9, 4, 58, 300));
    EXPECT_FALSE(watch.ringsNow(at(15, 9, 4, 59, 2)));
    EXPECT_TRUE(watch.ringsNow(at(15, 9, 5, 0, 2)));
    // Being inside the due second is not enough to ring: the tick at 9:05:00.002 has already used
    // it up.
    EXPECT_FALSE(watch.ringsNow(at(15, 9, 5, 0, 900)));  // a second tick in the same second
    EXPECT_FALSE(watch.ringsNow(at(15, 9, 5, 1, 2)));
    EXPECT_TRUE(watch.ringsNow(at(16, 9, 5, 0, 5)));     // the next day
}

TEST(DueSeconds, ATickThatComesLateStillRingsOnce)
{
    DueSeconds watch("00000|9:05:00", at(15, 9, 4, 58));
    EXPECT_FALSE(watch.ringsNow(at(15, 9, 4, 59, 990)));
    // No tick fell inside 9:05:00, but it lies between the previous tick at 9:04:59 and this one
    // at 9:05:03, so the ring is still owed.
    EXPECT_TRUE(watch.ringsNow(at(15, 9, 5, 3, 10)));  // the event loop stalled over the due second
    EXPECT_FALSE(watch.ringsNow(at(15, 9, 5, 4)));
}

TEST(DueSeconds, ALongGapRingsOnceOnWaking)
{
    DueSeconds watch("00000|9:05:00", at(10, 20, 0, 0));
    // The mornings of the 11th to the 15th all lie in the gap, and a single call answers for all
    // five; the next tick must not ring for the rest.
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
    // Ticks have climbed again from 9:04:50, so 9:05:00 is new relative to the previous tick; only
    // the memory of having rung it keeps the watch silent.
    EXPECT_FALSE(watch.ringsNow(at(15, 9, 5, 0)));  // the same second again
    // That memory must cover the rung second alone, not the same time on later days.
    EXPECT_TRUE(watch.ringsNow(at(16, 9, 5, 0)));
}

TEST(DueSeconds, AfterAClockSetBackALaterDueSecondInTheSameSpanRings)
{
    DueSeconds watch("00000|9:05:00", at(15, 9, 4, 0));
    EXPECT_TRUE(watch.ringsNow(at(15, 9, 5, 0)));
    EXPECT_FALSE(watch.ringsNow(at(15, 9, 4, 0)));   // set back over the second that rang
    // The span since the last tick holds 9:05:00 on the 15th, 16th and 17th. The first has rung
    // already, but the other two have not, so one ring is due.
    EXPECT_TRUE(watch.ringsNow(at(17, 12, 0, 0)));   // then suspended over two more mornings
    EXPECT_FALSE(watch.ringsNow(at(17, 12, 0, 1)));
}

// After a suspend of several days a reminder due inside the gap rings once on waking,
// whatever day of the gap its due second fell on.
struct GapCase {
    const char *name;
    const char *entry;
    LocalDateTime asleep;
    LocalDateTime awake;
    // Expected answer of the first tick after waking. For example, the Monday entry armed on
    // Tuesday the 15th and woken on Saturday the 19th expects false, as the next Monday is the
    // 21st.
    bool rings;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of GapCase;
// failures then show the case name.
void PrintTo(const GapCase &c, std::ostream *out)
{
    *out << c.name;
}

class LongGap : public testing::TestWithParam<GapCase> {};

TEST_P(LongGap, RingsOnceOnWakingWhenTheGapHeldTheDueSecond)
{
    const GapCase &gap = GetParam();
    DueSeconds watch(gap.entry, gap.asleep);
    EXPECT_EQ(watch.ringsNow(gap.awake), gap.rings);
    LocalDateTime later = gap.awake;
    // Nothing carries into the minute here, so a case's waking moment must not end in second 59.
    later.second += 1;
    EXPECT_FALSE(watch.ringsNow(later));
}

// 16 December 2026 is a Wednesday (weekday 4).
INSTANTIATE_TEST_SUITE_P(
    Modes, LongGap,
    testing::Values(GapCase{"WeeklyOnAWednesdayInTheGap", "00004|9:05:00", at(14, 20, 0, 0), at(19, 12, 0, 0), true},
                    GapCase{"WeeklyOnAFridayInTheGap", "00006|9:05:00", at(14, 20, 0, 0), at(19, 12, 0, 0), true},
                    GapCase{"WeeklyOnADayAfterTheGap", "00002|9:05:00", at(15, 20, 0, 0), at(19, 12, 0, 0), false},
                    GapCase{"MonthlyInTheGap", "00160|9:05:00", at(10, 20, 0, 0), at(19, 12, 0, 0), true},
                    GapCase{"MonthlyAfterTheGap", "00200|9:05:00", at(10, 20, 0, 0), at(19, 12, 0, 0), false},
                    GapCase{"YearlyInTheGap", "12120|9:05:00", at(10, 20, 0, 0), at(19, 12, 0, 0), true},
                    GapCase{"YearlyInAnotherMonth", "11120|9:05:00", at(10, 20, 0, 0), at(19, 12, 0, 0), false},
                    GapCase{"YearlyOverTheNewYear", "01020|9:05:00", at(30, 20, 0, 0),
                            LocalDateTime{2027, 1, 5, 12, 0, 0}, true}),
    [](const auto &info) { return std::string(info.param.name); });

// The clock is set back over a due second that has not rung yet (the reminder was armed
// after it): the second comes round again and rings once, however the ticks fall.
struct SetBackCase {
    const char *name;
    LocalDateTime armedAt;
    // Fed in this order; a tick earlier than the one before it is the clock being set back.
    std::vector<LocalDateTime> ticks;
    // Total over all ticks, so a case fixes how often the watch rings but not on which tick.
    int rings;
};

void PrintTo(const SetBackCase &c, std::ostream *out)
{
    *out << c.name;
}

class ClockSetBack : public testing::TestWithParam<SetBackCase> {};

TEST_P(ClockSetBack, RingsAnUnrungDueSecondOnce)
{
    const SetBackCase &c = GetParam();
    DueSeconds watch("00000|9:05:00", c.armedAt);
    int rings = 0;
    for (const LocalDateTime &tick : c.ticks)
        rings += watch.ringsNow(tick) ? 1 : 0;
    EXPECT_EQ(rings, c.rings);
}

std::vector<LocalDateTime> everySecond(const LocalDateTime &from, int count)
{
    std::vector<LocalDateTime> ticks;
    // Counting in wall seconds carries over minute ends: 20 ticks from 9:04:50 run to 9:05:09.
    for (int i = 0; i < count; ++i)
        ticks.push_back(LocalDateTime::fromWallSeconds(from.wallSeconds() + i));
    return ticks;
}

std::vector<LocalDateTime> joined(std::initializer_list<std::vector<LocalDateTime>> parts)
{
    std::vector<LocalDateTime> all;
    for (const auto &part : parts)
        all.insert(all.end(), part.begin(), part.end());
    return all;
}

// Each case is armed at 9:05:10, just past the due second, and its first tick at 9:05:11 is
// silent. In SetBackTwiceOverIt the clock then passes 9:05:00 twice; the first pass rings and the
// second must not.
INSTANTIATE_TEST_SUITE_P(
    Cases, ClockSetBack,
    testing::Values(
        SetBackCase{"TickEverySecondAfterwards", at(15, 9, 5, 10),
                    joined({{at(15, 9, 5, 11)}, everySecond(at(15, 9, 4, 50), 20)}), 1},
        SetBackCase{"LandingOnTheDueSecond", at(15, 9, 5, 10), {at(15, 9, 5, 11), at(15, 9, 5, 0), at(15, 9, 5, 1)}, 1},
        SetBackCase{"LateTickAfterTheSetBack", at(15, 9, 5, 10), {at(15, 9, 5, 11), at(15, 9, 4, 59), at(15, 9, 5, 3)},
                    1},
        SetBackCase{"SetBackTwiceOverIt", at(15, 9, 5, 10),
                    joined({{at(15, 9, 5, 11)}, everySecond(at(15, 9, 4, 50), 20), everySecond(at(15, 9, 4, 55), 20)}),
                    1},
        SetBackCase{"BackADayOverIt", at(16, 9, 5, 10), joined({{at(16, 9, 5, 11)}, everySecond(at(15, 9, 4, 58), 5)}),
                    1}),
    [](const auto &info) { return std::string(info.param.name); });

// Checking starts with the second after arming, so a reminder set during its own due second waits
// for the next occurrence.
TEST(DueSeconds, TheSecondOfArmingIsNotChecked)
{
    DueSeconds watch("00000|9:05:00", at(15, 9, 5, 0, 400));
    EXPECT_FALSE(watch.ringsNow(at(15, 9, 5, 0, 900)));
    EXPECT_FALSE(watch.ringsNow(at(15, 9, 5, 1)));
}

TEST(DueSeconds, EntriesThatAreNeverDueNeverRing)
{
    // In turn: an hour padded with a zero, a missing time, 30 February, and text that is no entry
    // at all.
    for (const char *entry : {"00000|09:05:00", "00000|", "02300|9:05:00", "garbage"}) {
        DueSeconds watch(entry, at(1, 0, 0, 0));
        // One tick spans more than four years, including the leap February of 2028, so any due
        // second an entry had would show up.
        EXPECT_FALSE(watch.ringsNow(LocalDateTime{2030, 12, 31, 23, 0, 0})) << entry;
    }
}

// Whatever the gaps between ticks, the watch rings exactly when some second since the
// previous tick passes the due test, as if every second had been tested one by one.
TEST(DueSeconds, AgreesWithTestingEverySecondOneByOne)
{
    // A fixed seed gives the same gaps on every run, so a failure can be repeated.
    std::mt19937 random(7);
    // The 31 December and Sunday entries have no due second in the days walked, which end by
    // midday on Saturday the 19th; they check that the watch stays silent.
    const char *entries[] = {"00000|9:05:00", "00160|0:00:00", "12310|23:59:00", "00001|12:30:00", "00000|0:00:07"};
    for (const char *entry : entries) {
        const LocalDateTime start{2026, 12, 14, 0, 0, 0};
        DueSeconds watch(entry, start);
        long long previous = start.wallSeconds();
        const long long end = previous + 5 * 86400;
        while (previous < end) {
            // Gaps run from 1 to 40000 seconds, about 11 hours, so time always advances and some
            // ticks skip far past a due second.
            const long long now = previous + 1 + static_cast<long long>(random() % 40000);
            bool expected = false;
            // The previous tick's second is left out and the current one included, so neighbouring
            // gaps never test a second twice.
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
