#include "framework/checkbox.h"
#include "framework/dropdownlist.h"
#include "framework/formtimer.h"
#include "framework/optionbutton.h"
#include "framework/programinfo.h"
#include "manager/form4.h"
#include "manager/form5.h"
#include "tests/support/managertest.h"

#include <QAccessible>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <functional>
#include <optional>

namespace kivora::manager {
namespace {

using test::configRecords;
using test::ManagerTest;

// One quoted entry per note slot. The five digits are two for the month, two for the day and one
// for the weekday, with zeros for what the mode does not use: slot 1 is daily, slot 2 falls on the
// 15th of each month, slot 3 on 25 December. Hours are not padded, minutes and seconds are.
// Comparisons are by byte, so the CRLF counts too.
const std::string kSchedule = "\"00000|7:30:00\",\"00150|8:00:00\",\"12250|0:00:00\"\r\n";

class Form5Test : public ManagerTest {
protected:
    // The dialog as the settings dialog's "高级设置..." shows it for `slot`, but loaded
    // without waiting for a person.
    Form5 &setUpFor(int slot, const std::string &records = "00000")
    {
        // The schedule has to be on disk before the window starts and the dialog loads, because
        // both take the slots' entries from it. A test that needs other entries therefore writes
        // its own file and repeats these steps.
        folder.writeBytes("remin.ini", kSchedule);
        Form1 &window = start(records);
        window.state().setLabel3(slot);
        window.reminderForms().loadForm5();
        // The reference is good only while the dialog is loaded; after OK or Cancel form5() is
        // null.
        return *window.reminderForms().form5();
    }
    void tick(const LocalDateTime &at)
    {
        // The signal carries no time, so the clock must be moved before it is emitted. Emitting it
        // by hand also reaches the watch when the timer is stopped, which lets tests show that a
        // disarmed watch stays silent.
        clock.set(at);
        Q_EMIT form->reminderForms().watch().Timer1->timer();
    }
    // The fixed day matters only to tests that run into another day; the entries they ring are
    // daily.
    static LocalDateTime at(int hour, int minute, int second) { return {2026, 12, 15, hour, minute, second, 0}; }
    // Ticks once a second from `from` for `count` seconds.
    void tickEverySecond(const LocalDateTime &from, int count)
    {
        // The end is exclusive: 10 ticks from 9:39:50 finish at 9:39:59, and the clock stays
        // there. Counting in wall seconds carries over minutes and hours.
        for (int i = 0; i < count; ++i)
            tick(LocalDateTime::fromWallSeconds(from.wallSeconds() + i));
    }
};

struct EntryCase {
    const char *name;
    int option;  // 1 daily, 2 monthly, 3 yearly, 4 weekly
    // Month, day and weekday count from 1, with 1 for Sunday, so 4 is Wednesday. Hour and minute
    // count from 0 and serve directly as list indexes.
    int month, day, hour, minute, weekday;
    std::string entry;
};

// GoogleTest finds this overload through the parameter's namespace and prints the case name
// instead of the raw bytes of the struct.
void PrintTo(const EntryCase &c, std::ostream *out)
{
    *out << c.name;
}

class SetupEntries : public Form5Test, public ::testing::WithParamInterface<EntryCase> {};

// No case writes what slot 2 already holds in kSchedule, so an OK that saved nothing would fail
// the file comparison.
TEST_P(SetupEntries, OkWritesTheSlotsEntryArmsItAndKeepsTheOthers)
{
    const EntryCase &c = GetParam();
    Form5 &dialog = setUpFor(2);
    OptionButton *options[] = {dialog.Option1, dialog.Option2, dialog.Option3, dialog.Option4};
    options[c.option - 1]->setValue(true);
    // Day goes before month. In YearlyLeapDay index 28 picks the 29th, which February's shorter
    // list still contains when the month changes. Lists that the mode does not use are set as
    // well, to show that their values stay out of the entry: the daily case picks month 3, day 9
    // and weekday 3 and still writes 00000.
    dialog.Combo2->setListIndex(c.day - 1);
    dialog.Combo1->setListIndex(c.month - 1);
    dialog.Combo3->setListIndex(c.hour);
    dialog.Combo4->setListIndex(c.minute);
    dialog.Combo5->setListIndex(c.weekday - 1);
    dialog.Command2->click();

    EXPECT_EQ(folder.readBytes("remin.ini"), "\"00000|7:30:00\",\"" + c.entry + "\",\"12250|0:00:00\"\r\n");
    // The start had record 5 at 0, so the 2 comes from this OK.
    EXPECT_EQ(record(5), "[remin]=2");
    EXPECT_EQ(form->Label2->text(), QStringLiteral("便条二定时提醒已开启"));
    EXPECT_EQ(form->reminderForms().form5(), nullptr);
    EXPECT_EQ(watchedSlot(), 2);
    EXPECT_EQ(form->reminderForms().watch().armedEntry(), c.entry);
}

INSTANTIATE_TEST_SUITE_P(Modes, SetupEntries,
                         ::testing::Values(EntryCase{"WeeklyWednesday", 4, 1, 1, 8, 0, 4, "00004|8:00:00"},
                                           EntryCase{"MonthlyFifth", 2, 1, 5, 18, 30, 1, "00050|18:30:00"},
                                           EntryCase{"YearlyChristmas", 3, 12, 25, 0, 0, 1, "12250|0:00:00"},
                                           EntryCase{"DailySevenOhFive", 1, 3, 9, 7, 5, 3, "00000|7:05:00"},
                                           EntryCase{"YearlyLeapDay", 3, 2, 29, 23, 59, 1, "02290|23:59:00"}),
                         [](const auto &info) { return std::string(info.param.name); });

struct RestoreCase {
    const char *name;
    std::string stored;  // slot 2's entry
    int option;          // 1 daily, 2 monthly, 3 yearly, 4 weekly
    // An empty text means that the list must be disabled, and its selection is then not compared.
    // Items begin with a space, and only minutes are padded, as in " 7" and " 05".
    const char *month, *day, *weekday, *hour, *minute;  // selected texts of the enabled lists
    // Equals the stored entry except where that one cannot be read as a valid mode and is
    // normalised to daily.
    std::string written;                                // after OK without changes
};

void PrintTo(const RestoreCase &c, std::ostream *out)
{
    *out << c.name;
}

class RestoredEntries : public Form5Test, public ::testing::WithParamInterface<RestoreCase> {};

TEST_P(RestoredEntries, SelectTheirModeAndItemsAndComeBackUnchanged)
{
    const RestoreCase &c = GetParam();
    // setUpFor would write kSchedule over the case's entry, so its steps are spelled out here.
    folder.writeBytes("remin.ini", "\"00000|7:30:00\",\"" + c.stored + "\",\"12250|0:00:00\"\r\n");
    Form1 &window = start("00000");
    window.state().setLabel3(2);
    window.reminderForms().loadForm5();
    Form5 &dialog = *window.reminderForms().form5();

    OptionButton *options[] = {dialog.Option1, dialog.Option2, dialog.Option3, dialog.Option4};
    // Comparing each button with the expected number checks that the one is on and also that the
    // other three are off.
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(options[i]->isChecked(), i + 1 == c.option) << "option " << i + 1;
    const std::pair<DropDownList *, const char *> lists[] = {
        {dialog.Combo1, c.month}, {dialog.Combo2, c.day}, {dialog.Combo5, c.weekday},
        {dialog.Combo3, c.hour},  {dialog.Combo4, c.minute}};
    for (const auto &[list, text] : lists) {
        EXPECT_EQ(list->isEnabled(), *text != 0) << list->currentText().toStdString();
        if (*text) {
            EXPECT_EQ(list->currentText(), QString::fromUtf8(text));
        }
    }
    // The selections are checked before this click because it unloads the dialog.
    dialog.Command2->click();
    EXPECT_EQ(folder.readBytes("remin.ini"),
              "\"00000|7:30:00\",\"" + c.written + "\",\"12250|0:00:00\"\r\n");
}

// The weekday digit runs from 1, Sunday, to 7, Saturday. A 9 fits no weekday, so "00009|8:05:00"
// loses its repetition but keeps its time, while an empty entry becomes daily at 0:00:00.
INSTANTIATE_TEST_SUITE_P(
    Modes, RestoredEntries,
    ::testing::Values(
        RestoreCase{"Daily", "00000|7:05:00", 1, "", "", "", " 7", " 05", "00000|7:05:00"},
        RestoreCase{"MonthlyLastDay", "00310|18:30:00", 2, "", " 31", "", " 18", " 30", "00310|18:30:00"},
        RestoreCase{"YearlyFirstOctober", "10010|7:00:00", 3, " 10", " 1", "", " 7", " 00", "10010|7:00:00"},
        RestoreCase{"YearlyLeapDay", "02290|23:59:00", 3, " 2", " 29", "", " 23", " 59", "02290|23:59:00"},
        RestoreCase{"WeeklySunday", "00001|0:00:00", 4, "", "", "星期日", " 0", " 00", "00001|0:00:00"},
        RestoreCase{"WeeklySaturday", "00007|8:00:00", 4, "", "", "星期六", " 8", " 00", "00007|8:00:00"},
        RestoreCase{"WeeklyWednesday", "00004|12:45:00", 4, "", "", "星期三", " 12", " 45", "00004|12:45:00"},
        RestoreCase{"DamagedRepetitionBecomesDaily", "00009|8:05:00", 1, "", "", "", " 8", " 05", "00000|8:05:00"},
        RestoreCase{"EmptyEntryBecomesDaily", "", 1, "", "", "", " 0", " 00", "00000|0:00:00"}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(Form5Test, EachOptionEnablesItsOwnLists)
{
    Form5 &dialog = setUpFor(2);
    struct Row {
        OptionButton *option;
        bool month, day, weekday;
    };
    // The order matters, since each click has to undo what the one before enabled. Going from
    // Option3 to Option4 must switch month and day off, and Option4 is reached once more from
    // Option1, where those lists were off already.
    const Row rows[] = {{dialog.Option3, true, true, false},
                        {dialog.Option4, false, false, true},
                        {dialog.Option2, false, true, false},
                        {dialog.Option1, false, false, false},
                        {dialog.Option4, false, false, true},
                        {dialog.Option3, true, true, false}};
    for (const Row &row : rows) {
        row.option->click();
        const std::string name = row.option->text().toStdString();
        EXPECT_EQ(dialog.Combo1->isEnabled(), row.month) << name;
        EXPECT_EQ(dialog.Combo2->isEnabled(), row.day) << name;
        EXPECT_EQ(dialog.Combo5->isEnabled(), row.weekday) << name;
        EXPECT_TRUE(dialog.Combo3->isEnabled()) << name;
        EXPECT_TRUE(dialog.Combo4->isEnabled()) << name;
    }
}

TEST_F(Form5Test, RestoresAYearlyEntryWithItsDayAndOffersEachDayOnce)
{
    // 10310 reads as month 10, day 31, weekday 0, a yearly entry on a day that the shorter months
    // lack.
    folder.writeBytes("remin.ini", "\"10310|7:00:00\",\"00000|9:00:00\",\"00000|9:00:00\"\r\n");
    Form1 &window = start("00000");
    window.state().setLabel3(1);
    window.reminderForms().loadForm5();
    Form5 &dialog = *window.reminderForms().form5();
    EXPECT_TRUE(dialog.Option3->isChecked());
    EXPECT_EQ(dialog.Combo1->currentText(), QStringLiteral(" 10"));
    EXPECT_EQ(dialog.Combo2->currentText(), QStringLiteral(" 31"));
    EXPECT_EQ(dialog.Combo3->currentText(), QStringLiteral(" 7"));
    EXPECT_EQ(dialog.Combo4->currentText(), QStringLiteral(" 00"));
    EXPECT_EQ(dialog.Combo2->count(), 31);
    EXPECT_TRUE(dialog.Combo1->isEnabled());
    EXPECT_TRUE(dialog.Combo2->isEnabled());
    EXPECT_FALSE(dialog.Combo5->isEnabled());

    // February offers 29 days whatever the year, as a yearly entry names none. The 31 selected
    // before is no longer in the list, so the selection falls to the last day, 29.
    dialog.Combo1->setListIndex(1);  // February
    EXPECT_EQ(dialog.Combo2->count(), 29);
    EXPECT_EQ(dialog.Combo2->currentText(), QStringLiteral(" 29"));
    // January brings the days back up to 31, so the shortened list is refilled and not just cut.
    dialog.Combo1->setListIndex(0);
    EXPECT_EQ(dialog.Combo2->count(), 31);
}

TEST_F(Form5Test, PreviewShowsTheFirstTwentyCharactersAndAlwaysTheDots)
{
    // This note has 25 characters, so the last five must be missing from the preview. The other
    // has only five and still gets the dots.
    writeNote(1, "一二三四五六七八九十一二三四五六七八九十多出来的五");
    writeNote(3, "短短的便条");
    EXPECT_EQ(setUpFor(1).Label1->text(), QStringLiteral("便条一内容:一二三四五六七八九十一二三四五六七八九十..."));
    // The label belongs to the dialog of this start, so it is read out before the next setUpFor
    // starts the window again.
    QLabel *preview = setUpFor(3).Label1;
    EXPECT_EQ(preview->text(), QStringLiteral("便条三内容:短短的便条..."));
    // A screen reader reads what it shows after its name.
    EXPECT_EQ(QAccessible::queryAccessibleInterface(preview)->text(QAccessible::Name), QStringLiteral("便条预览"));
    EXPECT_EQ(QAccessible::queryAccessibleInterface(preview)->text(QAccessible::Description), preview->text());
    // Slot 0 names no note, and the label stays empty without even the dots.
    EXPECT_EQ(setUpFor(0).Label1->text(), QString());
}

TEST_F(Form5Test, CancelWritesNothingAndReturnsToTheSettingsDialog)
{
    Form5 &dialog = setUpFor(2);
    const std::string config = folder.readBytes("config.dat");
    bool settingsShown = false;
    // Queued before the click because Cancel opens the settings dialog and does not return until
    // that closes. The callback runs inside the dialog's own event loop, notes that it is visible
    // and closes it.
    QTimer::singleShot(0, [&] {
        settingsShown = form->reminderForms().form4() && form->reminderForms().form4()->isVisible();
        form->reminderForms().form4()->Command3->click();
    });
    dialog.Command1->click();
    EXPECT_TRUE(settingsShown);
    EXPECT_EQ(folder.readBytes("remin.ini"), kSchedule);
    EXPECT_EQ(folder.readBytes("config.dat"), config);
    EXPECT_EQ(form->reminderForms().form5(), nullptr);
}

// Both dialogs write the schedule and arm it the one way: a schedule that cannot be
// written is told, and record 5 and the watch stay as they were.
struct FailedWriteCase {
    const char *name;
    const char *records;
    bool throughSettings;  // else through the reminder setup of note two
    // The same number as the fourth digit of records, since a failed write must change nothing.
    int armed;             // record 5 and the watched note afterwards
};

void PrintTo(const FailedWriteCase &c, std::ostream *out)
{
    *out << c.name;
}

class FailedScheduleWrite : public Form5Test, public ::testing::WithParamInterface<FailedWriteCase> {};

TEST_P(FailedScheduleWrite, IsToldAndLeavesTheArmedReminderAsItWas)
{
    const FailedWriteCase &c = GetParam();
    // Called only once the dialog is loaded, so that reading the schedule works and just the write
    // on OK fails.
    const auto breakSchedule = [&] {
        std::filesystem::remove(folder / "remin.ini");
        std::filesystem::create_directory(folder / "remin.ini");  // cannot be replaced, not even by root
    };
    if (c.throughSettings) {
        folder.writeBytes("remin.ini", kSchedule);
        start(c.records);
        inSettings([&](Form4 &dialog) {
            breakSchedule();
            // Slot 2 is stored with hour 8, so a 9 gives OK a changed schedule to write.
            dialog.Text3->setText(QStringLiteral("9"));
            dialog.Command2->click();
        });
    } else {
        Form5 &dialog = setUpFor(2, c.records);
        breakSchedule();
        dialog.Command2->click();
    }
    EXPECT_EQ(record(5), "[remin]=" + std::to_string(c.armed));
    EXPECT_EQ(watchedSlot(), c.armed);
    EXPECT_NE(form->Label2->text(), QStringLiteral("便条二定时提醒已开启"));
    // An ASSERT, because the next line indexes the list and must not run on an empty one.
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_TRUE(boxes.shown[0].text.startsWith(QStringLiteral("定时提醒没有保存")));
}

INSTANTIATE_TEST_SUITE_P(Dialogs, FailedScheduleWrite,
                         ::testing::Values(FailedWriteCase{"SetupWithNothingArmed", "00000", false, 0},
                                           FailedWriteCase{"SetupWithNoteThreeArmed", "00030", false, 3},
                                           FailedWriteCase{"SettingsWithNoteTwoArmed", "00020", true, 2}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(Form5Test, TheDueSecondRingsOnceAndHandsItsNoteToTheWindowItStarts)
{
    // Only slot 1 is due at 9:05:00. A ring for note 3, which record 4 names, would show up as a
    // wrong argument below.
    folder.writeBytes("remin.ini", "\"00000|9:05:00\",\"00000|9:00:00\",\"00000|9:00:00\"\r\n");
    start("00310");  // record 4 names note 3, the reminder note 1
    std::vector<std::string> recordSixAtStart;
    // Reads the record at the moment of the start call. Looking at it afterwards could not tell
    // whether the hand-over was written before or after the program was started.
    starter.onStart = [&](const ProgramCall &) { recordSixAtStart.push_back(record(6)); };
    tick(at(9, 4, 59));
    EXPECT_TRUE(starter.calls.empty());
    tick(at(9, 5, 0));
    EXPECT_EQ(sound.played, std::vector<std::filesystem::path>{folder / "doorbell.wav"});
    ASSERT_EQ(starter.calls.size(), 1u);
    EXPECT_EQ(starter.calls[0], (ProgramCall{fromFilesystemPath(programFile(folder.path(), "kv2")),
                                             {QStringLiteral("--reminder-note"), QStringLiteral("1")}}));
    // The window started sees record 6 already handed over, for a window that reads only it.
    EXPECT_EQ(recordSixAtStart, std::vector<std::string>{"[dskvr]=1"});
    tick(at(9, 5, 0));  // a second tick in the same second
    EXPECT_EQ(starter.calls.size(), 1u);
    // However slow the window's start, no later tick takes the reminder from it: the
    // window that took the note sets record 6 back itself.
    tick(at(9, 5, 1));
    tick(at(9, 6, 0));
    EXPECT_EQ(record(6), "[dskvr]=1");
    EXPECT_EQ(sound.played.size(), 1u);
    EXPECT_TRUE(boxes.shown.empty());
}

TEST_F(Form5Test, RingsInARowEachRingTheDoorbellAndStartTheWindow)
{
    folder.writeBytes("remin.ini", "\"00000|9:00:00\",\"00000|9:05:00\",\"00000|9:00:00\"\r\n");
    start("00320");
    // One daily entry over three days: after each ring the watch must wait for the next day's
    // 9:05:00 by itself, with no dialog arming it again.
    for (int day = 15; day <= 17; ++day) {
        tick({2026, 12, day, 9, 4, 59, 0});
        tick({2026, 12, day, 9, 5, 0, 0});
        folder.writeBytes("config.dat", configRecords("00320"));  // the window took the note
    }
    EXPECT_EQ(sound.played.size(), 3u);
    ASSERT_EQ(starter.calls.size(), 3u);
    for (const ProgramCall &call : starter.calls)
        EXPECT_EQ(call.arguments, (QStringList{QStringLiteral("--reminder-note"), QStringLiteral("2")}));
}

TEST_F(Form5Test, AWindowThatCouldNotBeStartedIsToldAndLeavesNoHandOverBehind)
{
    // Slot 3 is the due one, and record 5 in "00130" arms it, while record 4 names note 1.
    folder.writeBytes("remin.ini", "\"00000|9:00:00\",\"00000|9:00:00\",\"00000|9:05:00\"\r\n");
    start("00130");
    starter.fails = true;
    tick(at(9, 5, 0));
    // Sound and notice do not depend on the window, so both still happen. The hand-over in record
    // 6 goes back to 0, since no window will come to take it.
    EXPECT_EQ(sound.played.size(), 1u);
    EXPECT_EQ(notifier.notices.size(), 1u);
    EXPECT_EQ(record(6), "[dskvr]=0");
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].text, QStringLiteral("定时提醒的时间到了，但没能打开便条窗口。请在主窗口中查看便条三。"));
    EXPECT_EQ(boxes.shown[0].style, MsgBoxStyle::OkWarning);
    EXPECT_EQ(form->Label2->text(), QStringLiteral("便条三定时提醒：便条窗口没能打开"));
}

// Each ring posts one desktop notice: the reminder's name over the note's first line
// that shows anything.
struct NoticeCase {
    const char *name;
    int slot;
    // Without a value no file is written, which differs from writing an empty note. The ring must
    // then post its title with an empty body.
    std::optional<std::string> note;  // none: the note file is missing
    std::string title;
    std::string body;
};

void PrintTo(const NoticeCase &row, std::ostream *out)
{
    *out << row.name;
}

class RingNotices : public Form5Test, public ::testing::WithParamInterface<NoticeCase> {};

TEST_P(RingNotices, EachRingPostsOneNoticeWithTheNotesFirstLine)
{
    const NoticeCase &row = GetParam();
    std::string schedule = "\"00000|9:00:00\",\"00000|9:00:00\",\"00000|9:00:00\"\r\n";
    // An entry such as "00000|9:00:00" has 13 characters, and two quotes and a comma make 16 per
    // slot. Slot 2 therefore starts at offset 1 + 16 = 17, just behind its opening quote.
    schedule.replace(1 + 16 * (row.slot - 1), 13, "00000|9:05:00");
    folder.writeBytes("remin.ini", schedule);
    if (row.note)
        writeNote(row.slot, *row.note);
    start("003" + std::to_string(row.slot) + "0");
    tick(at(9, 4, 59));
    EXPECT_TRUE(notifier.notices.empty());
    tick(at(9, 5, 0));
    // A repeated tick in the due second and one right after it must add no further notice.
    tick(at(9, 5, 0));
    tick(at(9, 5, 1));
    EXPECT_EQ(notifier.notices, (std::vector<test::FakeNotifier::Notice>{{row.title, row.body, row.slot}}));
    EXPECT_EQ(starter.calls.size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(
    Notes, RingNotices,
    ::testing::Values(NoticeCase{"FirstOfSeveralLines", 2, "买菜\r\n牛奶\r\n鸡蛋", "便条二定时提醒", "买菜"},
                      NoticeCase{"BlankLinesAndSpacesSkipped", 1, "\r\n   \r\n  三点开会  \r\n带本子",
                                 "便条一定时提醒", "三点开会"},
                      NoticeCase{"MarkupCharactersKept", 3, "a<b> & c", "便条三定时提醒", "a<b> & c"},
                      NoticeCase{"MissingNoteFile", 3, std::nullopt, "便条三定时提醒", ""}),
    [](const auto &info) { return std::string(info.param.name); });

// lastwatch.dat is all a start has to tell what rang before: a crash after a ring, then a
// start twenty minutes on, must not ring it again as missed.
TEST_F(Form5Test, ARingIsRememberedAtOnceSoAStartAfterACrashOwesNothing)
{
    folder.writeBytes("remin.ini", "\"00000|9:30:00\",\"00000|9:00:00\",\"00000|9:00:00\"\r\n");
    // Set before the start, which takes the clock's time as the moment from which reminders can
    // fall due.
    clock.set(at(9, 29, 58));
    start("00310");
    tick(at(9, 29, 59));
    tick(at(9, 30, 0));
    ASSERT_EQ(starter.calls.size(), 1u);
    // Read before the form is destroyed, because an orderly end writes its own moment to this
    // file. Putting the saved bytes back afterwards leaves the folder as a crash at 9:30:00 would.
    const std::string leftByTheCrash = folder.readBytes("lastwatch.dat");
    EXPECT_EQ(leftByTheCrash, "2026-12-15 09:30:00\r\n");
    form.reset();
    folder.writeBytes("lastwatch.dat", leftByTheCrash);  // the crash wrote nothing at the end

    starter.calls.clear();
    notifier.notices.clear();
    clock.set(at(9, 50, 0));
    start("00310");
    EXPECT_TRUE(starter.calls.empty());
    // GoogleTest evaluates the streamed message only when the check fails, so front() is not
    // called on an empty list.
    EXPECT_TRUE(notifier.notices.empty()) << notifier.notices.front().title;
}

TEST_F(Form5Test, AnEndRecordsItsMomentAsTheLastWatch)
{
    folder.writeBytes("remin.ini", "\"00000|9:45:00\",\"00000|9:00:00\",\"00000|9:00:00\"\r\n");
    clock.set(at(9, 0, 10));
    Form1 &window = start("00310");
    // The last of these ticks is at 9:39:59, which is the time expected in the file.
    tickEverySecond(at(9, 39, 50), 10);  // no ring and no hour boundary since the start
    // The answer must be in place before close(), which asks its question while it runs.
    boxes.answers = {MsgBoxAnswer::Yes};  // to the warning that a reminder is armed
    window.close();
    ASSERT_EQ(programEnds, 1);
    form.reset();
    EXPECT_EQ(folder.readBytes("lastwatch.dat"), "2026-12-15 09:39:59\r\n");
}

TEST_F(Form5Test, ANoticeThatCannotBePostedLeavesTheRestOfTheRing)
{
    folder.writeBytes("remin.ini", "\"00000|9:00:00\",\"00000|9:05:00\",\"00000|9:00:00\"\r\n");
    writeNote(2, "取快递");
    start("00320");
    notifier.fails = true;
    tick(at(9, 5, 0));
    EXPECT_EQ(sound.played.size(), 1u);
    ASSERT_EQ(starter.calls.size(), 1u);
    EXPECT_EQ(starter.calls[0].arguments, (QStringList{QStringLiteral("--reminder-note"), QStringLiteral("2")}));
    EXPECT_EQ(record(6), "[dskvr]=1");
    EXPECT_TRUE(boxes.shown.empty());
}

TEST_F(Form5Test, APlainStartOfTheNoteWindowSetsAnUntakenHandOverBack)
{
    // The last digit puts record 6 at 1 as a leftover hand-over. Opening the note window by hand
    // has to clear it and pass no reminder argument, or the window could be taken for a
    // reminder's.
    start("00101");  // a reminder's window never took note 1
    form->onViewNoteClick();
    EXPECT_EQ(record(6), "[dskvr]=0");
    ASSERT_EQ(starter.calls.size(), 1u);
    EXPECT_TRUE(starter.calls[0].arguments.isEmpty());
}

// The settings dialog unloads the reminder timer while it is open; a reminder that fell
// due meanwhile rings once when the dialog closes and the same reminder is armed again.
struct DialogCase {
    const char *name;
    std::function<void(Form4 &)> close;
    // Expected rings for the missed 9:05:00: one if the reminder is still armed after closing,
    // none if it was switched off.
    size_t rings;
};

void PrintTo(const DialogCase &c, std::ostream *out)
{
    *out << c.name;
}

class DueWhileTheSettingsDialogIsOpen : public Form5Test, public ::testing::WithParamInterface<DialogCase> {};

TEST_P(DueWhileTheSettingsDialogIsOpen, RingsOnceAtItsClose)
{
    folder.writeBytes("remin.ini", "\"00000|9:05:00\",\"00000|9:00:00\",\"00000|9:00:00\"\r\n");
    Form1 &window = start("00010");
    tick(at(9, 4, 59));
    // Queued first because triggering the menu action blocks until the settings dialog is closed,
    // so the steps have to run within its event loop.
    QTimer::singleShot(0, [&] {
        Form4 *dialog = window.reminderForms().form4();
        ASSERT_NE(dialog, nullptr);
        clock.set(at(9, 5, 40));  // the user took a while
        GetParam().close(*dialog);
        // Makes sure that the dialog is gone whatever the case's close did, so that trigger() can
        // return.
        if (dialog->isLoaded())
            dialog->unload();
    });
    window.munoption->trigger();
    // Closing alone starts nothing. The missed second is made up by the first tick after it, at
    // 9:05:41, and the tick at 9:05:42 must not repeat it.
    EXPECT_TRUE(starter.calls.empty());
    tick(at(9, 5, 41));  // a stopped watch does not ring
    tick(at(9, 5, 42));
    EXPECT_EQ(starter.calls.size(), GetParam().rings);
    EXPECT_EQ(sound.played.size(), GetParam().rings);
}

INSTANTIATE_TEST_SUITE_P(
    Closes, DueWhileTheSettingsDialogIsOpen,
    ::testing::Values(DialogCase{"Cancel", [](Form4 &dialog) { dialog.Command3->click(); }, 1},
                      DialogCase{"OkKeepingTheReminder", [](Form4 &dialog) { dialog.Command2->click(); }, 1},
                      DialogCase{"OkWithTheReminderOff",
                                 [](Form4 &dialog) {
                                     dialog.Check3->setValue(0);
                                     dialog.Command2->click();
                                 },
                                 0}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(Form5Test, AReminderSwitchedOffIsNotOwedTheTimeItWasOffWhenSwitchedOnAgain)
{
    folder.writeBytes("remin.ini", "\"00000|9:05:00\",\"00000|9:00:00\",\"00000|9:00:00\"\r\n");
    Form1 &window = start("00010");
    tick(at(9, 4, 50));
    inSettings([](Form4 &dialog) {
        dialog.Check3->setValue(0);
        dialog.Command2->click();
    });
    ASSERT_EQ(record(5), "[remin]=0");
    // The due second 9:05:00 passes while the reminder is off. Switching it on at 9:05:30 counts
    // from that moment, so the next due time is tomorrow's.
    clock.set(at(9, 5, 30));
    inSettings([](Form4 &dialog) {
        dialog.Check3->setValue(1);
        dialog.Option1->setValue(true);
        dialog.Command2->click();
    });
    ASSERT_EQ(record(5), "[remin]=1");
    ASSERT_NE(watchedSlot(), 0);
    EXPECT_EQ(window.reminderForms().watch().armedEntry(), "00000|9:05:00");
    tick(at(9, 5, 31));
    EXPECT_TRUE(starter.calls.empty());
}

// A time changed in the settings dialog is the time that rings: the old one falls
// silent, the new one rings once, whether it lies later or earlier in the day.
struct ChangedTimeCase {
    const char *name;
    const char *hour, *minute;
    // The first moment the changed entry falls due after the change at 9:04:00. 9:10 is still
    // ahead that day, but 9:03 has just passed and comes round on the 16th.
    LocalDateTime newDue;
};

void PrintTo(const ChangedTimeCase &c, std::ostream *out)
{
    *out << c.name;
}

class ChangedTime : public Form5Test, public ::testing::WithParamInterface<ChangedTimeCase> {};

TEST_P(ChangedTime, RingsAtTheNewTimeAndNotAtTheOld)
{
    const ChangedTimeCase &c = GetParam();
    folder.writeBytes("remin.ini", "\"00000|9:05:00\",\"00000|9:00:00\",\"00000|9:00:00\"\r\n");
    start("00010");
    tick(at(9, 4, 0));
    inSettings([&](Form4 &dialog) {
        dialog.Text3->setText(QString::fromLatin1(c.hour));
        dialog.Text4->setText(QString::fromLatin1(c.minute));
        dialog.Command2->click();
    });
    tickEverySecond(at(9, 4, 58), 4);  // over the old time
    EXPECT_TRUE(starter.calls.empty());
    EXPECT_TRUE(sound.played.empty());
    // Four ticks, from two seconds before the new due second to one after it, so a second ring
    // would be seen as well.
    tickEverySecond(LocalDateTime::fromWallSeconds(c.newDue.wallSeconds() - 2), 4);
    EXPECT_EQ(starter.calls.size(), 1u);
    EXPECT_EQ(sound.played.size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(
    Times, ChangedTime,
    ::testing::Values(ChangedTimeCase{"LaterTheSameDay", "9", "10", {2026, 12, 15, 9, 10, 0, 0}},
                      ChangedTimeCase{"EarlierSoTheNextDay", "9", "3", {2026, 12, 16, 9, 3, 0, 0}}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(Form5Test, AClockSetBackOverADueSecondThatHasNotRungRingsItOnce)
{
    folder.writeBytes("remin.ini", "\"00000|9:05:00\",\"00000|9:00:00\",\"00000|9:00:00\"\r\n");
    // Nothing is owed for a time before the start, so the tick at 9:05:11 is silent and today's
    // 9:05:00 has not rung yet.
    clock.set(at(9, 5, 10));  // armed after today's due second
    start("00010");
    tick(at(9, 5, 11));
    // Runs from 9:04:50 to 9:05:09 and crosses 9:05:00 once, which is the single ring expected.
    // The next run crosses it again, but by then that second has rung.
    tickEverySecond(at(9, 4, 50), 20);  // set back by 21 seconds
    EXPECT_EQ(starter.calls.size(), 1u);
    tickEverySecond(at(9, 4, 55), 10);  // and again: it has rung now
    EXPECT_EQ(starter.calls.size(), 1u);
    EXPECT_EQ(sound.played.size(), 1u);
}

TEST_F(Form5Test, DueWhileTheReminderSetupIsShownRingsThenAndNotAgainAfterCancel)
{
    folder.writeBytes("remin.ini", "\"00000|9:05:00\",\"00000|9:00:00\",\"00000|9:00:00\"\r\n");
    Form1 &window = start("00010");
    tick(at(9, 4, 59));
    QTimer::singleShot(0, [&] {
        Form4 *settings = window.reminderForms().form4();
        ASSERT_NE(settings, nullptr);
        // Each dialog blocks the call that opens it, so every step is queued before the click that
        // needs it: settings, then the setup opened by Command4, then the settings that Cancel
        // brings back. The innermost callback closes the last one, and the calls return in reverse
        // order.
        QTimer::singleShot(0, [&] {
            tick(at(9, 5, 0));  // the setup dialog is shown and its timer runs
            EXPECT_EQ(starter.calls.size(), 1u);
            QTimer::singleShot(0, [&] {
                clock.set(at(9, 5, 30));
                if (Form4 *again = window.reminderForms().form4())
                    again->Command3->click();
            });
            window.reminderForms().form5()->Command1->click();  // 取消: back to the settings
        });
        settings->Command4->click();
    });
    window.munoption->trigger();
    // Cancel has to leave note 1 armed, otherwise the silence at the next tick would prove
    // nothing.
    ASSERT_EQ(watchedSlot(), 1);
    tick(at(9, 5, 31));
    EXPECT_EQ(starter.calls.size(), 1u);
}

TEST_F(Form5Test, AStalledLoopRingsOnceForTheSecondItMissedAndNeverAgainAfterTheClockGoesBack)
{
    folder.writeBytes("remin.ini", "\"00000|9:05:00\",\"00000|9:00:00\",\"00000|9:00:00\"\r\n");
    start("00010");
    tick(at(9, 4, 59));
    tick(at(9, 5, 3));  // no tick fell inside 9:05:00
    EXPECT_EQ(starter.calls.size(), 1u);
    tick(at(9, 4, 50));  // the clock is set back over the rung second
    tick(at(9, 5, 2));
    EXPECT_EQ(starter.calls.size(), 1u);
    // The reminder fell due on the 16th, 17th and 18th while no tick came. The missed times are
    // collapsed into one ring, which takes the count from 1 to 2.
    clock.set({2026, 12, 18, 10, 0, 0, 0});  // woken days later: rings once, not thrice
    tick({2026, 12, 18, 10, 0, 0, 0});
    EXPECT_EQ(starter.calls.size(), 2u);
}

TEST_F(Form5Test, QuietTicksLeaveARecordThatAlreadySaysZeroUntouched)
{
    start("00010");
    // Dating the file an hour back makes any rewrite visible, even where the file system keeps
    // times coarsely.
    std::filesystem::last_write_time(folder / "config.dat",
                                     std::filesystem::file_time_type::clock::now() - std::chrono::hours(1));
    // As the file system keeps it: some keep a set time only to the second.
    const auto old = std::filesystem::last_write_time(folder / "config.dat");
    tick(at(9, 4, 59));
    tick(at(9, 5, 10));
    EXPECT_EQ(std::filesystem::last_write_time(folder / "config.dat"), old);
}

TEST_F(Form5Test, AnUnarmedRecordLeavesTheTimerOffAndRecordSixAlone)
{
    // Record 5 is 0 and record 6 is 1. Loading the setup dialog without pressing OK must neither
    // arm the watch nor clear the hand-over.
    setUpFor(1, "00001");
    EXPECT_EQ(watchedSlot(), 0);
    EXPECT_EQ(record(6), "[dskvr]=1");
}

TEST_F(Form5Test, TheArmedTimerTicksOnTheClocksSecondBoundaries)
{
    start("00010");
    const FormTimer *timer = form->reminderForms().watch().Timer1;
    EXPECT_TRUE(timer->isEnabled());
    EXPECT_EQ(timer->interval(), 1000);
    EXPECT_TRUE(timer->isAlignedToWallClock());
    int ticks = 0;
    QObject::connect(timer, &FormTimer::timer, [&] { ++ticks; });
    // The one test that waits for the real timer. The wait runs the event loop and ends at the
    // second tick; a minute is only the upper limit for a slow machine.
    EXPECT_TRUE(QTest::qWaitFor([&] { return ticks >= 2; }, 60'000));
}

}  // namespace
}  // namespace kivora::manager
