/*
 * Measures the stored rectangle's overlap with each screen to choose one, retries from the reset
 * place if none overlaps, and fits the result into the chosen screen's area.
 */
#include "notewindow/noteplacement.h"

#include "framework/screenplacement.h"

namespace kivora::notewindow {
namespace {

qint64 overlap(const QRect &a, const QRect &b)
{
    const QRect common = a.intersected(b);
    // Widened before multiplying, so a large area cannot overflow int.
    return common.isEmpty() ? 0 : qint64(common.width()) * common.height();
}

}  // namespace

const NotePlacement::Screen *NotePlacement::screenHolding(const QRect &window, const QList<Screen> &screens)
{
    const Screen *holding = nullptr;
    qint64 most = 0;
    for (const Screen &screen : screens) {
        // Strictly greater than a start of 0: a screen sharing nothing is never chosen, and a tie
        // keeps the earlier screen.
        if (const qint64 shared = overlap(window, screen.geometry); shared > most) {
            most = shared;
            holding = &screen;
        }
    }
    return holding;
}

QPoint NotePlacement::shownAt(const QRect &stored, const QPoint &resetPlace, const QList<Screen> &screens)
{
    if (screens.isEmpty())
        return stored.topLeft();
    QRect shown = stored;
    const Screen *screen = screenHolding(shown, screens);
    if (!screen) {
        shown.moveTopLeft(resetPlace);
        screen = screenHolding(shown, screens);
    }
    // The reset place may also miss every screen.
    const Screen &chosen = screen ? *screen : screens.first();
    const QRect area = chosen.available.isEmpty() ? chosen.geometry : chosen.available;
    return ScreenPlacement::keptOnScreen(shown, area);
}

}  // namespace kivora::notewindow
