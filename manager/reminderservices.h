#pragma once

#include <filesystem>

class QAction;
class QLabel;
class QWidget;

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

// The main window's controls that the dialogs read and write: the status line, the hidden
// label carrying the note under reminder setup, and the log-on menu item.
struct MainWindowControls {
    QWidget *owner = nullptr;
    QLabel *Label2 = nullptr;
    QLabel *Label3 = nullptr;
    QAction *munautorun = nullptr;
};

}  // namespace kivora::manager
