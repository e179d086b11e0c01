#pragma once

#include <QObject>
#include <QPoint>
#include <QTimer>

#include <functional>

class QWidget;

namespace kivora::notewindow {

// Moves the note window while the left button holds its pin, then has the position
// stored. The drag starts once the pointer has moved further than a double-click may
// stray with the button down, so a click or a double-click on the pin stays a click. Where the window system can move
// windows itself, it does the moving and the position is stored once the window has come
// to rest; elsewhere (an X server without a window manager) the window follows the
// pointer by our own moves and the position is stored when the button is released.
class PinDrag : public QObject {
    Q_OBJECT

public:
    // `storePosition` learns whether the window was dragged or only clicked.
    PinDrag(QWidget *window, std::function<void(bool moved)> storePosition);

    void press(const QPoint &globalPos);
    void pointerMoved(const QPoint &globalPos);
    void release();
    // The window has moved; during a move by the window system this restarts the wait
    // for it to come to rest.
    void windowMoved();

private:
    enum class Mode { Idle, Pressed, OwnDrag, SystemMove };

    void startDrag(const QPoint &globalPos);

    QWidget *m_window;
    std::function<void(bool moved)> m_storePosition;
    QTimer m_settle;
    QPoint m_pressPos;
    QPoint m_grabOffset;
    Mode m_mode = Mode::Idle;
};

}  // namespace kivora::notewindow
