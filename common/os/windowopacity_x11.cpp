#include "windowopacity.h"

#include <QGuiApplication>
#include <QWidget>
#include <QtGui/qguiapplication_platform.h>

#include <xcb/xcb.h>

namespace kivora {

void setWindowAlpha(QWidget *window, int alpha)
{
    window->setWindowOpacity(alpha / 255.0);
    // Qt queues the _NET_WM_WINDOW_OPACITY change in its X connection and sends it only
    // with the next request that flushes; a pointer resting on the window makes none.
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        return;
    if (auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>())
        xcb_flush(x11->connection());
}

}  // namespace kivora
