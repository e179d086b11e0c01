#pragma once

#include <QPoint>

#include <filesystem>
#include <functional>

namespace kivora {

class Clock;
class ProcessStarter;
class SingleInstance;

// What the note window takes from outside; tests hand in their own.
struct NoteWindowServices {
    std::filesystem::path programFolder;
    const Clock *clock = nullptr;
    ProcessStarter *processStarter = nullptr;
    SingleInstance *singleInstance = nullptr;
    // The pointer's position on the screen in pixels.
    std::function<QPoint()> pointerPosition;
};

}  // namespace kivora
