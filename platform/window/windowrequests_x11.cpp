/*
 * Flushes the X connection that Qt itself uses, and does nothing when Qt runs on a platform other
 * than xcb.
 */
#include "platform/window/windowrequests.h"

#include <QGuiApplication>
#include <QtGui/qguiapplication_platform.h>

#include <xcb/xcb.h>

namespace kivora {

void sendWindowRequestsNow()
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        return;
    if (auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>())
        xcb_flush(x11->connection());
}

}  // namespace kivora
