#pragma once

#include <QMargins>
#include <QPoint>
#include <QRect>

class QWidget;

namespace kivora {

// Keeps a window reachable: its frame (title bar included) lies wholly on the screen
// that holds it, so every control can be clicked. Stored places are not rewritten; only
// where the window shows differs.
class ScreenPlacement {
public:
    // Where a frame of this place and size goes on a screen's usable area: moved the
    // least that brings it wholly inside; one larger than the area keeps its top-left
    // corner (title bar and first controls) inside.
    static QPoint keptOnScreen(const QRect &frame, const QRect &area);
    // Moves a top-level window about to show so that its frame is wholly on its screen.
    static void keepOnScreen(QWidget *window);
    // Moves a window about to show (a message box) to the middle of its owner's window,
    // wholly on the owner's screen, where window managers might put it in a corner. An
    // owner not shown leaves the place to the window system.
    static void centreOnOwner(QWidget *window, const QWidget *owner);

private:
    static QMargins expectedFrameMargins(const QWidget *window);
};

}  // namespace kivora
