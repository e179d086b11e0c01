#pragma once

#include "core/reminders/reminderschedulefile.h"
#include "manager/laterings.h"
#include "manager/logonstart.h"
#include "manager/reminderservices.h"
#include "manager/reminderwatch.h"

#include <QPointer>
#include <QStringList>

#include <memory>


namespace kivora::manager {

class Form4;
class Form5;

// Loads, shows and unloads the settings dialog and the reminder setup form for the main
// window. Every load makes a fresh form, so nothing of an earlier one survives.
class ReminderForms {
public:
    ReminderForms(const ReminderServices &services, QWidget *owner, MainWindowState &state);
    ~ReminderForms();

    const ReminderServices &services() const { return m_services; }
    // The main window: the dialogs' parent.
    QWidget *owner() const { return m_owner; }
    MainWindowState &state() { return m_state; }
    LogOnStart &logOnStart() { return m_logOnStart; }
    // Runs the note window from the program folder as a process of its own, on the
    // current note; false when it could not be started.
    bool startNoteWindow();
    // The reminder setup form, while it is loaded.
    Form5 *form5() const;
    void loadForm5();
    void unloadForm5();
    void showForm5Modal();
    // The reminder timer of the reminder setup form. It outlives the form: it is stopped
    // while the settings dialog is open and armed again when a dialog closes.
    ReminderWatch &watch() { return m_watch; }
    // The watch follows record 5.
    void armWatch();
    // Writes `schedule`, which holds the slot's new entry, then record 5 with the slot,
    // telling the user of a write that failed, and arms the watch from what record 5
    // then says: a reminder still armed after a failed write rings on.
    void scheduleAndArm(QWidget *parent, const ReminderSchedule &schedule, int slot);
    // The settings dialog, shown modally; null while it is not open.
    Form4 *form4() const;
    void showForm4Modal();
    // The rings that come after their time: missed while no manager ran, or put off.
    LateRings &lateRings() { return *m_lateRings; }
    // Rings the slot's reminder: record 6, the doorbell, the notice (under `title` when
    // given), then the note window on the note.
    void ring(int slot, const QString &title = {});
    // Runs the note window for a reminder, handing it the reminded note.
    bool startNoteWindowFor(int reminderSlot);

private:
    // Tells in the main window's status line that the slot's reminder is armed.
    void reportArmed(int slot);
    // Posts the desktop notice of a ringing reminder: the note's first line under the
    // reminder's name, or under `title` when given. A notice that cannot be posted costs
    // the ring nothing else.
    void announceReminder(int slot, const QString &title);
    // Tells the user that a reminder rang but its note could not be shown.
    void reportReminderNotShown(int slot);
    Form5 *createForm5();
    bool startNoteWindowWith(const QStringList &arguments);

    ReminderServices m_services;
    QWidget *m_owner;
    MainWindowState &m_state;
    LogOnStart m_logOnStart;
    QPointer<Form5> m_form5;
    QPointer<Form4> m_form4;
    ReminderWatch m_watch;
    std::unique_ptr<LateRings> m_lateRings;
};

}  // namespace kivora::manager
