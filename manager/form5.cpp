/*
 * Lets the user set the reminder of one note and hands the result to the shared schedule. On load
 * the lists are filled, the schedule is read and the note's stored entry is turned into an option
 * and list positions; the confirming button composes a new entry from those same controls. Lists
 * must be filled before an entry is restored, since restoring selects by position. Which note is
 * meant comes from state shared with the other reminder forms, and both buttons close the dialog
 * through the object that keeps it.
 */
#include "manager/form5.h"

#include "manager/screenreadernames.h"

#include "app/notenames.h"
#include "app/notetext.h"
#include "core/formats/notefile.h"
#include "core/formats/settingsrecordfile.h"
#include "core/reminders/reminderentry.h"
#include "core/time/clock.h"
#include "core/time/weekdaytext.h"
#include "framework/chinesefont.h"
#include "framework/describedlabel.h"
#include "framework/dropdownlist.h"
#include "framework/msgbox.h"
#include "framework/optionbutton.h"
#include "framework/textroom.h"
#include "framework/twips.h"
#include "manager/reminderforms.h"

#include <QGroupBox>
#include <QLabel>
#include <QPushButton>

namespace kivora::manager {
namespace {

constexpr int kPreviewCharacters = 20;

// The number lists show their items with a leading blank, so " 7" becomes "7" before it is read as
// a number.
std::string trimmed(const QString &text)
{
    return text.trimmed().toStdString();
}

}  // namespace

Form5::Form5(ReminderForms &forms)
    : Form(forms.owner(), Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      m_forms(forms)
{
    // Only the controls are built here; list contents and the stored entry wait for onLoad.
    createControls();
    nameForScreenReaders(*this);
}

DropDownList *Form5::addList(int left, int top, int width)
{
    auto *list = new DropDownList(this);
    Twips::place(list, left, top, width, 300);
    // Narrow lists: a slim arrow leaves room for two digits.
    list->setStyleSheet(QStringLiteral("QComboBox { padding: 0px 0px 0px 2px; } "
                                       "QComboBox::drop-down { width: 12px; }"));
    return list;
}

void Form5::createControls()
{
    // No control box: only the dialog's own buttons close it.
    refuseWindowSystemClose();
    setWindowTitle(QStringLiteral("定时提醒设置"));
    setFont(chineseFont(QStringLiteral("宋体"), 9));
    setFixedSize(Twips::toPixelsX(4275), Twips::toPixelsY(2100));
    move(Twips::toPixelsX(6225), Twips::toPixelsY(4575));

    Label1 = Twips::placed(new QLabel(this), 120, 120, 3975, 195);
    Label1->setWordWrap(true);  // a preview of wide characters takes two lines
    Frame1 = new QGroupBox(QStringLiteral("定时提醒模式"), this);
    Twips::place(Frame1, 120, 420, 1215, 1455);
    Picture1 = new QWidget(Frame1);
    Twips::place(Picture1, 60, 240, 1095, 1155);
    const QString captions[] = {QStringLiteral("每天"), QStringLiteral("每月"), QStringLiteral("每年"),
                                QStringLiteral("每星期")};
    // Addresses of the member pointers, so that the loop can create each button and store it in
    // its own member.
    OptionButton **options[] = {&Option1, &Option2, &Option3, &Option4};
    for (int i = 0; i < 4; ++i) {
        *options[i] = new OptionButton(captions[i], Picture1);
        // Rows are 300 twips apart: tops at 60, 360, 660 and 960. The last button is wider for its
        // longer caption.
        Twips::place(*options[i], 60, 60 + 300 * i, i == 3 ? 855 : 675, 195);
        // The number passed on is the position plus one: 1 daily, 2 monthly, 3 yearly, 4 weekly.
        // onOptionClick depends on this order.
        connect(*options[i], &OptionButton::clickEvent, this, [this, i] { onOptionClick(i + 1); });
    }
    Option1->setChecked(true);

    Combo1 = addList(1440, 660, 615);
    Label2 = Twips::placed(new QLabel(QStringLiteral("月"), this), 2040, 720, 195, 195);
    Combo2 = addList(2400, 660, 615);
    Label3 = Twips::placed(new QLabel(QStringLiteral("日"), this), 3000, 720, 195, 195);
    Combo5 = addList(3240, 660, 855);
    Combo3 = addList(1440, 1140, 615);
    Label4 = Twips::placed(new QLabel(QStringLiteral("时"), this), 2100, 1200, 195, 195);
    Combo4 = addList(2400, 1140, 615);
    Label5 = Twips::placed(new QLabel(QStringLiteral("分"), this), 3000, 1200, 195, 195);
    connect(Combo1, &DropDownList::clickEvent, this, &Form5::onCombo1Click);

    Command2 = new QPushButton(QStringLiteral("确定"), this);
    Twips::place(Command2, 2340, 1620, 795, 315);
    Command1 = new QPushButton(QStringLiteral("取消"), this);
    Twips::place(Command1, 3300, 1620, 795, 315);
    for (QPushButton *button : {Command1, Command2})
        button->setAutoDefault(false);  // Enter and Esc mean nothing to this dialog
    connect(Command2, &QPushButton::clicked, this, &Form5::onCommand2Click);
    connect(Command1, &QPushButton::clicked, this, &Form5::onCommand1Click);
}

int Form5::slotUnderSetup() const
{
    // May be something other than a note slot, so users of this value test it with isNoteSlot
    // before reading or writing an entry.
    return m_forms.state().label3();
}

void Form5::onLoad()
{
    fillLists();
    // The starting state suits a daily reminder, the option checked at creation, which needs no
    // month, day or weekday.
    Combo1->setEnabled(false);
    Combo2->setEnabled(false);
    Combo5->setEnabled(false);
    const int slot = slotUnderSetup();
    showPreview(slot);
    // Kept as the base for saving: onCommand2Click copies it and replaces one entry, so the other
    // notes keep what was read here.
    m_schedule = ReminderScheduleFile(m_forms.services().dataFolder).read();
    m_forms.armWatch();
    // Without a valid slot an empty entry is restored, so the controls go through the same path in
    // either case.
    restore(isNoteSlot(slot) ? m_schedule.entry(slot) : std::string());
    TextRoom::makeRoom(this);
}

// Hours and minutes start at 0, so their list position is the value itself. Months, days and
// weekdays start at 1, so their position is one less; restore and composeEntry count on both.
void Form5::fillLists()
{
    for (int month = 1; month <= 12; ++month)
        Combo1->addItem(QStringLiteral(" %1").arg(month));
    setDayCount(31);
    for (int hour = 0; hour <= 23; ++hour)
        Combo3->addItem(QStringLiteral(" %1").arg(hour));
    // Minutes are padded to two digits: 5 is shown as " 05".
    for (int minute = 0; minute <= 59; ++minute)
        Combo4->addItem(QStringLiteral(" %1").arg(minute, 2, 10, QLatin1Char('0')));
    for (int weekday = 1; weekday <= 7; ++weekday)
        Combo5->addItem(QString::fromStdString(weekdayText(weekday)));
    // Gives every list a selection, so composeEntry finds a text in each even if the user touches
    // nothing.
    for (DropDownList *list : {Combo1, Combo2, Combo3, Combo4, Combo5})
        list->setListIndex(0);
}

void Form5::showPreview(int slot)
{
    if (!isNoteSlot(slot))
        return;
    const Clock &clock = *m_forms.services().clock;
    const LoadedNote note = NoteFile(m_forms.services().dataFolder, clock).load(slot);
    const QString text = noteTextForEditor(note.record.noteText);
    // A text shorter than the limit is taken whole, and the dots follow in either case.
    setDescribedText(Label1, QStringLiteral("便条%1内容:").arg(noteNumeral(slot)) + text.left(kPreviewCharacters) +
                                 QStringLiteral("..."));
}

// A damaged entry comes back as a daily one, the repetition the dialog would then write.
void Form5::restore(const std::string &stored)
{
    // The time is read from the stored text, not from the repaired entry below, so it can survive
    // when the repetition is damaged.
    const auto time = reminderentry::timeOfDayOf(stored);
    const std::string entry = reminderentry::dueableRepetitionOf(stored);
    // With no readable time the lists stay on their first items, 0 hours and 00 minutes.
    const auto selectTime = [&] {
        if (!time)
            return;
        Combo3->setListIndex(time->hour);
        Combo4->setListIndex(time->minute);
    };
    // The clamp keeps the position inside a list of 31 days: day 0 gives position 0, day 45 gives
    // position 30.
    const auto dayIndex = [&] { return std::clamp(reminderentry::dayOf(entry), 1, 31) - 1; };
    switch (reminderentry::modeOf(entry)) {
    case ReminderMode::Daily:
        Option1->setValue(true);
        selectTime();
        break;
    case ReminderMode::Weekly:
        Option4->setValue(true);
        selectTime();
        // Weekday 3 is at position 2; composeEntry adds the one back.
        Combo5->setListIndex(std::clamp(reminderentry::weekdayOf(entry), 1, 7) - 1);
        break;
    case ReminderMode::Monthly:
        Option2->setValue(true);
        selectTime();
        Combo2->setListIndex(dayIndex());
        break;
    case ReminderMode::Yearly:
        Option3->setValue(true);
        selectTime();
        // The day goes before the month, while the list still has all 31 days from fillLists. A
        // month chosen first could already have shortened the list, leaving no item at the wanted
        // position.
        Combo2->setListIndex(dayIndex());
        Combo1->setListIndex(std::clamp(reminderentry::monthOf(entry), 1, 12) - 1);
        break;
    }
}

void Form5::onOptionClick(int option)
{
    // Only a yearly reminder needs a month; monthly and yearly ones need a day, and a weekly one
    // needs a weekday.
    Combo1->setEnabled(option == 3);
    Combo2->setEnabled(option == 2 || option == 3);
    Combo5->setEnabled(option == 4);
}

void Form5::onCombo1Click()
{
    setDayCount(reminderentry::daysOfMonth(reminderentry::leadingNumber(Combo1->currentText().toStdString())));
}

// The day list holds exactly the days of the chosen month; the chosen day stays unless
// the month is too short for it.
void Form5::setDayCount(int days)
{
    // Remembered before items are removed, because removing the selected item changes the current
    // position. It is -1 while nothing is selected, which the last line turns into 0.
    const int selected = Combo2->currentIndex();
    while (Combo2->count() > days)
        Combo2->removeItem(Combo2->count() - 1);
    // Adds only the missing days: going from 30 to 31 appends " 31" and leaves the rest alone.
    for (int day = Combo2->count() + 1; day <= days; ++day)
        Combo2->addItem(QStringLiteral(" %1").arg(day));
    // With day 31 selected (position 30) and 30 days left, the smaller of 30 and 29 selects day
    // 30. Day 12 stays at position 11.
    Combo2->setCurrentIndex(std::min(std::max(selected, 0), days - 1));
}

std::string Form5::composeEntry() const
{
    // Seconds are fixed at 0, as the dialog offers hours and minutes only.
    const TimeOfDay time{reminderentry::leadingNumber(trimmed(Combo3->currentText())),
                         reminderentry::leadingNumber(trimmed(Combo4->currentText())), 0};
    const int month = reminderentry::leadingNumber(trimmed(Combo1->currentText()));
    const int day = reminderentry::leadingNumber(trimmed(Combo2->currentText()));
    // Weekday items are names, not numbers, so the value comes from the position.
    const int weekday = Combo5->currentIndex() + 1;
    // Daily holds unless one of the other three options is set. Month, day and weekday are passed
    // along in every mode, even from disabled lists.
    ReminderMode mode = ReminderMode::Daily;
    if (Option2->value())
        mode = ReminderMode::Monthly;
    else if (Option3->value())
        mode = ReminderMode::Yearly;
    else if (Option4->value())
        mode = ReminderMode::Weekly;
    return reminderentry::compose(mode, month, day, weekday, time);
}

void Form5::onCommand2Click()
{
    const int slot = slotUnderSetup();
    if (isNoteSlot(slot)) {
        ReminderSchedule schedule = m_schedule;
        schedule.setEntry(slot, composeEntry());
        m_forms.scheduleAndArm(this, schedule, slot);
    } else {
        // With no valid slot nothing is written; the watch is still armed before the dialog
        // closes.
        m_forms.armWatch();
    }
    m_forms.unloadForm5();
}

void Form5::onCommand1Click()
{
    // Copied to a local first, because m_forms belongs to this form and must not be read once
    // unloadForm5 has let the form go. Cancelling then leads back to the settings dialog.
    ReminderForms &forms = m_forms;
    forms.unloadForm5();
    forms.showForm4Modal();
}

}  // namespace kivora::manager
