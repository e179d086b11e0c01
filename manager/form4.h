#pragma once
// Form4: the settings dialog ("设置").

#include "core/reminders/reminderschedulefile.h"
#include "framework/form.h"

#include <optional>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace kivora {

class CheckBox;
class OptionButton;

}  // namespace kivora

namespace kivora::manager {

class ReminderForms;

class Form4 : public Form {
    Q_OBJECT

public:
    explicit Form4(ReminderForms &forms);

    QGroupBox *Frame1 = nullptr;
    QWidget *Picture1 = nullptr;
    CheckBox *Check1 = nullptr;
    CheckBox *Check2 = nullptr;
    CheckBox *Check3 = nullptr;
    QGroupBox *Frame2 = nullptr;
    QLabel *Label1 = nullptr;
    QLineEdit *Text1 = nullptr;
    QLabel *Label2 = nullptr;
    QLineEdit *Text2 = nullptr;
    QWidget *Picture3 = nullptr;
    QPushButton *Command1 = nullptr;
    QGroupBox *Frame3 = nullptr;
    QWidget *Picture2 = nullptr;
    OptionButton *Option1 = nullptr;
    OptionButton *Option2 = nullptr;
    OptionButton *Option3 = nullptr;
    QLabel *Label3 = nullptr;
    QLineEdit *Text3 = nullptr;
    QLabel *Label4 = nullptr;
    QLineEdit *Text4 = nullptr;
    QLabel *Label5 = nullptr;
    QWidget *Picture4 = nullptr;
    QPushButton *Command4 = nullptr;
    QPushButton *Command2 = nullptr;
    QPushButton *Command3 = nullptr;

    void onCheck3Click();
    void onOptionClick(int slot);
    // Key codes as the window system numbers them (48 to 57 the digits, 8 Backspace...).
    void onTextKeyDown(QLineEdit *box, int keyCode);
    void onCommand1Click();
    void onCommand2Click();
    void onCommand3Click();
    void onCommand4Click();

protected:
    void onLoad() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void createControls();
    void setReminderControlsEnabled(bool enabled);
    void showSlotTime(int slot);
    void setSlotUnderSetup(int slot);
    int reminderRecord() const;
    static std::string typedMargin(const QLineEdit *box);
    bool marginsAreNumbers();
    bool marginsAreNegative() const;
    bool marginsFitTheFile();
    void saveNotePosition();
    int chosenSlot() const;
    std::optional<std::string> typedTimeField() const;
    bool reminderTimeIsValid();
    void saveReminder();

    ReminderForms &m_forms;
    ReminderSchedule m_loaded;
};

// A margin as the settings dialog accepts it: a whole decimal number, blanks around it
// allowed; nothing when the text is empty or is not a number.
std::optional<double> marginValue(const std::string &text);
// The key code of a key press as the window system numbers keys (digits 48 to 57, the
// keypad's digits 96 to 105, Delete 46, Backspace 8); 0 for keys without one here.
int windowsKeyCode(int qtKey, bool keypad);

}  // namespace kivora::manager
