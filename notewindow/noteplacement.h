#pragma once

#include <QList>
#include <QPoint>
#include <QRect>

namespace kivora::notewindow {

// Where the note window shows for the place it has stored: wholly on the screen that
// holds most of it, moved the least from the stored place, so that every control can be
// reached at every scale. A place on no screen at all (a monitor unplugged, a resolution
// lowered, a number beyond any screen) shows at the reset place instead, kept on its
// screen the same way. Only the showing differs: the stored place is kept, so the note
// comes back to it with the monitor.
class NotePlacement {
public:
    struct Screen {
        QRect geometry;
        QRect available;  // less the desktop's panels
    };

    // `screens` come primary first; without any, nothing is known to be off.
    static QPoint shownAt(const QRect &stored, const QPoint &resetPlace, const QList<Screen> &screens);

private:
    static const Screen *screenHolding(const QRect &window, const QList<Screen> &screens);
};

}  // namespace kivora::notewindow
