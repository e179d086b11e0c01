#pragma once

#include "core/reminders/dueseconds.h"
#include "manager/laterings.h"
#include "manager/logonstart.h"
#include "manager/reminderservices.h"

#include <QPointer>
#include <QStringList>

#include <memory>
#include <optional>
#include <string>

namespace kivora::manager {

class Form4;
class Form5;

// Loads, shows and unloads the settings dialog and the reminder setup form for the main
// window. Every load makes a fresh form, so nothing of an earlier one survives.
class ReminderForms {
public:
    ReminderForms(const ReminderServices &services, const MainWindowControls &mainWindow);
    ~ReminderForms();

    const ReminderServices &services() const { return m_services; }
    const MainWindowControls &mainWindow() const { return m_mainWindow; }
    LogOnStart &logOnStart() { return m_logOnStart; }
    // Runs the note window from the program folder as a process of its own, on the
    // current note; false when it could not be started.
    bool startNoteWindow();
    // Runs the note window for a reminder, handing it the reminded note.
    bool startNoteWindowFor(int reminderSlot);
    // Tells in the main window's status line that the slot's reminder is armed.
    void reportArmed(int slot);
    // Posts the desktop notice of a ringing reminder: the note's first line under the
    // reminder's name, or under `title` when given. A notice that cannot be posted costs
    // the ring nothing else.
    void announceReminder(int slot, const QString &title = {});
    LateRings &lateRings() { return *m_lateRings; }
    // Tells the user that a reminder rang but its note could not be shown.
    void reportReminderNotShown(int slot);

    // The reminder setup form: loaded hidden it arms the reminder timer.
    Form5 *form5() const;
    void loadForm5();
    void unloadForm5();
    void showForm5Modal();
    // Which seconds the armed reminder has been checked for. It outlives the reminder
    // setup form, which the settings dialog unloads while it is open: when the same
    // reminder is armed again, the seconds the dialog was open for are checked at the
    // next tick, so a reminder due meanwhile rings once then. Another slot or entry
    // starts a fresh watch from `now`.
    DueSeconds &reminderWatch(int slot, const std::string &entry, const LocalDateTime &now);
    // The settings dialog, shown modally; null while it is not open.
    Form4 *form4() const;
    void showForm4Modal();

private:
    Form5 *createForm5();
    bool startNoteWindowWith(const QStringList &arguments);

    ReminderServices m_services;
    MainWindowControls m_mainWindow;
    LogOnStart m_logOnStart;
    QPointer<Form5> m_form5;
    QPointer<Form4> m_form4;
    struct Watch {
        int slot;
        DueSeconds seconds;
    };
    std::optional<Watch> m_watch;
    std::unique_ptr<LateRings> m_lateRings;
};

}  // namespace kivora::manager
