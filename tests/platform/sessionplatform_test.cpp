/*
 * Two tables drive the two functions of SessionPlatform: one picks a Qt platform from the
 * session's variables and arguments, the other an input method module from the variables and a
 * platform. Each row brings its own variables in a map, handed over as a lookup function, so the
 * test process's real environment is left alone. The rows share no state and can run in any order.
 */
#include "platform/window/sessionplatform.h"

#include <gtest/gtest.h>

#include <map>
#include <ostream>
#include <string>
#include <vector>

namespace kivora {
namespace {

struct SessionCase {
    const char *name;
    std::map<std::string, std::string> environment;
    std::vector<const char *> arguments;  // after the program's own name
    std::string platform;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// SessionCase. Failures then show the row's name, not its raw bytes.
void PrintTo(const SessionCase &session, std::ostream *out) { *out << session.name; }

// "xcb" is expected when three things meet: a sign of Wayland (WAYLAND_DISPLAY, or
// XDG_SESSION_TYPE set to wayland), a DISPLAY that is not empty, and no platform named by variable
// or argument. "-platformtheme" must not pass for "-platform", nor a bare "platform" without its
// dash.
const SessionCase sessionCases[] = {
    {"X11Session", {{"DISPLAY", ":0"}, {"XDG_SESSION_TYPE", "x11"}}, {}, ""},
    {"WaylandWithXWayland", {{"WAYLAND_DISPLAY", "wayland-0"}, {"DISPLAY", ":0"}}, {}, "xcb"},
    {"WaylandSessionTypeWithXWayland", {{"XDG_SESSION_TYPE", "wayland"}, {"DISPLAY", ":1"}}, {}, "xcb"},
    {"WaylandWithoutXWayland", {{"WAYLAND_DISPLAY", "wayland-0"}, {"XDG_SESSION_TYPE", "wayland"}}, {}, ""},
    {"WaylandWithEmptyDisplay", {{"WAYLAND_DISPLAY", "wayland-0"}, {"DISPLAY", ""}}, {}, ""},
    {"NoWindowSystem", {}, {}, ""},
    {"UserChoseWaylandByEnvironment",
     {{"WAYLAND_DISPLAY", "wayland-0"}, {"DISPLAY", ":0"}, {"QT_QPA_PLATFORM", "wayland"}}, {}, ""},
    {"EmptyPlatformVariableIsNoChoice",
     {{"WAYLAND_DISPLAY", "wayland-0"}, {"DISPLAY", ":0"}, {"QT_QPA_PLATFORM", ""}}, {}, "xcb"},
    {"UserChoseWaylandByArgument", {{"WAYLAND_DISPLAY", "wayland-0"}, {"DISPLAY", ":0"}}, {"-platform", "wayland"}, ""},
    {"UserChoseByDoubleDashArgument", {{"WAYLAND_DISPLAY", "wayland-0"}, {"DISPLAY", ":0"}}, {"--platform", "wayland"}, ""},
    {"PlatformOptionWithoutNameIsNoChoice", {{"WAYLAND_DISPLAY", "wayland-0"}, {"DISPLAY", ":0"}}, {"-platform"}, "xcb"},
    {"OtherOptionsAreNoChoice",
     {{"WAYLAND_DISPLAY", "wayland-0"}, {"DISPLAY", ":0"}}, {"-platformtheme", "gtk3", "platform"}, "xcb"},
};

class SessionPlatformTable : public ::testing::TestWithParam<SessionCase> {};

TEST_P(SessionPlatformTable, ChoosesTheExpectedPlatform)
{
    const SessionCase &session = GetParam();
    // An absent variable reads as an empty string, so a lookup cannot tell the two apart.
    const auto environment = [&](const std::string &name) {
        const auto found = session.environment.find(name);
        return found == session.environment.end() ? std::string() : found->second;
    };
    // Options start at index 1, as in main(). No null pointer closes this array, so the count is
    // the only bound: the row with a lone "-platform" passes 2, and index 2 is already outside.
    std::vector<const char *> argv{"kv2"};
    argv.insert(argv.end(), session.arguments.begin(), session.arguments.end());
    EXPECT_EQ(SessionPlatform::choose(environment, static_cast<int>(argv.size()), argv.data()), session.platform);
}

// The row's name becomes part of the test's name, so it must be unique in the table and hold only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Sessions, SessionPlatformTable, ::testing::ValuesIn(sessionCases),
                         [](const auto &info) { return std::string(info.param.name); });

struct InputMethodCase {
    const char *name;
    std::string platform;
    std::map<std::string, std::string> environment;
    std::string module;
};

void PrintTo(const InputMethodCase &session, std::ostream *out) { *out << session.name; }

// A module is expected only for "xcb", with QT_IM_MODULE absent or empty and a known server after
// "@im=". The server is compared whole: "@im=fcitx5" gives "fcitx", but "@im=ibusx" gives nothing.
const InputMethodCase inputMethodCases[] = {
    {"Fcitx5OnTakenX11", "xcb", {{"XMODIFIERS", "@im=fcitx"}}, "fcitx"},
    {"Fcitx5SpelledWithItsVersion", "xcb", {{"XMODIFIERS", "@im=fcitx5"}}, "fcitx"},
    {"IbusOnTakenX11", "xcb", {{"XMODIFIERS", "@im=ibus"}}, "ibus"},
    {"UserChoseAModule", "xcb", {{"XMODIFIERS", "@im=ibus"}, {"QT_IM_MODULE", "fcitx"}}, ""},
    {"EmptyModuleVariableIsNoChoice", "xcb", {{"XMODIFIERS", "@im=ibus"}, {"QT_IM_MODULE", ""}}, "ibus"},
    {"QtKeepsItsOwnPlatformChoice", "", {{"XMODIFIERS", "@im=ibus"}}, ""},
    {"NoInputMethodServer", "xcb", {}, ""},
    {"UnknownServer", "xcb", {{"XMODIFIERS", "@im=kinput2"}}, ""},
    {"NoServerPrefix", "xcb", {{"XMODIFIERS", "ibus"}}, ""},
    {"ServerNameOnlyBegins", "xcb", {{"XMODIFIERS", "@im=ibusx"}}, ""},
};

class InputMethodTable : public ::testing::TestWithParam<InputMethodCase> {};

TEST_P(InputMethodTable, ChoosesTheExpectedModule)
{
    const InputMethodCase &session = GetParam();
    const auto environment = [&](const std::string &name) {
        const auto found = session.environment.find(name);
        return found == session.environment.end() ? std::string() : found->second;
    };
    EXPECT_EQ(SessionPlatform::chooseInputMethod(environment, session.platform), session.module);
}

INSTANTIATE_TEST_SUITE_P(Sessions, InputMethodTable, ::testing::ValuesIn(inputMethodCases),
                         [](const auto &info) { return std::string(info.param.name); });

}  // namespace
}  // namespace kivora
