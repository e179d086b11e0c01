#include "framework/screenplacement.h"

#include "platform/window/windowposition.h"

#include <QApplication>
#include <QScreen>
#include <QStyle>
#include <QWidget>
#include <QWindow>

#include <algorithm>

namespace kivora {
namespace {

int keptInside(int start, int length, int areaStart, int areaLength)
{
    // The far edge first, then the near edge, so the near edge wins when it cannot fit.
    start = std::min(start, areaStart + areaLength - length);
    return std::max(start, areaStart);
}

const QScreen *screenHolding(const QWidget *window, const QRect &frame)
{
    if (const QScreen *screen = QGuiApplication::screenAt(frame.center()))
        return screen;
    if (const QScreen *screen = window->screen())
        return screen;
    return QGuiApplication::primaryScreen();
}

}  // namespace

QPoint ScreenPlacement::keptOnScreen(const QRect &frame, const QRect &area)
{
    return QPoint(keptInside(frame.x(), frame.width(), area.x(), area.width()),
                  keptInside(frame.y(), frame.height(), area.y(), area.height()));
}

QMargins ScreenPlacement::expectedFrameMargins(const QWidget *window)
{
    if (window->windowFlags() & (Qt::FramelessWindowHint | Qt::X11BypassWindowManagerHint))
        return {};
    // Known once the window manager has framed the window; before its first show, a
    // title bar as high as the style draws one, which is no lower than usual frames.
    if (const QWindow *handle = window->windowHandle(); handle && !handle->frameMargins().isNull())
        return handle->frameMargins();
    const QStyle *style = window->style();
    const int border = style->pixelMetric(QStyle::PM_MdiSubWindowFrameWidth, nullptr, window);
    const int title = style->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, window);
    return QMargins(border, title + border, border, border);
}

void ScreenPlacement::keepOnScreen(QWidget *window)
{
    const QMargins margins = expectedFrameMargins(window);
    // pos() and move() of a top-level window stand for its frame's corner.
    const QRect frame(window->pos(), window->size().grownBy(margins));
    const QScreen *screen = screenHolding(window, frame);
    if (!screen)
        return;
    const QPoint kept = keptOnScreen(frame, screen->availableGeometry());
    if (kept != frame.topLeft())
        window->move(kept);
}

void ScreenPlacement::centreOnOwner(QWidget *window, const QWidget *owner)
{
    if (!owner || !owner->window()->isVisible())
        return;
    owner = owner->window();
    // Where the window system has the owner: Qt may not have heard of a move yet.
    const QRect ownerArea(windowScreenPosition(owner), owner->size());
    QRect frame(QPoint(), window->size().grownBy(expectedFrameMargins(window)));
    frame.moveCenter(ownerArea.center());
    const QScreen *screen = QGuiApplication::screenAt(ownerArea.center());
    if (!screen)
        screen = owner->screen();
    window->move(screen ? keptOnScreen(frame, screen->availableGeometry()) : frame.topLeft());
}

}  // namespace kivora
