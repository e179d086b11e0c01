#pragma once

#include "manager/mainwindowstate.h"
#include "manager/reminderservices.h"

#include <QString>

namespace kivora::manager {

inline const QString kSetNoteStartCaption = QStringLiteral("设定便条开机启动");
inline const QString kCancelNoteStartCaption = QStringLiteral("取消便条开机启动");

// Which programs start at log-on: the desktop's entries `Quillary2` (the note window) and
// `Mainkv2` (the manager), mirrored by records 1 and 3. A change the desktop refuses is
// told to the user and leaves the record and the menu caption as they were, so they
// always name the state really in force.
class LogOnStart {
public:
    LogOnStart(const ReminderServices &services, MainWindowState &state);

    // The state record 1 names at start, shown in the menu caption; a record that names
    // none leaves the caption as designed and the state "off".
    void takeNoteStartFromRecord();
    // The settings dialog's choices; true when the asked state is now in force.
    bool setNoteStart(bool on, QWidget *parent);
    bool setManagerStart(bool on, QWidget *parent);
    // The log-on menu item: registers or removes by record 1's last character, tells the
    // user, and writes record 1 from the remembered state. A refused change leaves the
    // record and the caption naming the entry as it still is. The remembered state is
    // always the one the caption names, whichever way it was last set, so a damaged
    // record 1 is written back as the entry really stands.
    void toggleNoteStart(QWidget *parent);

private:
    bool changeEntry(bool on, const char *name, const char *program, QWidget *parent);
    void writeRecord(int record, int digit, QWidget *parent);
    void nameNoteStart(int state);

    ReminderServices m_services;
    MainWindowState &m_state;
};

}  // namespace kivora::manager
