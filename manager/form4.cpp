/*
 * Edits autostart, the note margins and the reminder's slot and time in one dialog. Loading fills
 * the controls from the settings records, the schedule file and the position file. Confirming
 * checks every box before anything is written, then applies autostart, position and reminder in
 * turn and unloads. The checks must come first, because the saving methods dereference values that
 * only the checks prove present. The chosen slot also goes into the state shared through
 * ReminderForms, where Form5 finds it after this dialog has gone.
 */
#include "manager/form4.h"

#include "manager/screenreadernames.h"

#include "app/notenames.h"
#include "core/formats/notepositionfile.h"
#include "core/formats/settingsrecordfile.h"
#include "core/reminders/reminderentry.h"
#include "core/text/decimaltext.h"
#include "framework/checkbox.h"
#include "framework/chinesefont.h"
#include "framework/msgbox.h"
#include "framework/optionbutton.h"
#include "framework/textroom.h"
#include "framework/twips.h"
#include "manager/form5.h"
#include "manager/reminderforms.h"

#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <charconv>
#include <cmath>

namespace kivora::manager {
namespace {


constexpr int kKeyBackspace = 8;
constexpr int kKeyDelete = 46;
constexpr int kKeyComposition = 229;

// Works on key codes, not characters: 48 to 57 is the main digit row, 96 to 105 the keypad.
// Arrows, Home, End and Enter are refused like letters.
bool isAcceptedKey(int keyCode)
{
    return (keyCode >= 48 && keyCode <= 57) || (keyCode >= 96 && keyCode <= 105) || keyCode == kKeyDelete ||
           keyCode == kKeyBackspace || keyCode == kKeyComposition;
}

// The slot time's hour and minute without leading zeros (8:05:00 gives 8 and 5).
std::pair<QString, QString> hourAndMinute(const std::string &entry)
{
    const auto time = reminderentry::timeOfDayOf(entry);
    // An entry without a readable time gives 0 and 0, so the boxes never keep the time of the slot
    // shown before.
    if (!time)
        return {QStringLiteral("0"), QStringLiteral("0")};
    return {QString::number(time->hour), QString::number(time->minute)};
}

// A stored margin in the digits it was saved as: 1234567, never 1.23457e+06.
QString marginText(float value)
{
    // The sign is split off and put back by hand: -12.5 becomes "-" plus the text of 12.5.
    // Negative zero is not below 0, so it gets no minus.
    return QString::fromStdString((value < 0 ? "-" : "") + shortestDecimalText(std::fabs(value)));
}

}  // namespace

// Strips spaces, then demands that the parser use up all that remains. " 120 " gives 120 and
// "-12.5" gives -12.5, while "12a" stops at the letter and gives nothing. The parser ignores the
// locale, so the decimal separator is a point everywhere.
std::optional<double> marginValue(const std::string &text)
{
    const size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos)
        return std::nullopt;
    const size_t last = text.find_last_not_of(' ');
    const char *begin = text.data() + first;
    const char *end = text.data() + last + 1;
    double value = 0;
    const auto [stop, error] = std::from_chars(begin, end, value, std::chars_format::fixed);
    // The fixed format stops "1e3" at the e, so exponents fail the stop test. "inf" and "nan" do
    // parse, which is why the value must also be finite.
    if (error != std::errc() || stop != end || !std::isfinite(value))
        return std::nullopt;
    return value;
}

// Qt's codes for digits and capital letters equal their character codes, so they pass through
// unchanged; the keypad's 5 becomes 96 + 5 = 101. A key not listed gives 255, which isAcceptedKey
// refuses, while 0 is kept for the Tab keys, which eventFilter lets through.
int windowsKeyCode(int qtKey, bool keypad)
{
    if (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9)
        return keypad ? 96 + (qtKey - Qt::Key_0) : qtKey;
    if (qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z)
        return qtKey;
    switch (qtKey) {
    case Qt::Key_Backspace: return kKeyBackspace;
    case Qt::Key_Delete: return kKeyDelete;
    case Qt::Key_Return:
    case Qt::Key_Enter: return 13;
    case Qt::Key_Shift: return 16;
    case Qt::Key_Control: return 17;
    case Qt::Key_Escape: return 27;
    case Qt::Key_Space: return 32;
    case Qt::Key_End: return 35;
    case Qt::Key_Home: return 36;
    case Qt::Key_Left: return 37;
    case Qt::Key_Up: return 38;
    case Qt::Key_Right: return 39;
    case Qt::Key_Down: return 40;
    case Qt::Key_Tab:
    case Qt::Key_Backtab: return 0;  // moves the focus; never reaches the box
    default: return 255;             // some other key
    }
}

