/*
 * Edits the repetition and time of one note's reminder. The slot is not a constructor argument: it
 * is read from ReminderForms, so it must be set there before the dialog loads.
 */
#pragma once
// Form5: the reminder setup dialog ("定时提醒设置"); its reminder timer is the watch
// `ReminderForms::watch`, which outlives it.

#include "core/reminders/reminderschedulefile.h"
#include "framework/form.h"

class QGroupBox;
class QLabel;
class QPushButton;

namespace kivora {

class DropDownList;
class OptionButton;

}  // namespace kivora

namespace kivora::manager {

class ReminderForms;

class Form5 : public Form {
    Q_OBJECT

public:
    explicit Form5(ReminderForms &forms);

    QLabel *Label1 = nullptr;
    QGroupBox *Frame1 = nullptr;
    QWidget *Picture1 = nullptr;
    // Daily, monthly, yearly and weekly, in that order.
    OptionButton *Option1 = nullptr;
    OptionButton *Option2 = nullptr;
    OptionButton *Option3 = nullptr;
    OptionButton *Option4 = nullptr;
    // Month, day, hour, minute and weekday, in that order; the day list changes length with the
    // month.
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

    void onOptionClick(int option);
    void onCombo1Click();
    void onCommand2Click();
    void onCommand1Click();

protected:
    void onLoad() override;

private:
    void createControls();
    DropDownList *addList(int left, int top, int width);
    void fillLists();
    void showPreview(int slot);
    void restore(const std::string &entry);
    std::string composeEntry() const;
    void setDayCount(int days);
    int slotUnderSetup() const;

    // Held by reference, so it must outlive the dialog.
    ReminderForms &m_forms;
    // The schedule as onLoad read it; confirming changes one slot in a copy.
    ReminderSchedule m_schedule;
};

}  // namespace kivora::manager
