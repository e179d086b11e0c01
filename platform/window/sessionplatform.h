#pragma once

#include <functional>
#include <string>

namespace kivora {

// The window system platform a program asks Qt for. Wayland lets no client place its own
// window, so the note window could not stand at its stored place there: where a Wayland
// session also offers X11 (XWayland) and the user chose no platform, both programs take X11.
class SessionPlatform {
public:
    // An environment variable's value by its name; empty when it is not set.
    using Environment = std::function<std::string(const std::string &name)>;

    // "xcb" when X11 is to be taken, empty to leave Qt its own choice.
    static std::string choose(const Environment &environment, int argc, const char *const *argv);
    // The Qt input method module for the chosen platform, empty to leave Qt its own choice.
    // On X11 Qt takes an input method only from QT_IM_MODULE, which Wayland desktops leave
    // unset (their own programs reach the input method through Wayland); what they set for
    // X11 programs is XMODIFIERS, so the X11 taken inside a Wayland session follows it.
    static std::string chooseInputMethod(const Environment &environment, const std::string &platform);
    // Chooses platform and input method for this process from its environment and arguments
    // (through the environment, so a program it starts chooses alike); call before the
    // QApplication is built.
    static void apply(int argc, const char *const *argv);
    // Whether this process runs in a Wayland session, on whichever platform.
    static bool insideWaylandSession();
};

}  // namespace kivora
