#include "pindrag.h"

#include <QWidget>
#include <QWindow>

namespace kivora {
namespace {

// The window system reports no end of its move loop; a window that has not moved for
// this long is taken to be at rest.
constexpr int kSettleMs = 300;

}  // namespace

PinDrag::PinDrag(QWidget *window, std::function<void()> storePosition)
    : QObject(window), m_window(window), m_storePosition(std::move(storePosition))
{
    m_settle.setSingleShot(true);
    m_settle.setInterval(kSettleMs);
    connect(&m_settle, &QTimer::timeout, this, &PinDrag::systemMoveSettled);
}

void PinDrag::press(const QPoint &globalPos)
{
    m_systemMove = false;
    QWindow *handle = m_window->windowHandle();
    if (handle && handle->startSystemMove()) {
        m_systemMove = true;
        m_settle.start();  // a press without a move still stores the position
        return;
    }
    m_ownDrag = true;
    m_grabOffset = globalPos - m_window->pos();
}

void PinDrag::pointerMoved(const QPoint &globalPos)
{
    if (m_ownDrag)
        m_window->move(globalPos - m_grabOffset);
}

void PinDrag::release()
{
    if (m_ownDrag) {
        m_ownDrag = false;
        m_storePosition();
    }
}

void PinDrag::windowMoved()
{
    if (m_systemMove)
        m_settle.start();
}

void PinDrag::systemMoveSettled()
{
    // The move stays ours until the next press: a pause in the middle of a drag stores
    // the position so far, and the rest of the drag stores again.
    m_storePosition();
}

}  // namespace kivora
