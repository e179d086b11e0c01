/*
 * Covers reminders from the text in remin.ini to the decision that one is due.
 * ReminderScheduleFile turns the file into three entry strings, the reminderentry functions decode
 * or compose one entry, and isDue compares an entry and its mode with a moment. Tests outside
 * Windows also put remin.ini and pset.dat through the same denied reads and failed writes, using
 * permissions and a file size limit.
 */
#include "core/formats/notepositionfile.h"
#include "core/reminders/duetest.h"
#include "core/reminders/reminderentry.h"
#include "core/reminders/reminderschedulefile.h"
#include "tests/support/tempfolder.h"
#ifndef _WIN32
#include "tests/support/fileopens.h"
#include "tests/support/unprivileged.h"

#include <csignal>
#include <sys/resource.h>
#endif

#include <gtest/gtest.h>

#include <functional>

namespace kivora {
namespace {

using test::TempFolder;
namespace entry = reminderentry;

TEST(ReminderScheduleFile, ReadsTheThreeQuotedEntries)
{
    TempFolder folder;
    // The five characters before the bar are two for the month, two for the day and one for the
    // weekday: 00150 is day 15 with no month, 10010 is day 1 of month 10.
    folder.writeBytes("remin.ini", "\"00000|9:05:00\",\"00150|18:30:00\",\"10010|7:00:00\"\r\n");
    const ReminderSchedule schedule = ReminderScheduleFile(folder.path()).read();
    EXPECT_EQ(schedule.entry(1), "00000|9:05:00");
    EXPECT_EQ(schedule.entry(2), "00150|18:30:00");
    EXPECT_EQ(schedule.entry(3), "10010|7:00:00");
    EXPECT_EQ(entry::modeOf(schedule.entry(1)), ReminderMode::Daily);
    EXPECT_EQ(entry::modeOf(schedule.entry(2)), ReminderMode::Monthly);
    EXPECT_EQ(entry::dayOf(schedule.entry(2)), 15);
    EXPECT_EQ(entry::modeOf(schedule.entry(3)), ReminderMode::Yearly);
    EXPECT_EQ(entry::monthOf(schedule.entry(3)), 10);
}

#ifndef _WIN32
// A schedule caught in the middle of a save in place is read again; a whole one once.
TEST(ReminderScheduleFile, ReadsAgainOnlyWhatIsNotWhole)
{
    // The second case is a whole line followed by the tail of a longer older text, the third stops
    // inside an entry. Both stay that way, so the reader opens the file five times before it
    // settles for what is there.
    const std::pair<std::string, int> cases[] = {{"\"00000|9:05:00\",\"\",\"\"\r\n", 1},
                                                 {"\"00000|9:05:00\",\"\",\"\"\r\n:00\"\r\n", 5},
                                                 {"\"00000|9:05:00\",\"001", 5}};
    for (const auto &[bytes, reads] : cases) {
        TempFolder folder;
        folder.writeBytes("remin.ini", bytes);
        ReminderSchedule schedule;
        EXPECT_EQ(test::opensDuring(folder / "remin.ini", [&] { schedule = ReminderScheduleFile(folder.path()).read(); }), reads)
            << bytes;
        // Even when the last attempt is still not whole, the entries that can be made out are
        // returned.
        EXPECT_EQ(schedule.entry(1), "00000|9:05:00");
    }
}
#endif

TEST(ReminderScheduleFile, WritingOneSlotWritesTheOthersBackByteForByte)
{
    TempFolder folder;
    // The outer entries are not valid reminders, and one has blanks inside its quotes. They must
    // survive a change to slot 2 as they are, so reading may neither trim nor correct quoted text.
    folder.writeBytes("remin.ini", "\"odd 1|x\",\"00150|18:30:00\",\"  09:5 \"\r\n");
    ReminderScheduleFile file(folder.path());
    ReminderSchedule schedule = file.read();
    schedule.setEntry(2, "00004|8:00:00");
    ASSERT_TRUE(file.write(schedule));
    EXPECT_EQ(folder.readBytes("remin.ini"), "\"odd 1|x\",\"00004|8:00:00\",\"  09:5 \"\r\n");
}

struct DamagedCase {
    const char *name;
    std::string bytes;  // "" with exists = false: no file
    bool exists;
    ReminderSchedule expected;
};

void PrintTo(const DamagedCase &c, std::ostream *os) { *os << c.name; }

class DamagedSchedule : public ::testing::TestWithParam<DamagedCase> {};

TEST_P(DamagedSchedule, MissingEntriesReadAsTheDefault)
{
    TempFolder folder;
    // A missing file and an empty one are separate cases, since the folder starts without
    // remin.ini.
    if (GetParam().exists)
        folder.writeBytes("remin.ini", GetParam().bytes);
    EXPECT_EQ(ReminderScheduleFile(folder.path()).read(), GetParam().expected);
}

const std::string kDefault = kDefaultReminderEntry;
// An entry whose quote is not closed is dropped whole: the partial "000" gives the default.
// Without quotes the commas part the entries and the blanks around them are trimmed, unlike blanks
// within quotes. Entries on a second line do not fill a slot left open by the first.
INSTANTIATE_TEST_SUITE_P(
    Cases, DamagedSchedule,
    ::testing::Values(
        DamagedCase{"noFile", "", false, {{kDefault, kDefault, kDefault}}},
        DamagedCase{"emptyFile", "", true, {{kDefault, kDefault, kDefault}}},
        DamagedCase{"twoEntries", "\"00000|7:00:00\",\"00003|8:00:00\"\r\n", true, {{"00000|7:00:00", "00003|8:00:00", kDefault}}},
        DamagedCase{"unclosedQuote", "\"00000|7:00:00\",\"000", true, {{"00000|7:00:00", kDefault, kDefault}}},
        DamagedCase{"noQuotes", "00000|7:00:00, 00150|18:30:00 ,10010|7:00:00\r\n", true,
                    {{"00000|7:00:00", "00150|18:30:00", "10010|7:00:00"}}},
        DamagedCase{"secondLineIgnored", "\"a\",\"b\"\r\n\"c\"\r\n", true, {{"a", "b", kDefault}}}),
    [](const auto &info) { return std::string(info.param.name); });

#ifndef _WIN32
// The small files each dialog reads and then writes whole: what they hold, and how a
// program reads and writes them.
struct SmallFileCase {
    // Both the file's name in the folder and, cut to four characters, the name of the test.
    const char *name;
    // Must differ from the defaults in what read returns, or a file that was read could not be
    // told from one that was not.
    std::string held;
    // Flattens the values into one string, so that files of different types can be compared by the
    // same test.
    std::function<std::string(const std::filesystem::path &)> read;
    std::function<WriteResult(const std::filesystem::path &)> write;
    std::function<FileReadState(const std::filesystem::path &)> state;
};

void PrintTo(const SmallFileCase &c, std::ostream *os) { *os << c.name; }

std::vector<SmallFileCase> smallFileCases()
{
    return {
        {"remin.ini", "\"00150|18:30:00\",\"10010|7:00:00\",\"00003|8:00:00\"\r\n",
         [](const auto &folder) {
             const ReminderSchedule schedule = ReminderScheduleFile(folder).read();
             return schedule.entry(1) + "," + schedule.entry(2) + "," + schedule.entry(3);
         },
         [](const auto &folder) {
             // Reads before it writes, because write takes all three entries and the two unchanged
             // ones have to come from the file.
             ReminderSchedule schedule = ReminderScheduleFile(folder).read();
             schedule.setEntry(1, "00000|12:00:00");
             return ReminderScheduleFile(folder).write(schedule);
         },
         [](const auto &folder) { return ReminderScheduleFile(folder).readState(); }},
        {"pset.dat", " 600  1500 \r\n",
         [](const auto &folder) {
             const NotePosition position = NotePositionFile(folder).read();
             return std::to_string(position.top) + "," + std::to_string(position.left);
         },
         [](const auto &folder) { return NotePositionFile(folder).write({12345.0f, 67890.0f}); },
         [](const auto &folder) { return NotePositionFile(folder).readState(); }},
    };
}

class SmallFile : public ::testing::TestWithParam<SmallFileCase> {};

// Read as its defaults, a file no one may read would lose what it holds to the next write.
TEST_P(SmallFile, ThatCannotBeReadIsToldApartAndNeverWrittenOver)
{
    const SmallFileCase &file = GetParam();
    TempFolder folder;
    // The run below creates its file as an unprivileged user, who needs write permission on the
    // folder for that.
    test::makeWritableByAll(folder.path());
    // Root passes over permission bits, so the unreadable file would be readable without this. The
    // findings are gathered into one string and judged outside the run.
    const std::string outcome = test::runUnprivileged([&] {
        const FileReadState missing = file.state(folder.path());
        // Taken while the file does not exist, so this is what the defaults look like for the
        // comparison below.
        const std::string defaults = file.read(folder.path());
        std::filesystem::path path = folder / file.name;
        // Made inside the run so that the unprivileged user owns the file and may change its
        // permissions.
        std::FILE *made = std::fopen(path.c_str(), "wb");
        std::fputs(file.held.c_str(), made);
        std::fclose(made);
        std::filesystem::permissions(path, std::filesystem::perms::none);
        const FileReadState unreadable = file.state(folder.path());
        // The read itself gives no sign of failure; only the state and the refused write tell this
        // file from a missing one.
        const bool readsAsDefaults = file.read(folder.path()) == defaults;
        const WriteResult written = file.write(folder.path());
        return std::string(missing == FileReadState::Missing ? "missing" : "not missing")
               + (unreadable == FileReadState::Unreadable ? ", then unreadable" : ", then readable")
               + (readsAsDefaults ? " (reads as defaults)" : "")
               + (written ? ", written" : ", refused")
               + (written.step == WriteStep::ReadExisting && written.problem == WriteProblem::ReadDenied
                      ? " as unread for lack of read permission"
                      : "");
    });
    EXPECT_EQ(outcome, "missing, then unreadable (reads as defaults), refused as unread for lack of read permission");
    // The file was left without permissions, so the owner's read permission has to return before
    // the bytes can be compared.
    std::filesystem::permissions(folder / file.name, std::filesystem::perms::owner_read);
    EXPECT_EQ(folder.readBytes(file.name), file.held);
}

// In a folder that takes no new file, a write that the disk cannot take fails as a full
// disk and leaves the file as it was, byte for byte (a file size limit stands for the
// full disk: writes past it fail as they would on one).
TEST_P(SmallFile, WrittenInPlaceButNotFittingIsKeptWhole)
{
    const SmallFileCase &file = GetParam();
    TempFolder folder;
    // Two bytes, the same as the size limit set below: the old content fits, while the longer text
    // being written does not.
    folder.writeBytes(file.name, "\r\n");
    test::makeWritableByAll(folder / file.name);
    test::makeReadOnly(folder.path());
    const std::string outcome = test::runUnprivileged([&] {
        // By default this signal ends the process when a write passes the limit; ignored, the
        // write fails with an error that the code can report.
        std::signal(SIGXFSZ, SIG_IGN);
        // The soft and the hard limit are both 2 bytes, so an unprivileged process cannot raise it
        // again.
        const rlimit limit{2, 2};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        const WriteResult written = file.write(folder.path());
        return std::string(written ? "written" : "refused")
               + (written.problem == WriteProblem::DiskFull ? " for a full disk" : "");
    });
    EXPECT_EQ(outcome, "refused for a full disk");
    EXPECT_EQ(folder.readBytes(file.name), "\r\n");
}

// The dot of a file name is not allowed in a test name, so only "remi" and "pset" are used. A
// further file must differ in its first four characters.
INSTANTIATE_TEST_SUITE_P(Cases, SmallFile, ::testing::ValuesIn(smallFileCases()),
                         [](const auto &info) { return std::string(info.param.name).substr(0, 4); });
#endif

TEST(ReminderEntry, ModeIsDecodedFromTheFirstFiveCharacters)
{
    // A weekday digit outweighs the date fields: 10013 is weekly although it names month 10 and
    // day 1. With that digit 0, a month makes it yearly, a day alone monthly, and neither daily.
    // Text shorter than five characters counts as weekly.
    const std::pair<const char *, ReminderMode> cases[] = {
        {"00003|8:00:00", ReminderMode::Weekly}, {"00150|18:30:00", ReminderMode::Monthly},
        {"10010|7:00:00", ReminderMode::Yearly}, {"00000|7:00:00", ReminderMode::Daily},
        {"10013|7:00:00", ReminderMode::Weekly}, {"", ReminderMode::Weekly},
        {"0000", ReminderMode::Weekly},
    };
    for (const auto &[text, mode] : cases)
        EXPECT_EQ(entry::modeOf(text), mode) << text;
}

TEST(ReminderEntry, ComposesEachModesShape)
{
    // The arguments after the mode are month, day and weekday. Those the mode does not use are
    // written as zeros, so the 1 and 1 given here vanish and only the weekday 4 remains.
    EXPECT_EQ(entry::compose(ReminderMode::Weekly, 1, 1, 4, {8, 0}), "00004|8:00:00");
    EXPECT_EQ(entry::compose(ReminderMode::Monthly, 1, 5, 1, {18, 30}), "00050|18:30:00");
    EXPECT_EQ(entry::compose(ReminderMode::Yearly, 12, 25, 1, {0, 0}), "12250|0:00:00");
    // The hour is written without a leading zero and the minute with one, which is the form isDue
    // matches.
    EXPECT_EQ(entry::compose(ReminderMode::Daily, 3, 3, 3, {7, 5}), "00000|7:05:00");
    EXPECT_EQ(entry::compose(ReminderMode::Yearly, 10, 1, 1, {7, 0}), "10010|7:00:00");
}

TEST(ReminderEntry, TimeOfDayIsReadFromTheTimeField)
{
    // More lenient than isDue: a padded hour and missing seconds are accepted here. Hour 24,
    // minute 60, an empty hour or anything after the seconds gives no time at all.
    const std::pair<const char *, std::optional<TimeOfDay>> cases[] = {
        {"00000|9:05:00", TimeOfDay{9, 5, 0}}, {"00000|23:59:00", TimeOfDay{23, 59, 0}},
        {"00000|09:05:00", TimeOfDay{9, 5, 0}}, {"00000|7:30", TimeOfDay{7, 30, 0}},
        {"00000|0:00:07", TimeOfDay{0, 0, 7}},
        {"00000|", std::nullopt}, {"00000|24:00:00", std::nullopt}, {"00000|9:60:00", std::nullopt},
        {"00000|9:05:00x", std::nullopt}, {"00000|:05:00", std::nullopt}, {"short", std::nullopt},
    };
    for (const auto &[text, time] : cases)
        EXPECT_EQ(entry::timeOfDayOf(text), time) << text;
    // Leading blanks are skipped and a sign is taken. Text without a leading number gives 0, so
    // the result cannot tell that from a real 0.
    EXPECT_EQ(entry::leadingNumber(" 05"), 5);
    EXPECT_EQ(entry::leadingNumber("x5"), 0);
    EXPECT_EQ(entry::leadingNumber(""), 0);
    EXPECT_EQ(entry::leadingNumber(" -1"), -1);
}

struct DueCase {
    const char *entry;
    // In the order year, month, day, hour, minute, second.
    LocalDateTime moment;
    bool due;
};

TEST(DueTest, MatchesTheTimeTextAndTheModesCalendarFields)
{
    // The time must match as text and to the second: 9:05:00 is due neither a second early nor a
    // second late, and 9:5:00 is not due at all. The entry 10013 is due on a Tuesday in December
    // because its weekday 3 decides and its month 10 does not.
    const DueCase cases[] = {
        {"00000|9:05:00", {2026, 12, 15, 9, 5, 0}, true},
        {"00000|9:05:00", {2026, 12, 15, 9, 5, 1}, false},
        {"00000|9:05:00", {2026, 12, 15, 9, 4, 59}, false},
        {"00000|0:00:00", {2026, 12, 16, 0, 0, 0}, true},   // the first second after midnight
        {"00000|09:05:00", {2026, 12, 15, 9, 5, 0}, false},  // a leading zero never matches
        {"00000|", {2026, 12, 15, 0, 0, 0}, false},
        {"00000|9:5:00", {2026, 12, 15, 9, 5, 0}, false},
        {"00310|8:00:00", {2026, 12, 31, 8, 0, 0}, true},
        {"00310|8:00:00", {2026, 11, 30, 8, 0, 0}, false},  // no 31st in November
        {"02290|8:00:00", {2028, 2, 29, 8, 0, 0}, true},    // 29 February of a leap year
        {"02290|8:00:00", {2028, 3, 29, 8, 0, 0}, false},
        {"00003|8:00:00", {2026, 12, 15, 8, 0, 0}, true},   // a Tuesday
        {"00003|8:00:00", {2026, 12, 16, 8, 0, 0}, false},
        {"10013|7:00:00", {2026, 12, 15, 7, 0, 0}, true},   // weekly, whatever its date fields say
        {"00150|18:30:00", {2026, 12, 15, 18, 30, 0}, true},
    };
    for (const DueCase &c : cases)
        EXPECT_EQ(isDue(c.entry, entry::modeOf(c.entry), c.moment), c.due)
            << c.entry << " at " << c.moment.dateText() << " " << c.moment.timeText();
}

TEST(DueTest, FebruaryThirtiethNeverComes)
{
    // The time matches on each day tried, so only the date can keep the entry from being due. The
    // years take in two leap years, 2024 and 2028, and day 29 is tried in the common years too.
    for (int year = 2024; year <= 2028; ++year)
        for (int day = 1; day <= 29; ++day)
            EXPECT_FALSE(isDue("02300|8:00:00", ReminderMode::Yearly, {year, 2, day, 8, 0, 0}));
}

}  // namespace
}  // namespace kivora