Form4::Form4(ReminderForms &forms)
    : Form(forms.owner(), Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      m_forms(forms)
{
    createControls();
    // Runs after createControls, when the child controls exist.
    nameForScreenReaders(*this);
}

// Only builds and wires the controls; stored values arrive in onLoad. Positions are in twips and
// count from the parent's corner, and the Qt parent owns each control.
void Form4::createControls()
{
    // No control box: only the dialog's own buttons close it.
    refuseWindowSystemClose();
    setWindowTitle(QStringLiteral("设置"));
    setFont(chineseFont(QStringLiteral("宋体"), 9));
    setFixedSize(Twips::toPixelsX(3225), Twips::toPixelsY(4320));
    move(Twips::toPixelsX(6600), Twips::toPixelsY(3435));

    Frame1 = Twips::placed(new QGroupBox(QStringLiteral("启动"), this), 180, 120, 2895, 1095);
    Picture1 = Twips::placed(new QWidget(Frame1), 180, 240, 2415, 795);
    Check1 = new CheckBox(QStringLiteral("便条开机启动"), Picture1);
    Twips::place(Check1, 0, 0, 1575, 195);
    Check2 = new CheckBox(QStringLiteral("主程序开机启动"), Picture1);
    Twips::place(Check2, 0, 240, 1575, 255);
    Check3 = new CheckBox(QStringLiteral("定时提醒"), Picture1);
    Twips::place(Check3, 0, 540, 1275, 195);
    connect(Check3, &CheckBox::clickEvent, this, &Form4::onCheck3Click);

    Frame2 = Twips::placed(new QGroupBox(QStringLiteral("便条位置"), this), 180, 1320, 2895, 1035);
    Label1 = Twips::placed(new QLabel(QStringLiteral("左边距:"), Frame2), 120, 300, 675, 255);
    Text1 = Twips::placed(new QLineEdit(Frame2), 840, 240, 795, 270);
    Label2 = Twips::placed(new QLabel(QStringLiteral("上边距:"), Frame2), 120, 660, 675, 195);
    Text2 = Twips::placed(new QLineEdit(Frame2), 840, 600, 795, 270);
    // A child of the dialog, not of Frame2, though it lies over that frame: its coordinates count
    // from the dialog's corner, and it must be created after Frame2 to be stacked above it.
    Picture3 = Twips::placed(new QWidget(this), 2160, 1920, 795, 375);
    Command1 = new QPushButton(QStringLiteral("默认值"), Picture3);
    Twips::place(Command1, 0, 0, 795, 315);

    Frame3 = Twips::placed(new QGroupBox(QStringLiteral("定时提醒"), this), 180, 2460, 2895, 1335);
    Picture2 = Twips::placed(new QWidget(Frame3), 120, 240, 2715, 315);
    // Pointers to the members let the loop fill them. Index 0 to 2 becomes slot 1 to 3, and the
    // lambda copies i because the loop variable is gone by the time of a click.
    OptionButton **options[] = {&Option1, &Option2, &Option3};
    for (int i = 0; i < 3; ++i) {
        *options[i] = new OptionButton(QStringLiteral("便条") + noteNumeral(i + 1), Picture2);
        Twips::place(*options[i], 900 * i, 0, 855, 255);
        connect(*options[i], &OptionButton::clickEvent, this, [this, i] { onOptionClick(i + 1); });
    }
    Label3 = Twips::placed(new QLabel(QStringLiteral("时间"), Frame3), 180, 600, 495, 195);
    Text3 = Twips::placed(new QLineEdit(Frame3), 720, 600, 675, 225);
    Label4 = Twips::placed(new QLabel(QStringLiteral("时"), Frame3), 1440, 600, 195, 195);
    Text4 = Twips::placed(new QLineEdit(Frame3), 1680, 600, 675, 225);
    Label5 = Twips::placed(new QLabel(QStringLiteral("分"), Frame3), 2400, 600, 195, 195);
    for (QLineEdit *box : {Text3, Text4}) {
        box->setMaxLength(2);
        // The filter sees a key press before the box does, so a refused key can be swallowed.
        box->installEventFilter(this);
    }
    Picture4 = Twips::placed(new QWidget(Frame3), 120, 900, 1215, 315);
    Command4 = new QPushButton(QStringLiteral("高级设置..."), Picture4);
    Twips::place(Command4, 0, 0, 1155, 315);

    Command2 = new QPushButton(QStringLiteral("确定"), this);
    Twips::place(Command2, 1200, 3900, 915, 315);
    Command3 = new QPushButton(QStringLiteral("取消"), this);
    Twips::place(Command3, 2220, 3900, 915, 315);

    for (QPushButton *button : {Command1, Command2, Command3, Command4})
        button->setAutoDefault(false);  // Enter and Esc mean nothing to this dialog
    connect(Command1, &QPushButton::clicked, this, &Form4::onCommand1Click);
    connect(Command2, &QPushButton::clicked, this, &Form4::onCommand2Click);
    connect(Command3, &QPushButton::clicked, this, &Form4::onCommand3Click);
    connect(Command4, &QPushButton::clicked, this, &Form4::onCommand4Click);
    TextRoom::makeRoom(this);
}

// Reads the file on each call, so the answer is what is stored now, not what the dialog shows. 0
// means the reminder is off; otherwise it is the slot to ring for.
int Form4::reminderRecord() const
{
    return SettingsRecordFile(m_forms.services().dataFolder).numericValue(SettingsRecord::ReminderNote);
}

void Form4::onLoad()
{
    const SettingsRecordFile records(m_forms.services().dataFolder);
    // A record other than 0 or 1 leaves the box as it was built.
    const auto applyRecord = [&](CheckBox *box, SettingsRecord record) {
        const int value = records.numericValue(record);
        if (value == 0 || value == 1)
            box->setValue(value);
    };
    applyRecord(Check1, SettingsRecord::NoteAutostart);
    applyRecord(Check2, SettingsRecord::ManagerAutostart);
    const int armed = records.numericValue(SettingsRecord::ReminderNote);
    // A snapshot for display: showSlotTime takes times from it while the dialog is up.
    // saveReminder reads the file again instead.
    m_loaded = ReminderScheduleFile(m_forms.services().dataFolder).read();
    if (armed != 0) {
        Check3->setValue(1);
        setReminderControlsEnabled(true);
        // A nonzero record that names no slot still ticks Check3 but chooses no note here.
        if (isNoteSlot(armed)) {
            OptionButton *options[] = {Option1, Option2, Option3};
            options[armed - 1]->setValue(true);
            showSlotTime(armed);
            Command4->setEnabled(true);
            setSlotUnderSetup(armed);
        }
    } else {
        Check3->setValue(0);
        setReminderControlsEnabled(false);
        // Set on the button itself, not just through Frame3: enabling the frame again would
        // otherwise bring the button back with no note chosen.
        Command4->setEnabled(false);
    }
    const NotePosition position = NotePositionFile(m_forms.services().dataFolder).read();
    Text1->setText(marginText(position.left));
    Text2->setText(marginText(position.top));
}

// Command4 is left out on purpose of this list's job: it depends on a chosen note as well as on
// Check3, so the callers set it themselves.
void Form4::setReminderControlsEnabled(bool enabled)
{
    for (QWidget *control : std::initializer_list<QWidget *>{Frame3, Option1, Option2, Option3, Text3, Text4})
        control->setEnabled(enabled);
}

// Overwrites both boxes from the snapshot, so digits typed for one note are lost on switching to
// another.
void Form4::showSlotTime(int slot)
{
    const auto [hour, minute] = hourAndMinute(m_loaded.entry(slot));
    Text3->setText(hour);
    Text4->setText(minute);
}

// Kept outside the dialog because Form5 reads the number back through label3() after this form has
// unloaded.
void Form4::setSlotUnderSetup(int slot)
{
    m_forms.state().setLabel3(slot);
}

void Form4::onCheck3Click()
{
    if (Check3->value() == 0) {
        setReminderControlsEnabled(false);
        Command4->setEnabled(false);
        return;
    }
    // The button keeps its own state: it comes back when a note is chosen.
    setReminderControlsEnabled(true);
    // Ticking the box again returns to the note armed in the stored record, not to one clicked
    // since the dialog opened.
    const int armed = reminderRecord();
    if (isNoteSlot(armed)) {
        OptionButton *options[] = {Option1, Option2, Option3};
        options[armed - 1]->setValue(true);
        showSlotTime(armed);
    }
}

void Form4::onOptionClick(int slot)
{
    showSlotTime(slot);
    Command4->setEnabled(true);
    setSlotUnderSetup(slot);
}

bool Form4::eventFilter(QObject *watched, QEvent *event)
{
    if ((watched == Text3 || watched == Text4) && event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        const int code = windowsKeyCode(key->key(), key->modifiers().testFlag(Qt::KeypadModifier));
        // Code 0 goes on to the base class so that Tab can move the focus. Text pasted with the
        // mouse is not a key press and bypasses this test, so the time is checked again on
        // confirming.
        if (code != 0 && !isAcceptedKey(code)) {
            onTextKeyDown(static_cast<QLineEdit *>(watched), code);
            return true;  // the box keeps the text set after the message
        }
    }
    return Form::eventFilter(watched, event);
}

void Form4::onTextKeyDown(QLineEdit *box, int keyCode)
{
    if (isAcceptedKey(keyCode))
        return;
    MsgBox::show(this, QStringLiteral("请输入数字"), MsgBoxStyle::Ok);
    // The whole content is replaced, not just the refused key: hours fall back to 0 and minutes to
    // 00.
    box->setText(box == Text3 ? QStringLiteral("0") : QStringLiteral("00"));
}

// Fills the boxes only; the position file is untouched until the dialog is confirmed.
void Form4::onCommand1Click()
{
    Text1->setText(QStringLiteral("7875"));
    Text2->setText(QStringLiteral("585"));
}

// The margin checks and the save all read the boxes through this method, so they judge and store
// the same text. It removes tabs as well as spaces, which marginValue alone would not.
std::string Form4::typedMargin(const QLineEdit *box)
{
    return box->text().trimmed().toStdString();
}

// Must pass before marginsAreNegative or saveNotePosition is called, since both rely on the two
// margins being present.
bool Form4::marginsAreNumbers()
{
    if (marginValue(typedMargin(Text1)) && marginValue(typedMargin(Text2)))
        return true;
    MsgBox::show(this, QStringLiteral("左边距和上边距必须是数字"), MsgBoxStyle::OkWarning, QStringLiteral("注意"));
    return false;
}

// Precondition: both boxes hold numbers. Dereferencing an empty optional here would be undefined
// behaviour.
bool Form4::marginsAreNegative() const
{
    return *marginValue(typedMargin(Text1)) < 0 || *marginValue(typedMargin(Text2)) < 0;
}

// pset.dat holds single-precision numbers; a margin beyond them would read back as
// nothing and cost the other margin too. A negative one is replaced by the defaults.
bool Form4::marginsFitTheFile()
{
    if (marginsAreNegative() || (positionValue(typedMargin(Text1)) && positionValue(typedMargin(Text2))))
        return true;
    MsgBox::show(this, QStringLiteral("左边距或上边距超出范围"), MsgBoxStyle::OkWarning, QStringLiteral("注意"));
    return false;
}

// Needs marginsAreNumbers and marginsFitTheFile to have passed. One negative margin discards both:
// left -5 with top 585 writes the reset position. Otherwise the top goes in as typed text and the
// left as a number.
void Form4::saveNotePosition()
{
    const NotePositionFile file(m_forms.services().dataFolder);
    const WriteResult result = marginsAreNegative()
                                   ? file.write(NotePosition::reset())
                                   : file.writeTypedTop(typedMargin(Text2), *positionValue(typedMargin(Text1)));
    // A failed write is reported but does not stop the caller, so the reminder is still saved.
    if (!result)
        MsgBox::warnWriteFailure(this, QStringLiteral("便条位置没有保存。"), result);
}

// Gives 0 when no note is chosen, which saveReminder treats like a reminder switched off.
int Form4::chosenSlot() const
{
    return Option1->value() ? 1 : Option2->value() ? 2 : Option3->value() ? 3 : 0;
}

std::optional<std::string> Form4::typedTimeField() const
{
    return reminderentry::timeFieldFrom(Text3->text().toStdString(), Text4->text().toStdString());
}

bool Form4::reminderTimeIsValid()
{
    // With the reminder off or no note chosen, the time is not going to be saved, so bad digits in
    // the boxes do not block the other settings. In the remaining case this test guarantees the
    // value saveReminder dereferences.
    if (Check3->value() == 0 || chosenSlot() == 0 || typedTimeField())
        return true;
    MsgBox::show(this, QStringLiteral("时间格式错误"), MsgBoxStyle::Ok);
    return false;
}

void Form4::saveReminder()
{
    const std::filesystem::path &folder = m_forms.services().dataFolder;
    // Read afresh, so the other slots' entries are carried over as they stand in the file now.
    const ReminderSchedule schedule = ReminderScheduleFile(folder).read();
    if (Check3->value() == 0) {
        if (const WriteResult off = SettingsRecordFile(folder).write(SettingsRecord::ReminderNote, 0); !off)
            MsgBox::warnWriteFailure(this, QStringLiteral("没能关闭定时提醒。"), off);
    }
    const int slot = Check3->value() == 0 ? 0 : chosenSlot();
    if (slot == 0) {
        // The watch follows record 5, so a reminder still armed after a failed write rings on.
        m_forms.armWatch();
        return;
    }
    // Stored as the due test reads it: "8:05:00", never "08:05:00" or " 9:05:00".
    const std::string time = *typedTimeField();
    // Shows the stored form: in "8:05:00" the first colon is at 1, so the hour is "8" and the two
    // characters from 2 are "05".
    Text3->setText(QString::fromStdString(time.substr(0, time.find(':'))));
    Text4->setText(QString::fromStdString(time.substr(time.find(':') + 1, 2)));
    ReminderSchedule changed = schedule;
    // Only the time changes. The repetition part of the slot's entry is kept in front of it, so a
    // reminder set up in Form5 does not turn into another kind here.
    changed.setEntry(slot, reminderentry::dueableRepetitionOf(schedule.entry(slot)) + time);
    m_forms.scheduleAndArm(this, changed, slot);
}

void Form4::onCommand2Click()
{
    // The tests stop at the first failure, so the user sees one message at a time.
    if (!marginsAreNumbers() || !marginsFitTheFile() || !reminderTimeIsValid())
        return;  // nothing is applied; the user can mend the boxes
    LogOnStart &logOnStart = m_forms.logOnStart();
    logOnStart.setNoteStart(Check1->value() == 1, this);
    logOnStart.setManagerStart(Check2->value() == 1, this);
    saveNotePosition();
    saveReminder();
    unload();
}

// Stores nothing from the boxes, but still arms the watch before closing.
void Form4::onCommand3Click()
{
    m_forms.armWatch();
    unload();
}

void Form4::onCommand4Click()
{
    // Taken before unload, which may end this object's life; after that call no member may be
    // touched. Unsaved edits are dropped, and only the slot number reaches Form5.
    ReminderForms &forms = m_forms;
    unload();
    forms.showForm5Modal();
}

}  // namespace kivora::manager
