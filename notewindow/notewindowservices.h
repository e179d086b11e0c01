#pragma once

#include "core/formats/noteslot.h"

#include <QPoint>
#include <QString>

#include <filesystem>
#include <functional>
#include <optional>

namespace kivora {

class Clock;
class ProcessStarter;
class SingleInstance;

}  // namespace kivora

namespace kivora::notewindow {

// What the note window takes from outside; tests hand in their own.
struct NoteWindowServices {
    // Where the programs and their companion files (help, read-me, doorbell) lie.
    std::filesystem::path programFolder;
    // Where the user's notes, settings, note place and reminder schedule lie.
    std::filesystem::path dataFolder;
    const Clock *clock = nullptr;
    ProcessStarter *processStarter = nullptr;
    SingleInstance *singleInstance = nullptr;
    // The pointer's position on the screen in pixels.
    std::function<QPoint()> pointerPosition;
    // The note handed over by the manager that started this window for a reminder.
    std::optional<NoteSlot> reminderNote;
    // The display this window shows on (":1"); empty where windows name none.
    QString display;
    // Set once the first window has told of files too large to be read: the windows a
    // save reloads do not tell again.
    bool damagedFilesTold = false;
};

}  // namespace kivora::notewindow
