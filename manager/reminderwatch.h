#pragma once

#include "core/reminders/dueseconds.h"

#include <QObject>

#include <filesystem>
#include <optional>
#include <string>

namespace kivora {

class Clock;
class FormTimer;

}  // namespace kivora

namespace kivora::manager {

// The reminder timer of the reminder setup form: while armed it applies the due test to
// the armed note's entry as each second of the clock begins, and says when it is due.
class ReminderWatch : public QObject {
    Q_OBJECT

public:
    ReminderWatch(std::filesystem::path dataFolder, const Clock &clock);

    // Arms the reminder record 5 names, with its entry in remin.ini; record 5 at 0 leaves
    // the watch stopped. The same reminder armed again checks the seconds since it was
    // last checked at the next tick, so a reminder due while the watch was stopped (the
    // settings dialog open, the machine asleep) rings once then. Another slot or entry
    // starts a fresh watch from now.
    void arm();
    // Stops the ticks; the checked seconds are kept for the next `arm`.
    void stop();
    // A reminder switched off is not owed the seconds it was stopped for.
    void forget();

    int armedSlot() const { return m_armedSlot; }
    const std::string &armedEntry() const { return m_armedEntry; }

    FormTimer *Timer1 = nullptr;

    void onTimer1Timer();

Q_SIGNALS:
    // The watch was armed for the slot's reminder.
    void started(int slot);
    // A second of the clock began while armed.
    void ticked();
    void due(int slot);

private:
    std::filesystem::path m_dataFolder;
    const Clock &m_clock;
    int m_armedSlot = 0;
    std::string m_armedEntry;
    struct Checked {
        int slot;
        DueSeconds seconds;
    };
    std::optional<Checked> m_checked;
};

}  // namespace kivora::manager
