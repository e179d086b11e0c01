#pragma once

#include "core/formats/noteslot.h"

#include <QPoint>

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
    std::filesystem::path programFolder;
    const Clock *clock = nullptr;
    ProcessStarter *processStarter = nullptr;
    SingleInstance *singleInstance = nullptr;
    // The pointer's position on the screen in pixels.
    std::function<QPoint()> pointerPosition;
    // The note handed over by the manager that started this window for a reminder.
    std::optional<NoteSlot> reminderNote;
};

}  // namespace kivora::notewindow
