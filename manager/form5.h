#pragma once
// Form5: the reminder setup dialog ("定时提醒设置"), and, loaded hidden, the reminder timer.

#include "core/reminders/dueseconds.h"
#include "core/reminders/reminderschedulefile.h"
#include "framework/form.h"

#include <optional>

class QGroupBox;
class QLabel;
class QPushButton;

namespace kivora {

class DropDownList;
class FormTimer;
class OptionButton;

}  // namespace kivora

namespace kivora::manager {

class ReminderForms;

class Form5 : public Form {
    Q_OBJECT

public:
    explicit Form5(ReminderForms &forms);

    // The armed state, taken at load: record 5's slot and its schedule entry.
    int armedSlot() const { return m_armedSlot; }
    const std::string &armedEntry() const { return m_armedEntry; }

    QLabel *Label1 = nullptr;
    QGroupBox *Frame1 = nullptr;
    QWidget *Picture1 = nullptr;
    OptionButton *Option1 = nullptr;
    OptionButton *Option2 = nullptr;
    OptionButton *Option3 = nullptr;
    OptionButton *Option4 = nullptr;
    DropDownList *Combo1 = nullptr;
    DropDownList *Combo2 = nullptr;
    DropDownList *Combo3 = nullptr;
    DropDownList *Combo4 = nullptr;
    DropDownList *Combo5 = nullptr;
    QLabel *Label2 = nullptr;
    QLabel *Label3 = nullptr;
    QLabel *Label4 = nullptr;
    QLabel *Label5 = nullptr;
    QPushButton *Command1 = nullptr;
    QPushButton *Command2 = nullptr;
    FormTimer *Timer1 = nullptr;

    void onOptionClick(int option);
    void onCombo1Click();
    void onCommand2Click();
    void onCommand1Click();
    void onTimer1Timer();

protected:
    void onLoad() override;

private:
    void createControls();
    DropDownList *addList(int left, int top, int width);
    void fillLists();
    void showPreview(int slot);
    void arm();
    void restore(const std::string &entry);
    std::string composeEntry() const;
    void setDayCount(int days);
    int slotUnderSetup() const;
    void ring();

    ReminderForms &m_forms;
    ReminderSchedule m_schedule;
    int m_armedSlot = 0;
    std::string m_armedEntry;
    DueSeconds *m_due = nullptr;  // kept by `m_forms`, so it outlives this form
};

}  // namespace kivora::manager
