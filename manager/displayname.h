#pragma once

#include <QString>

namespace kivora::manager {

// The name of the display a program shows its windows on (":1", "wayland-0"), so that a
// second start can tell whether the running manager is on the user's screen at all.
class DisplayName {
public:
    // This process's display; empty where windows have no display name (Windows).
    static QString ofThisProcess();
    // Whether two names lead to one display server: ":1", ":1.0" and "unix:1" do.
    static bool sameServer(const QString &first, const QString &second);
};

}  // namespace kivora::manager
