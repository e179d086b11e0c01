/*
 * Checks which reminder a program start rings for the time the program was not running. The last
 * watch passes from run to run through lastwatch.dat in a temporary folder, so a new
 * MissedReminders object on the same folder plays the part of a new run. The table tries single
 * gaps between a last watch and a start; the later tests chain runs over one folder, count the
 * writes of a long watch and check how the file itself is read.
 */
#include "core/reminders/missedreminders.h"

#include "tests/support/tempfolder.h"
#ifndef _WIN32
#include "tests/support/unprivileged.h"
#endif

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>

namespace kivora {
namespace {

// 14 December 2026 is a Monday.
LocalDateTime at(int month, int day, int hour, int minute, int second = 0, int year = 2026)
{
    // The initializer takes the year first, while the parameters put it last so that most cases
    // can leave it out.
    return LocalDateTime{year, month, day, hour, minute, second};
}

// A gap leaves out its start and includes its end: a reminder for 8:00:00 is not missed when the
// last watch was at 8:00:00, but is missed when the start is at 8:00:00. However long the gap, the
// due moment must lie within the 24 hours before the start. For a start on Monday at 9:31, Sunday
// 10:00 rings (23 hours 31 minutes back) and Saturday 8:00 does not.
struct GapCase {
    const char *name;
    // Five digits and a time. As the cases use them, the first two digits are the month, the next
    // two the day and the last the weekday counted from Sunday as 1; all zeros mean daily. So
    // 12150 is due on 15 December, 00150 on the 15th of a month and 00003 on a Tuesday.
    const char *entry;
    std::optional<LocalDateTime> lastWatch;  // lastwatch.dat of the run before; none at a first start
    LocalDateTime now;
    // At most one moment, the latest: a daily 8:00:00 over a whole weekend gives Monday's alone.
    std::optional<LocalDateTime> missed;
};

// 11 December 2026 is a Friday.
const GapCase kGaps[] = {
    {"daily, off over its time", "00000|8:00:00", at(12, 15, 7, 59, 40), at(12, 15, 8, 5), at(12, 15, 8, 0)},
    {"due exactly at the last watch", "00000|8:00:00", at(12, 15, 8, 0), at(12, 15, 8, 5), std::nullopt},
    {"due exactly now", "00000|8:00:00", at(12, 15, 7, 59, 40), at(12, 15, 8, 0), at(12, 15, 8, 0)},
    {"not yet due", "00000|8:00:00", at(12, 15, 7, 0), at(12, 15, 7, 59, 59), std::nullopt},
    {"a gap of exactly 24 hours", "00000|8:00:00", at(12, 14, 8, 5), at(12, 15, 8, 5), at(12, 15, 8, 0)},
    {"a gap a second over 24 hours", "00000|8:00:00", at(12, 14, 8, 4, 59), at(12, 15, 8, 5), at(12, 15, 8, 0)},
    {"Friday 9:30 to Monday 9:31, daily", "00000|8:00:00", at(12, 11, 9, 30), at(12, 14, 9, 31), at(12, 14, 8, 0)},
    {"a weekend off, due yesterday evening", "00000|23:30:00", at(12, 11, 9, 30), at(12, 14, 9, 31),
     at(12, 13, 23, 30)},
    {"a weekend off, weekly on Saturday", "00007|8:00:00", at(12, 11, 9, 30), at(12, 14, 9, 31), std::nullopt},
    {"a weekend off, weekly on Sunday", "00001|10:00:00", at(12, 11, 9, 30), at(12, 14, 9, 31), at(12, 13, 10, 0)},
    {"a month off, monthly on the 14th", "00140|8:00:00", at(11, 10, 9, 0), at(12, 14, 9, 31), at(12, 14, 8, 0)},
    {"the first start ever", "00000|8:00:00", std::nullopt, at(12, 15, 8, 5), std::nullopt},
    {"the last watch in the future", "00000|8:00:00", at(12, 15, 9, 0), at(12, 15, 8, 5), std::nullopt},
    {"a clock set back over a weekend", "00000|8:00:00", at(12, 14, 9, 31), at(12, 11, 9, 30), std::nullopt},
    {"yesterday's time, over midnight", "00000|23:30:00", at(12, 14, 23, 0), at(12, 15, 7, 0), at(12, 14, 23, 30)},
    {"over the new year", "00000|0:00:00", at(12, 31, 23, 59), at(1, 1, 0, 1, 0, 2027), at(1, 1, 0, 0, 0, 2027)},
    {"weekly on its weekday", "00003|8:00:00", at(12, 14, 20, 0), at(12, 15, 9, 0), at(12, 15, 8, 0)},
    {"weekly on another weekday", "00004|8:00:00", at(12, 14, 20, 0), at(12, 15, 9, 0), std::nullopt},
    {"monthly on its day", "00150|8:00:00", at(12, 14, 20, 0), at(12, 15, 9, 0), at(12, 15, 8, 0)},
    {"monthly on another day", "00160|8:00:00", at(12, 14, 20, 0), at(12, 15, 9, 0), std::nullopt},
    {"yearly on its date", "12150|8:00:00", at(12, 14, 20, 0), at(12, 15, 9, 0), at(12, 15, 8, 0)},
    {"yearly in another month", "11150|8:00:00", at(12, 14, 20, 0), at(12, 15, 9, 0), std::nullopt},
    {"an hour with a leading zero", "00000|08:00:00", at(12, 15, 7, 0), at(12, 15, 9, 0), std::nullopt},
    {"an empty time field", "00000|", at(12, 15, 7, 0), at(12, 15, 9, 0), std::nullopt},
};

void PrintTo(const GapCase &gap, std::ostream *out)
{
    *out << gap.name;
}

class MissedGap : public testing::TestWithParam<GapCase> {};

// The start of a run after the one that left lastwatch.dat.
TEST_P(MissedGap, RingsTheLatestDueMomentOfTheGapWithinADay)
{
    const GapCase &gap = GetParam();
    test::TempFolder folder;
    // Without a last watch no file is written, which leaves the folder as a first start finds it.
    if (gap.lastWatch) {
        ASSERT_TRUE(LastWatchFile(folder.path()).write(*gap.lastWatch)) << gap.name;
    }
    const auto missed = MissedReminders(folder.path()).watchStarts(gap.entry, gap.now);
    // Stops the test when only one side has a value, so the block below can read gap.missed
    // whenever missed is set.
    ASSERT_EQ(missed.has_value(), gap.missed.has_value()) << gap.name << (missed ? ": " + missed->timeText() : "");
    if (missed) {
        EXPECT_EQ(missed->wallSeconds(), gap.missed->wallSeconds()) << gap.name << ": " << missed->timeText();
    }
}

// The case names hold spaces and commas, which GoogleTest does not allow in test names, so the
// cases go by number and each failure message adds the name.
INSTANTIATE_TEST_SUITE_P(Gaps, MissedGap, testing::ValuesIn(kGaps));

TEST(MissedReminders, RingsOnceAcrossRunsAndNothingAtTheFirstStartEver)
{
    test::TempFolder folder;
    // First start ever: nothing missed, but the watch is recorded.
    EXPECT_FALSE(MissedReminders(folder.path()).watchStarts("00000|8:00:00", at(12, 15, 7, 59, 40)));
    // This record is what gives the next start a gap to look through, from 7:59:40 to 8:05:00 with
    // 8:00:00 inside it.
    EXPECT_EQ(folder.readBytes("lastwatch.dat"), "2026-12-15 07:59:40\r\n");
    // The next start after the due time: missed once.
    MissedReminders run(folder.path());
    const auto missed = run.watchStarts("00000|8:00:00", at(12, 15, 8, 5));
    ASSERT_TRUE(missed);
    EXPECT_EQ(missed->timeText(), "8:00:00");
    // A second watch in the same run (the dialog re-arms) asks no more.
    EXPECT_FALSE(run.watchStarts("00000|8:00:00", at(12, 15, 8, 5, 30)));
    // And the start after that rings nothing.
    EXPECT_FALSE(MissedReminders(folder.path()).watchStarts("00000|8:00:00", at(12, 15, 8, 6)));
}

#ifndef _WIN32
// A read-only program folder keeps the last watch of an earlier run; the ring could never
// be remembered there, so it would ring at every start. (POSIX only: a folder is made
// read-only through its permissions, which Windows' read-only attribute is not.)
TEST(MissedReminders, AWatchThatCannotBeRecordedRingsNothingMissed)
{
    test::TempFolder folder;
    folder.writeBytes("lastwatch.dat", "2026-12-15 07:59:40\r\n");
    test::makeReadOnly(folder / "lastwatch.dat");
    test::makeReadOnly(folder.path());
    // Permission bits do not hold root back, so the start has to run without privileges for the
    // write to be refused.
    const std::string outcome = test::runUnprivileged([&] {
        return MissedReminders(folder.path()).watchStarts("00000|8:00:00", at(12, 15, 8, 5)) ? "rang" : "silent";
    });
    EXPECT_EQ(outcome, "silent");
    // The old moment is still there, so the next start would see the same gap again.
    EXPECT_EQ(folder.readBytes("lastwatch.dat"), "2026-12-15 07:59:40\r\n");
}
#endif

TEST(MissedReminders, AnArmedHourWritesOncePerHourBoundary)
{
    test::TempFolder folder;
    MissedReminders run(folder.path());
    run.watchStarts("00000|8:00:00", at(12, 15, 7, 30));
    const long long start = at(12, 15, 7, 30).wallSeconds();
    // Steps through every second from 7:30:01 to 8:30:00, which crosses a single hour boundary.
    for (long long second = start + 1; second <= start + 3600; ++second)
        run.watchPasses(LocalDateTime::fromWallSeconds(second));
    EXPECT_EQ(run.writes(), 2);  // the start, and 8:00:00
    // The watch ran on to 8:30:00, but the file keeps the last boundary. As a gap leaves out its
    // own start, a reminder for 8:00:00 does not count as missed at the next start.
    EXPECT_EQ(folder.readBytes("lastwatch.dat"), "2026-12-15 08:00:00\r\n");
}

TEST(LastWatchFile, ReadsOnlyAWholeMoment)
{
    test::TempFolder folder;
    const LastWatchFile file(folder.path());
    EXPECT_FALSE(file.read());
    // In turn: nothing, a date without a time, a month out of range, a whole moment with a stray
    // character after it, and no date at all.
    for (const char *bytes : {"", "2026-12-15", "2026-13-15 08:00:00\r\n", "2026-12-15 08:00:00x", "garbage"}) {
        folder.writeBytes("lastwatch.dat", bytes);
        EXPECT_FALSE(file.read()) << bytes;
    }
    folder.writeBytes("lastwatch.dat", "2026-12-15 08:00:00\r\n");
    ASSERT_TRUE(file.read());
    EXPECT_EQ(file.read()->wallSeconds(), at(12, 15, 8, 0).wallSeconds());
}

}  // namespace
}  // namespace kivora
