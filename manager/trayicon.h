#pragma once

#include <QObject>
#include <QString>

namespace kivora::manager {

// What the tray icon shows: its tip, and the balloon with its title, text and timeout.
struct TrayData {
    QString tip;
    QString infoTitle;
    QString info;
    int timeoutMs = 10000;
};

// The mouse messages of the tray icon as the main window decodes them.
enum TrayMouseMessage {
    kTrayMouseMove = 0x200,
    kTrayLeftButtonUp = 0x202,
    kTrayLeftDoubleClick = 0x203,
    kTrayRightButtonUp = 0x205,
    kTrayMiddleButtonUp = 0x208,
};

// The manager's icon in the desktop's notification area; tests hand in their own.
class TrayIcon : public QObject {
    Q_OBJECT

public:
    // Whether the desktop has a notification area at the moment.
    virtual bool hostAvailable() const = 0;
    virtual void add(const TrayData &data) = 0;
    // Shows the data's balloon again with its text.
    virtual void modify(const TrayData &data) = 0;
    virtual void remove() = 0;

Q_SIGNALS:
    // A mouse message of the icon (TrayMouseMessage).
    void callback(int mouseMessage);
};

}  // namespace kivora::manager
