#include "notewindow/pindrag.h"

#include "platform/window/windowposition.h"

#include <QGuiApplication>
#include <QStyleHints>
#include <QWidget>
#include <QWindow>

namespace kivora::notewindow {
namespace {

// The window system reports no end of its move loop; a window that has not moved for
// this long is taken to be at rest.
constexpr int kSettleMs = 300;

}  // namespace

PinDrag::PinDrag(QWidget *window, std::function<void(bool moved)> storePosition)
    : QObject(window), m_window(window), m_storePosition(std::move(storePosition))
{
    m_settle.setSingleShot(true);
    m_settle.setInterval(kSettleMs);
    connect(&m_settle, &QTimer::timeout, this, [this] { m_storePosition(true); });
}

void PinDrag::press(const QPoint &globalPos)
{
    m_mode = Mode::Pressed;
    m_pressPos = globalPos;
    const QPoint actual = windowScreenPosition(m_window);
    m_grabOffset = globalPos - actual;
    // Some window managers leave Qt believing that a frameless tool window stands at
    // 0, 0, and Qt would anchor a system move there. Asking for the place the window
    // already has makes the window manager confirm it before the drag begins.
    if (actual != m_window->pos())
        m_window->move(actual);
}

void PinDrag::pointerMoved(const QPoint &globalPos)
{
    // A pointer that strays no further than a double-click may is still clicking.
    if (m_mode == Mode::Pressed
        && (globalPos - m_pressPos).manhattanLength() > QGuiApplication::styleHints()->mouseDoubleClickDistance())
        startDrag(globalPos);
    if (m_mode == Mode::OwnDrag)
        m_window->move(globalPos - m_grabOffset);
}

void PinDrag::startDrag(const QPoint &globalPos)
{
    // The window system moves the window by as much as the pointer moves from here on;
    // the few pixels before stay between the pin and the pointer.
    QWindow *handle = m_window->windowHandle();
    if (handle && handle->startSystemMove()) {
        m_mode = Mode::SystemMove;
        m_settle.start();
        return;
    }
    m_mode = Mode::OwnDrag;
    m_window->move(globalPos - m_grabOffset);
}

void PinDrag::release()
{
    // A click without a drag stores the unchanged position, as the end of a drag would.
    if (m_mode == Mode::Pressed || m_mode == Mode::OwnDrag) {
        const bool moved = m_mode == Mode::OwnDrag;
        m_mode = Mode::Idle;
        m_storePosition(moved);
    }
}

void PinDrag::windowMoved()
{
    // The move stays the window system's until the next press: a pause in the middle of
    // a drag stores the position so far, and the rest of the drag stores again.
    if (m_mode == Mode::SystemMove)
        m_settle.start();
}

}  // namespace kivora::notewindow
