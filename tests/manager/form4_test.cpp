/*
 * Works the settings dialog Form4 the way a user would and checks what it stores: the note's
 * place, the reminder schedule, the configuration records and the log-on entries. withSettings()
 * writes the schedule and place, starts the main window and runs a callback inside the open
 * dialog; the checks after it see the state once the dialog has closed. Margins and time are
 * tested together because one OK press has to accept or refuse them. The last test goes on into
 * the reminder setup Form5.
 */
#include "core/formats/notepositionfile.h"
#include "framework/checkbox.h"
#include "framework/optionbutton.h"
#include "framework/programinfo.h"
#include "manager/form4.h"
#include "manager/form5.h"
#include "tests/support/managertest.h"

#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <limits>

namespace kivora::manager {
namespace {

using test::ManagerTest;

// One quoted entry for each note: a repetition code, a bar and the time. The code is two digits
// for the month, two for the day and one for the weekday, with zeros for the parts not used: 00000
// is daily, 00150 the 15th of each month and 12250 the 25th of December.
const std::string kSchedule = "\"00000|7:30:00\",\"00150|8:05:00\",\"12250|0:00:00\"\r\n";

class Form4Test : public ManagerTest {
protected:
    // Opens the settings dialog, lets `use` work in it, and returns once it is closed.
    void withSettings(const std::string &records, const std::function<void(Form4 &)> &use,
                      const std::string &schedule = kSchedule)
    {
        // Both files are in place before start(), so the window and the dialog find them from the
        // beginning. A second call in the same test puts them back to this state.
        folder.writeBytes("remin.ini", schedule);
        // The order is top, then left. The two values differ, so mixed-up margin boxes would show.
        NotePositionFile(folder.path()).write(NotePosition{1000, 2000});
        start(records);
        inSettings(use);
    }
};

// In "11020" records 1 and 3 tick the two log-on boxes and record 5 selects note two. The entry
// 8:05 is shown as 8 and 5, without the padding it has in the file.
TEST_F(Form4Test, LoadShowsTheRecordsTheArmedSlotsTimeAndTheNotesPlace)
{
    withSettings("11020", [&](Form4 &dialog) {
        EXPECT_TRUE(dialog.Check1->isChecked());
        EXPECT_TRUE(dialog.Check2->isChecked());
        EXPECT_TRUE(dialog.Check3->isChecked());
        EXPECT_TRUE(dialog.Option2->isChecked());
        EXPECT_EQ(dialog.Text3->text(), QStringLiteral("8"));
        EXPECT_EQ(dialog.Text4->text(), QStringLiteral("5"));
        EXPECT_TRUE(dialog.Command4->isEnabled());
        EXPECT_EQ(form->state().label3(), 2);
        EXPECT_EQ(dialog.Text1->text(), QStringLiteral("2000"));
        EXPECT_EQ(dialog.Text2->text(), QStringLiteral("1000"));

        dialog.Check3->click();  // off: the whole group goes
        EXPECT_FALSE(dialog.Text3->isEnabled());
        EXPECT_FALSE(dialog.Command4->isEnabled());
        dialog.Check3->click();  // on: the group without "高级设置..." until a note is picked
        EXPECT_TRUE(dialog.Text3->isEnabled());
        EXPECT_FALSE(dialog.Command4->isEnabled());
        // Picking another note loads that note's time from the schedule, 7:30 for note one, and
        // makes it the chosen one in label3.
        dialog.Option1->setValue(true);
        EXPECT_EQ(dialog.Text3->text(), QStringLiteral("7"));
        EXPECT_EQ(dialog.Text4->text(), QStringLiteral("30"));
        EXPECT_EQ(form->state().label3(), 1);
    });
}

TEST_F(Form4Test, AnUnarmedRecordDisablesTheReminderGroup)
{
    withSettings("00000", [&](Form4 &dialog) {
        // The type is spelled out because the controls have different classes, and a list of
        // unlike pointers has no type the loop could deduce.
        for (QWidget *control : std::initializer_list<QWidget *>{dialog.Frame3, dialog.Option1, dialog.Text3,
                                                                 dialog.Text4, dialog.Command4})
            EXPECT_FALSE(control->isEnabled());
    });
}

// What is typed into the four boxes before OK, and what must be stored afterwards. A refused case
// expects the old place and schedule, one message and a dialog that stays open.
struct OkCase {
    const char *name;
    const char *left, *top, *hour, *minute;
    NotePosition place;    // top, left as stored
    std::string schedule;  // empty: unchanged
    std::string record5;
    const char *message;  // empty: none
    bool closes = true;   // false: the dialog stays open for the correction
};

void PrintTo(const OkCase &c, std::ostream *out)
{
    *out << c.name;
}

class SettingsOk : public Form4Test, public ::testing::WithParamInterface<OkCase> {};

// Note two is armed at the start, so the time boxes belong to the second schedule entry.
TEST_P(SettingsOk, AppliesPlaceAndTimeOrRefusesWithAMessage)
{
    const OkCase &c = GetParam();
    withSettings("00020", [&](Form4 &dialog) {
        dialog.Text1->setText(QString::fromUtf8(c.left));
        dialog.Text2->setText(QString::fromUtf8(c.top));
        dialog.Text3->setText(QString::fromUtf8(c.hour));
        dialog.Text4->setText(QString::fromUtf8(c.minute));
        dialog.Command2->click();
        // Asked inside the callback, right after the click, while it can still be told whether OK
        // itself closed the dialog.
        EXPECT_EQ(!dialog.isLoaded(), c.closes);
    });
    EXPECT_EQ(NotePositionFile(folder.path()).read(), c.place);
    EXPECT_EQ(folder.readBytes("remin.ini"), c.schedule.empty() ? kSchedule : c.schedule);
    EXPECT_EQ(record(5), c.record5);
    // The whole list of messages is compared, so a second message or an unexpected one fails the
    // case as well.
    const std::vector<QString> expected =
        *c.message ? std::vector<QString>{QString::fromUtf8(c.message)} : std::vector<QString>{};
    EXPECT_EQ(boxes.texts(), expected);
}

const NotePosition kUnchanged{1000, 2000};
const char *const kOutOfRange = "左边距或上边距超出范围";
// These strings must live as long as the pointers taken from them, and each must be defined before
// its pointer, since initialisation in one source file runs from top to bottom. Thirty-nine nines
// are nearly 1e39, beyond the largest float of about 3.4e38.
const std::string kNinesText(39, '9');
const char *const kNines = kNinesText.c_str();
const std::string kNegativeNinesText = "-" + kNinesText;
const char *const kNegativeNines = kNegativeNinesText.c_str();
const std::string kTenToTheFortyText = "1" + std::string(40, '0');
const char *const kTenToTheForty = kTenToTheFortyText.c_str();
// This is 1e-46, less than half of the smallest float above zero, so it would turn into 0 if it
// were converted without a check.
const std::string kTinyText = "0." + std::string(45, '0') + "1";
const char *const kTiny = kTinyText.c_str();
// The largest float written out in full, the last value that must still be accepted.
const char *const kLargest = "340282346638528859811704183484516925440";
// The second entry is 8:05 already, so typing 8 and 5 has to give back exactly these bytes.
// Missing padding, such as 8:5:00, would show.
const std::string kEightOhFive = "\"00000|7:30:00\",\"00150|8:05:00\",\"12250|0:00:00\"\r\n";

// Builds the schedule with only note two's entry replaced, so a comparison also proves that the
// entries of notes one and three were left alone.
std::string scheduleWithSecond(const std::string &entry)
{
    return "\"00000|7:30:00\",\"" + entry + "\",\"12250|0:00:00\"\r\n";
}

// A negative margin is no error: it replaces both margins with 585 and 7875, even if the other one
// was valid. The sign counts before the size, so 39 nines with a minus give the defaults, while
// without it they are out of range. TopJustBeyondTheLargest lies half way between the largest
// float and 2 to the power of 128, the first value that rounds out of range. A wrong time keeps
// valid margins from being stored too.
INSTANTIATE_TEST_SUITE_P(
    Cases, SettingsOk,
    ::testing::Values(
        OkCase{"TypedPlaceAndPaddedMinute", "100", "200", "8", "5", NotePosition{200, 100}, kEightOhFive, "[remin]=2", ""},
        OkCase{"LastMinuteOfTheDay", "100", "585.5", "23", "59", NotePosition{585.5f, 100},
               scheduleWithSecond("00150|23:59:00"), "[remin]=2", ""},
        OkCase{"MidnightAsSingleZeros", "100", "200", "0", "0", NotePosition{200, 100},
               scheduleWithSecond("00150|0:00:00"), "[remin]=2", ""},
        OkCase{"HourTypedWithZeroIsStoredAsTheDueTestReadsIt", "7875", "585", "08", "05", NotePosition{585, 7875},
               kEightOhFive, "[remin]=2", ""},
        OkCase{"PastedBlanksAreDropped", "7875", "585", " 9", "5 ", NotePosition{585, 7875},
               scheduleWithSecond("00150|9:05:00"), "[remin]=2", ""},
        OkCase{"NegativeLeftMarginGivesTheDefaults", "-1", "585", "8", "5", NotePosition{585, 7875}, kEightOhFive,
               "[remin]=2", ""},
        OkCase{"NegativeTopMarginGivesTheDefaults", "100", "-5", "8", "5", NotePosition{585, 7875}, kEightOhFive,
               "[remin]=2", ""},
        OkCase{"HourTwentyFour", "100", "200", "24", "0", kUnchanged, {}, "[remin]=2", "时间格式错误", false},
        OkCase{"MinuteSixty", "100", "200", "8", "60", kUnchanged, {}, "[remin]=2", "时间格式错误", false},
        OkCase{"EmptyHour", "100", "200", "", "5", kUnchanged, {}, "[remin]=2", "时间格式错误", false},
        OkCase{"EmptyMinute", "100", "200", "8", "", kUnchanged, {}, "[remin]=2", "时间格式错误", false},
        OkCase{"PastedSignInHour", "100", "200", "-1", "5", kUnchanged, {}, "[remin]=2", "时间格式错误", false},
        OkCase{"PastedPointInMinute", "100", "200", "8", "5.", kUnchanged, {}, "[remin]=2", "时间格式错误", false},
        OkCase{"MarginNotANumber", "abc", "200", "8", "5", kUnchanged, {}, "[remin]=2",
               "左边距和上边距必须是数字", false},
        OkCase{"EmptyMargin", "100", "", "8", "5", kUnchanged, {}, "[remin]=2", "左边距和上边距必须是数字", false},
        OkCase{"ExponentMargin", "1e3", "200", "8", "5", kUnchanged, {}, "[remin]=2", "左边距和上边距必须是数字", false},
        OkCase{"NanMargin", "100", "nan", "8", "5", kUnchanged, {}, "[remin]=2", "左边距和上边距必须是数字", false},
        OkCase{"InfMargin", "inf", "200", "8", "5", kUnchanged, {}, "[remin]=2", "左边距和上边距必须是数字", false},
        OkCase{"TopOfThirtyNineNines", "1500", kNines, "8", "5", kUnchanged, {}, "[remin]=2", kOutOfRange, false},
        OkCase{"LeftOfTenToTheForty", kTenToTheForty, "200", "8", "5", kUnchanged, {}, "[remin]=2", kOutOfRange,
               false},
        OkCase{"TopJustBeyondTheLargest", "100", "340282356779733661637539395458142568448", "8", "5", kUnchanged, {},
               "[remin]=2", kOutOfRange, false},
        OkCase{"TopTooTinyToHold", "100", kTiny, "8", "5", kUnchanged, {}, "[remin]=2", kOutOfRange, false},
        OkCase{"TheLargestThatFits", kLargest, kLargest, "8", "5",
               NotePosition{std::numeric_limits<float>::max(), std::numeric_limits<float>::max()}, kEightOhFive,
               "[remin]=2", ""},
        OkCase{"HugeNegativeGivesTheDefaults", kNegativeNines, "200", "8", "5", NotePosition{585, 7875}, kEightOhFive,
               "[remin]=2", ""}),
    [](const auto &info) { return std::string(info.param.name); });

// OK rewrites the boxes in the stored form: the hour loses its leading zero and the minute gains
// one, so 08 and 5 become 8 and 05.
TEST_F(Form4Test, TheStoredTimeIsShownAsStoredAfterOk)
{
    withSettings("00020", [&](Form4 &dialog) {
        dialog.Text3->setText(QStringLiteral("08"));
        dialog.Text4->setText(QStringLiteral("5"));
        dialog.Command2->click();
        EXPECT_EQ(dialog.Text3->text(), QStringLiteral("8"));
        EXPECT_EQ(dialog.Text4->text(), QStringLiteral("05"));
    });
}

// An entry for note two before OK, and the entry expected after OK with the time 8:05.
struct RepetitionCase {
    const char *name;
    std::string stored;   // slot 2's entry before OK
    std::string written;  // after OK with 8 and 5
};

void PrintTo(const RepetitionCase &c, std::ostream *out)
{
    *out << c.name;
}

class KeptRepetition : public Form4Test, public ::testing::WithParamInterface<RepetitionCase> {};

// OK changes only the time and keeps the repetition if it names a day that can occur. Anything
// else becomes daily, since an entry that never matches would leave the reminder armed without
// ever coming due.
TEST_P(KeptRepetition, OkWritesAnEntryThatCanComeDue)
{
    const RepetitionCase &c = GetParam();
    withSettings("00020", [&](Form4 &dialog) {
        dialog.Text3->setText(QStringLiteral("8"));
        dialog.Text4->setText(QStringLiteral("5"));
        dialog.Command2->click();
    }, scheduleWithSecond(c.stored));
    EXPECT_EQ(folder.readBytes("remin.ini"), scheduleWithSecond(c.written));
    EXPECT_EQ(form->Label2->text(), QStringLiteral("便条二定时提醒已开启"));
}

// The pairs mark the limits: 00007 is kept but 00008 is not, and 02290 is kept because leap years
// have that day, while 02300 never comes. An entry without a bar has no readable repetition and
// becomes daily.
INSTANTIATE_TEST_SUITE_P(
    Entries, KeptRepetition,
    ::testing::Values(RepetitionCase{"Monthly", "00150|7:00:00", "00150|8:05:00"},
                      RepetitionCase{"WeeklySaturday", "00007|7:00:00", "00007|8:05:00"},
                      RepetitionCase{"YearlyLeapDay", "02290|7:00:00", "02290|8:05:00"},
                      RepetitionCase{"EmptyEntryBecomesDaily", "", "00000|8:05:00"},
                      RepetitionCase{"TimeOnlyBecomesDaily", "8:05:00", "00000|8:05:00"},
                      RepetitionCase{"NoBarBecomesDaily", "000000:05:00", "00000|8:05:00"},
                      RepetitionCase{"LettersBecomeDaily", "0a150|7:00:00", "00000|8:05:00"},
                      RepetitionCase{"WeekdayEightBecomesDaily", "00008|7:00:00", "00000|8:05:00"},
                      RepetitionCase{"DayThirtyTwoBecomesDaily", "00320|7:00:00", "00000|8:05:00"},
                      RepetitionCase{"MonthThirteenBecomesDaily", "13010|7:00:00", "00000|8:05:00"},
                      RepetitionCase{"FebruaryThirtiethBecomesDaily", "02300|7:00:00", "00000|8:05:00"}),
    [](const auto &info) { return std::string(info.param.name); });

// A refused OK must not cost the user the reminder already armed. The first round cancels after
// the refusal, the second corrects the hour and presses OK again.
TEST_F(Form4Test, AnArmedReminderStaysArmedAfterARefusedTime)
{
    withSettings("00020", [&](Form4 &dialog) {
        dialog.Text3->setText(QStringLiteral("24"));
        dialog.Command2->click();
        ASSERT_TRUE(dialog.isLoaded());
        dialog.Command3->click();
    });
    EXPECT_EQ(watchedSlot(), 2);
    // The watch holds the entry as it is in the file, so the refused 24 must not have reached it.
    EXPECT_EQ(form->reminderForms().watch().armedEntry(), "00150|8:05:00");
    EXPECT_EQ(record(5), "[remin]=2");

    withSettings("00020", [&](Form4 &dialog) {
        dialog.Text3->setText(QStringLiteral("24"));
        dialog.Command2->click();
        dialog.Text3->setText(QStringLiteral("9"));
        dialog.Command2->click();
        EXPECT_FALSE(dialog.isLoaded());
    });
    ASSERT_NE(watchedSlot(), 0);
    // Only the hour was corrected. The minute is still the 5 loaded at the start, stored as 05,
    // and the monthly repetition is kept.
    EXPECT_EQ(form->reminderForms().watch().armedEntry(), "00150|9:05:00");
}

// Seven digits are more than the usual six of a general float format, which would show
// 1.23457e+06. A float holds 1234567 exactly, so no digit need be lost.
TEST_F(Form4Test, AStoredMarginIsShownInTheDigitsItWasSavedAs)
{
    withSettings("00000", [&](Form4 &dialog) {
        dialog.Text1->setText(QStringLiteral("1234567"));
        dialog.Text2->setText(QStringLiteral("585.5"));
        dialog.Command2->click();
    });
    // Opens the dialog again without a new start, so it has to read what the first round stored.
    inSettings([&](Form4 &dialog) {
        EXPECT_EQ(dialog.Text1->text(), QStringLiteral("1234567"));
        EXPECT_EQ(dialog.Text2->text(), QStringLiteral("585.5"));
        // Pressing OK on untouched boxes must be accepted. A margin shown with an exponent would
        // be refused here, as 1e3 is when typed.
        dialog.Command2->click();
        EXPECT_TRUE(boxes.shown.empty());
    });
    EXPECT_EQ(NotePositionFile(folder.path()).read(), (NotePosition{585.5f, 1234567}));
}

// A place the note window stored is shown as it is, sign and all.
struct ShownPlaceCase {
    const char *name;
    // The raw content of pset.dat: top first, then left, each followed by a blank, with the minus
    // taking the place of the leading blank.
    std::string bytes;
    const char *left, *top;
};

void PrintTo(const ShownPlaceCase &c, std::ostream *out)
{
    *out << c.name;
}

class ShownPlace : public Form4Test, public ::testing::WithParamInterface<ShownPlaceCase> {};

// Writes the bytes directly instead of using withSettings(), which would store its own place
// first. A negative place is shown as it is, although OK would replace it with the defaults.
TEST_P(ShownPlace, MarginBoxesShowTheStoredValuesWithTheirSigns)
{
    const ShownPlaceCase &c = GetParam();
    folder.writeBytes("remin.ini", kSchedule);
    folder.writeBytes("pset.dat", c.bytes);
    start("00000");
    inSettings([&](Form4 &dialog) {
        EXPECT_EQ(dialog.Text1->text(), QString::fromUtf8(c.left));
        EXPECT_EQ(dialog.Text2->text(), QString::fromUtf8(c.top));
    });
}

INSTANTIATE_TEST_SUITE_P(
    Stored, ShownPlace,
    ::testing::Values(ShownPlaceCase{"NegativeLeft", " 585 -300 \r\n", "-300", "585"},
                      ShownPlaceCase{"BothNegativeWithFraction", "-15 -7875.5 \r\n", "-7875.5", "-15"},
                      ShownPlaceCase{"TypedTopBeforeNegativeLeft", "200 -1 \r\n", "-1", "200"}),
    [](const auto &info) { return std::string(info.param.name); });

// The names cross over: the entry Quillary2 starts kv2 and belongs to Check1 and record 1, while
// Mainkv2 starts quillary2 and belongs to Check2 and record 3.
TEST_F(Form4Test, OkAppliesTheLogOnChoicesAndArmsTheReminder)
{
    withSettings("00020", [&](Form4 &dialog) {
        dialog.Check1->setValue(1);
        dialog.Check2->setValue(1);
        dialog.Command2->click();
    });
    EXPECT_EQ(autostart.entries.at("Quillary2"), programFile(folder.path(), "kv2"));
    EXPECT_EQ(autostart.entries.at("Mainkv2"), programFile(folder.path(), "quillary2"));
    EXPECT_EQ(record(1), "[kvrun]=1");
    EXPECT_EQ(record(3), "[mainR]=1");
    EXPECT_EQ(form->munautorun->text(), QStringLiteral("取消便条开机启动"));
    EXPECT_EQ(form->Label2->text(), QStringLiteral("便条二定时提醒已开启"));
    EXPECT_EQ(watchedSlot(), 2);
}

// The record and the menu caption must describe what is really set, so a refused entry leaves both
// at off, although the box was ticked when OK was pressed.
TEST_F(Form4Test, ARefusedLogOnChangeKeepsRecordAndCaption)
{
    autostart.refuse = true;
    withSettings("00000", [&](Form4 &dialog) {
        dialog.Check1->setValue(1);
        dialog.Command2->click();
    });
    EXPECT_EQ(record(1), "[kvrun]=0");
    EXPECT_EQ(form->munautorun->text(), QStringLiteral("设定便条开机启动"));
    ASSERT_FALSE(boxes.shown.empty());
    EXPECT_TRUE(boxes.shown[0].text.startsWith(QStringLiteral("没能设为开机启动")));
}

// Switching the reminder off clears record 5 and the watch only. The times stay in the schedule,
// ready for the next time it is switched on.
TEST_F(Form4Test, UncheckedReminderDisarmsAndLeavesTheScheduleAlone)
{
    withSettings("00030", [&](Form4 &dialog) {
        dialog.Check3->setValue(0);
        dialog.Command2->click();
    });
    EXPECT_EQ(record(5), "[remin]=0");
    EXPECT_EQ(folder.readBytes("remin.ini"), kSchedule);
    EXPECT_EQ(watchedSlot(), 0);
}

// Digits, from the keypad too, Backspace and Delete edit the box. Any other key tried here is
// refused with a message and resets the box, the hour to 0 and the minute to 00.
TEST_F(Form4Test, OnlyDigitsAndEditingKeysReachTheTimeBoxes)
{
    withSettings("00020", [&](Form4 &dialog) {
        QTest::keyClick(dialog.Text4, Qt::Key_Backspace);
        QTest::keyClick(dialog.Text4, Qt::Key_7);
        EXPECT_EQ(dialog.Text4->text(), QStringLiteral("7"));
        dialog.Text4->setText(QStringLiteral("07"));
        dialog.Text4->setCursorPosition(0);
        QTest::keyClick(dialog.Text4, Qt::Key_Delete);
        QTest::keyClick(dialog.Text4, Qt::Key_4, Qt::KeypadModifier);
        EXPECT_EQ(dialog.Text4->text(), QStringLiteral("47"));
        dialog.Text3->clear();
        QTest::keyClick(dialog.Text3, Qt::Key_9, Qt::KeypadModifier);
        QTest::keyClick(dialog.Text3, Qt::Key_0, Qt::KeypadModifier);
        // The range is not checked while typing; 90 stands until OK is pressed.
        EXPECT_EQ(dialog.Text3->text(), QStringLiteral("90"));
        EXPECT_TRUE(boxes.shown.empty());
        // Puts a value in the minute box that the reset to 00 will visibly change.
        dialog.Text4->setText(QStringLiteral("7"));
        QTest::keyClick(dialog.Text3, Qt::Key_A);
        EXPECT_EQ(dialog.Text3->text(), QStringLiteral("0"));
        // Even an arrow key counts as refused, so moving the cursor this way loses the minute
        // typed so far.
        QTest::keyClick(dialog.Text4, Qt::Key_Left);
        EXPECT_EQ(dialog.Text4->text(), QStringLiteral("00"));
    });
    EXPECT_EQ(boxes.texts(), (std::vector<QString>{QStringLiteral("请输入数字"), QStringLiteral("请输入数字")}));
    EXPECT_EQ(boxes.shown[0].style, MsgBoxStyle::Ok);
}

// Changes several controls and cancels, once without and once with a reminder in record 5. The
// files are compared byte for byte, and what the watch does next depends on the stored record, not
// on the boxes.
TEST_F(Form4Test, CancelSavesNothingAndRearmsOnlyAnArmedReminder)
{
    withSettings("00000", [&](Form4 &dialog) {
        dialog.Check1->setValue(1);
        dialog.Check3->setValue(1);
        dialog.Option1->setValue(true);
        dialog.Command3->click();
    });
    EXPECT_EQ(watchedSlot(), 0);
    EXPECT_EQ(folder.readBytes("config.dat"), test::configRecords("00000"));
    withSettings("00020", [&](Form4 &dialog) {
        dialog.Text1->setText(QStringLiteral("1"));
        dialog.Check2->setValue(1);
        dialog.Check3->setValue(0);
        dialog.Command3->click();
    });
    EXPECT_EQ(folder.readBytes("config.dat"), test::configRecords("00020"));
    EXPECT_EQ(folder.readBytes("remin.ini"), kSchedule);
    EXPECT_TRUE(autostart.entries.empty());
    EXPECT_EQ(NotePositionFile(folder.path()).read(), (NotePosition{1000, 2000}));
    // Check3 was cleared in the dialog, but record 5 still holds 2, so the watch that stopped for
    // the dialog has to come back.
    EXPECT_EQ(watchedSlot(), 2);
}

// The button fills in the default margins without storing them; that would take an OK. The place
// in the file is therefore the one written before the start.
TEST_F(Form4Test, DefaultsFillOnlyTheMarginBoxes)
{
    withSettings("00000", [&](Form4 &dialog) {
        dialog.Command1->click();
        EXPECT_EQ(dialog.Text1->text(), QStringLiteral("7875"));
        EXPECT_EQ(dialog.Text2->text(), QStringLiteral("585"));
    });
    EXPECT_EQ(NotePositionFile(folder.path()).read(), (NotePosition{1000, 2000}));
}

// Starts with no reminder set, so the 3 found in record 5 at the end can only have come from the
// setup form.
TEST_F(Form4Test, AdvancedSettingsHandOverToTheReminderSetupForTheChosenNote)
{
    bool setupShownForNoteThree = false;
    withSettings("00000", [&](Form4 &dialog) {
        dialog.Check3->setValue(1);
        // Picking a note is what enables Command4; ticking Check3 alone leaves it disabled and the
        // click below would do nothing.
        dialog.Option3->setValue(true);
        // Queued before the click, so it runs from the event loop once the setup is up. It notes
        // the result in a flag checked at the end, so a step that never ran fails the test too.
        QTimer::singleShot(0, [&] {
            Form5 *setup = form->reminderForms().form5();
            // Note three's preview, and its yearly entry restored.
            setupShownForNoteThree = setup && setup->isVisible() &&
                                     setup->Label1->text().startsWith(QStringLiteral("便条三内容:")) &&
                                     setup->Option3->isChecked();
            if (setup)
                setup->Command2->click();
        });
        dialog.Command4->click();
    });
    EXPECT_TRUE(setupShownForNoteThree);
    EXPECT_EQ(record(5), "[remin]=3");
}

}  // namespace
}  // namespace kivora::manager
