#pragma once

#include <QList>
#include <QPoint>
#include <QRect>

namespace kivora::notewindow {

// Where the note window shows for the place it has stored. A place the user chose stays
// as it is while any part of the window lies on some screen, even partly off the
// desktop, where users tuck a note away on purpose. A place on no screen at all (a
// monitor unplugged, a resolution lowered) shows at the reset place instead, and only
// for this showing: the stored place is kept, so the note comes back to it with the
// monitor. Should even the reset place be on no screen, the window is kept wholly on
// the primary screen.
class NotePlacement {
public:
    static QPoint shownAt(const QRect &stored, const QPoint &resetPlace, const QList<QRect> &screens,
                          const QRect &primaryArea);
    static bool isOnAnyScreen(const QRect &window, const QList<QRect> &screens);
};

}  // namespace kivora::notewindow
