#pragma once

#include <QString>

namespace kivora {

// The name of the display a program shows its windows on (":1", "wayland-0"), so that a
// second start can tell whether the running program is on the user's screen at all.
class DisplayName {
public:
    // This process's display; empty where windows have no display name (Windows).
    static QString ofThisProcess();
    // Whether two names lead to one display server: ":1", ":1.0" and "unix:1" do.
    static bool sameServer(const QString &first, const QString &second);
    // Whether a program running on `running` is out of sight of a user at `here`: it named
    // a display, and one of another server. One that named none is taken to be here.
    static bool isElsewhere(const QString &running, const QString &here);
};

}  // namespace kivora
