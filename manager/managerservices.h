#pragma once

#include "manager/reminderservices.h"

#include <QColor>
#include <QFont>

#include <functional>
#include <optional>

class QMenu;
class QPoint;

namespace kivora {

class CdTray;

}  // namespace kivora

namespace kivora::manager {

class TrayIcon;

// What the manager's main window takes from outside; tests hand in their own.
struct ManagerServices {
    ReminderServices reminders;
    TrayIcon *trayIcon = nullptr;
    CdTray *cdTray = nullptr;
    // How long the splash stays up, in seconds (strictly more is waited).
    float splashSeconds = 3.0f;
    // The colour and font dialogs; nothing when the user cancelled.
    std::function<std::optional<QColor>(QWidget *parent, const QColor &preset)> chooseColour;
    std::function<std::optional<QFont>(QWidget *parent)> chooseFont;
    // Pops a menu up at a place on the screen and returns once it is closed.
    std::function<void(QMenu *menu, const QPoint &place)> popUpMenu;
};

// The dialogs and the pop-up of Qt, for the real program.
void useQtDialogs(ManagerServices &services);

}  // namespace kivora::manager
