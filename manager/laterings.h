#pragma once

#include "core/reminders/missedreminders.h"

#include <QString>
#include <QTimer>

#include <string>
#include <utility>
#include <vector>

namespace kivora::manager {

class ReminderForms;

// The rings that come after their time: a reminder missed while no manager ran, rung
// once at the watch's start, and a ring put off from its notice by ten minutes, kept in
// memory only. Both ring as the watch does: doorbell, notice, note window.
class LateRings {
public:
    explicit LateRings(ReminderForms &forms);
    ~LateRings();

    // At the start of the armed reminder's watch: rings, while the manager starts, what it
    // missed since the last run.
    void watchStarts(int slot, const std::string &entry);
    // The manager's start is over: a reminder armed from now on is newly set, owed nothing.
    void startIsOver() { m_starting = false; }
    // Each tick of the watch.
    void watchPasses();
    // A ring of the watch; rings put off ring again.
    void rang();
    // The notice's buttons: show the note, or ring it again ten minutes on.
    void actionChosen(int slot, const std::string &key);

    static constexpr const char *kShowNote = "show-note";
    static constexpr const char *kRingLater = "ring-later";

private:
    void ring(int slot, const QString &title);
    void ringPutOff();

    ReminderForms &m_forms;
    MissedReminders m_missed;
    bool m_starting = true;
    bool m_watched = false;
    std::vector<std::pair<int, long long>> m_putOff;  // note, wall second it rings
    QTimer m_putOffTimer;
};

}  // namespace kivora::manager
