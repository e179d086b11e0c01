/*
 * Keeps a window off the taskbar by one of two routes, chosen by ordinaryKind(): the Qt::Tool flag
 * as a rule, or, for the xcb platform inside a Wayland session, an ordinary window whose
 * _NET_WM_STATE property asks for it. Both public functions test the same condition, so flags and
 * property agree. keepOffTaskbar() has to run before the window is mapped.
 */
#include "platform/window/windowkind.h"

#include "platform/window/sessionplatform.h"

#include <QGuiApplication>
#include <QWidget>
#include <QtGui/qguiapplication_platform.h>

#include <xcb/xcb.h>

#include <array>
#include <cstdlib>
#include <cstring>

namespace kivora {
namespace {

bool ordinaryKind()
{
    return QGuiApplication::platformName() == QLatin1String("xcb") && SessionPlatform::insideWaylandSession();
}

// Waits for the server's reply; a failed request gives XCB_ATOM_NONE. The caller owns an xcb
// reply, hence the free().
xcb_atom_t atom(xcb_connection_t *connection, const char *name)
{
    xcb_intern_atom_reply_t *reply =
        xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 0, std::strlen(name), name), nullptr);
    const xcb_atom_t result = reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
    std::free(reply);
    return result;
}

}  // namespace

Qt::WindowFlags offTaskbarWindowFlags()
{
    return ordinaryKind() ? Qt::Window : Qt::Tool;
}

void keepOffTaskbar(QWidget *window)
{
    if (!ordinaryKind())
        return;
    auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (!x11)
        return;
    xcb_connection_t *connection = x11->connection();
    // Qt adds its own states to these when it maps the window; the window manager reads
    // them at that moment.
    const std::array<xcb_atom_t, 2> states{atom(connection, "_NET_WM_STATE_SKIP_TASKBAR"),
                                           atom(connection, "_NET_WM_STATE_SKIP_PAGER")};
    // Appending keeps states already in the list.
    xcb_change_property(connection, XCB_PROP_MODE_APPEND, static_cast<xcb_window_t>(window->winId()),
                        atom(connection, "_NET_WM_STATE"), XCB_ATOM_ATOM, 32, states.size(), states.data());
    xcb_flush(connection);
}

}  // namespace kivora
