/*
 * Adds two skip states to the window's _NET_WM_STATE property over Qt's own xcb connection; on
 * other platforms it does nothing. The present states are read and merged first, since the
 * property is then written back whole.
 */
#include "platform/window/taskbar.h"

#include <QGuiApplication>
#include <QWidget>
#include <QWindow>
#include <QtGui/qguiapplication_platform.h>

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#include <algorithm>
#include <vector>

namespace kivora {
namespace {

xcb_atom_t atom(xcb_connection_t *connection, const char *name)
{
    // The 0 lets the server create an atom that nobody has used yet, instead of answering with
    // none.
    const auto cookie = xcb_intern_atom(connection, 0, static_cast<uint16_t>(std::strlen(name)), name);
    xcb_intern_atom_reply_t *reply = xcb_intern_atom_reply(connection, cookie, nullptr);
    const xcb_atom_t result = reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
    std::free(reply);
    return result;
}

std::vector<xcb_atom_t> currentStates(xcb_connection_t *connection, xcb_window_t window, xcb_atom_t netWmState)
{
    const auto cookie = xcb_get_property(connection, 0, window, netWmState, XCB_ATOM_ATOM, 0, 1024);
    xcb_get_property_reply_t *reply = xcb_get_property_reply(connection, cookie, nullptr);
    std::vector<xcb_atom_t> states;
    // A property that is not set comes back with format 0, which leaves the list empty.
    if (reply && reply->format == 32) {
        const auto *values = static_cast<const xcb_atom_t *>(xcb_get_property_value(reply));
        // The length is in bytes: 8 of them make two atoms of four bytes each.
        states.assign(values, values + xcb_get_property_value_length(reply) / sizeof(xcb_atom_t));
    }
    std::free(reply);
    return states;
}

}  // namespace

void keepOutOfTaskbar(QWidget *window)
{
    // Qt offers no flag for this short of a tool window. The states go onto the window
    // before it is mapped; Qt keeps states it did not set when it maps the window.
    auto *x11 = QGuiApplication::platformName() == QLatin1String("xcb")
                    ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>()
                    : nullptr;
    xcb_connection_t *connection = x11 ? x11->connection() : nullptr;
    if (!connection)
        return;
    // Asking for the id creates the native window if there is none yet, so the property has a
    // window to go on before the first show.
    const auto id = static_cast<xcb_window_t>(window->winId());
    const xcb_atom_t netWmState = atom(connection, "_NET_WM_STATE");
    std::vector<xcb_atom_t> states = currentStates(connection, id, netWmState);
    for (const char *name : {"_NET_WM_STATE_SKIP_TASKBAR", "_NET_WM_STATE_SKIP_PAGER"}) {
        const xcb_atom_t state = atom(connection, name);
        if (std::find(states.begin(), states.end(), state) == states.end())
            states.push_back(state);
    }
    // Replaces the whole list: a window that had one other state now has three.
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, id, netWmState, XCB_ATOM_ATOM, 32,
                        static_cast<uint32_t>(states.size()), states.data());
    // Requests wait in a buffer of xcb's; this sends them off now.
    xcb_flush(connection);
}

}  // namespace kivora
