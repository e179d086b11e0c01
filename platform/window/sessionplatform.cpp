/*
 * Decides from environment variables and arguments whether Qt is to run on X11 inside a Wayland
 * session, and which input method then goes with it. The choosing functions get the environment as
 * a function and only compute; apply feeds them the process's own variables and writes the results
 * back. The platform is chosen first, because the input method depends on it.
 */
#include "platform/window/sessionplatform.h"

#include <QByteArray>

#include <cstring>

namespace kivora {
namespace {

// Qt's own option: "-platform NAME", also spelled with two dashes.
bool platformArgumentGiven(int argc, const char *const *argv)
{
    // Stops one short of the end, since the option counts only with a name after it: "-platform"
    // as the last argument is not looked at.
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::strcmp(argv[i], "-platform") == 0 || std::strcmp(argv[i], "--platform") == 0)
            return true;
    }
    return false;
}

bool waylandSession(const SessionPlatform::Environment &environment)
{
    return !environment("WAYLAND_DISPLAY").empty() || environment("XDG_SESSION_TYPE") == "wayland";
}

std::string processEnvironment(const std::string &name) { return qgetenv(name.c_str()).toStdString(); }

}  // namespace

std::string SessionPlatform::choose(const Environment &environment, int argc, const char *const *argv)
{
    const bool userChose = !environment("QT_QPA_PLATFORM").empty() || platformArgumentGiven(argc, argv);
    const bool x11Offered = !environment("DISPLAY").empty();
    if (userChose || !x11Offered || !waylandSession(environment))
        return {};
    return "xcb";
}

std::string SessionPlatform::chooseInputMethod(const Environment &environment, const std::string &platform)
{
    if (platform != "xcb" || !environment("QT_IM_MODULE").empty())
        return {};
    const std::string modifiers = environment("XMODIFIERS");
    const std::string prefix = "@im=";
    if (modifiers.rfind(prefix, 0) != 0)
        return {};
    // "@im=fcitx5" leaves "fcitx5", which gives the module "fcitx"; a server not listed below
    // leaves the choice to Qt.
    const std::string server = modifiers.substr(prefix.size());
    if (server == "fcitx" || server == "fcitx5")
        return "fcitx";
    if (server == "ibus")
        return "ibus";
    return {};
}

void SessionPlatform::apply(int argc, const char *const *argv)
{
    const std::string platform = choose(processEnvironment, argc, argv);
    // Through the environment, so a note window the manager starts makes the same choice.
    if (!platform.empty())
        qputenv("QT_QPA_PLATFORM", QByteArray::fromStdString(platform));
    // Gets the platform just chosen, not the variable: where the user set "xcb" it is empty, and
    // the input method is left alone too.
    const std::string inputMethod = chooseInputMethod(processEnvironment, platform);
    if (!inputMethod.empty())
        qputenv("QT_IM_MODULE", QByteArray::fromStdString(inputMethod));
}

bool SessionPlatform::insideWaylandSession()
{
    return waylandSession(processEnvironment);
}

}  // namespace kivora
