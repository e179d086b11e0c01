#pragma once

#include <filesystem>

namespace kivora {

class Autostart;
class Clock;
class DesktopNotifier;
class ProcessStarter;
class SoundPlayer;

}  // namespace kivora

namespace kivora::manager {

// What the settings and reminder dialogs take from outside; tests hand in their own.
struct ReminderServices {
    // Where the programs and their companion files (help, read-me, doorbell) lie.
    std::filesystem::path programFolder;
    // Where the user's notes, settings, note place and reminder schedule lie.
    std::filesystem::path dataFolder;
    const Clock *clock = nullptr;
    ProcessStarter *processStarter = nullptr;
    SoundPlayer *sound = nullptr;
    Autostart *autostart = nullptr;
    DesktopNotifier *notifier = nullptr;
};

}  // namespace kivora::manager
