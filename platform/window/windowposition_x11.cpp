#include "platform/window/windowposition.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <QWindow>
#include <QtGui/qguiapplication_platform.h>

#include <xcb/xcb.h>

#include <cmath>
#include <cstdlib>

namespace kivora {
namespace {

// The X server counts device pixels; Qt places windows in logical pixels, which are
// device pixels divided by the scale factor, measured from the screen's own corner.
QPoint toLogicalPixels(const QPoint &device, const QWidget *window)
{
    const qreal factor = window->windowHandle()->devicePixelRatio();
    const QScreen *screen = window->screen();
    const QPoint origin = screen ? screen->geometry().topLeft() : QPoint(0, 0);
    const QPointF logical = QPointF(origin) + QPointF(device - origin) / (factor > 0 ? factor : 1.0);
    return QPoint(static_cast<int>(std::lround(logical.x())), static_cast<int>(std::lround(logical.y())));
}

}  // namespace

QPoint windowScreenPosition(const QWidget *window)
{
    // Under some window managers (openbox, with a frameless tool window that has child
    // widgets) Qt keeps the frame-relative 0, 0 as the window's position, so the X
    // server is asked instead. Other platforms (offscreen, Wayland) keep Qt's answer.
    auto *x11 = QGuiApplication::platformName() == QLatin1String("xcb")
                    ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>()
                    : nullptr;
    xcb_connection_t *connection = x11 ? x11->connection() : nullptr;
    if (!connection || !window->windowHandle() || !window->windowHandle()->handle())
        return window->mapToGlobal(QPoint(0, 0));
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    const auto cookie = xcb_translate_coordinates(connection, static_cast<xcb_window_t>(window->winId()), root, 0, 0);
    xcb_translate_coordinates_reply_t *reply = xcb_translate_coordinates_reply(connection, cookie, nullptr);
    if (!reply)
        return window->mapToGlobal(QPoint(0, 0));
    const QPoint position(reply->dst_x, reply->dst_y);
    std::free(reply);
    return toLogicalPixels(position, window);
}

}  // namespace kivora
